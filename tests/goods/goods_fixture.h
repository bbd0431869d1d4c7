/*
 * Extends the framework database fixture into a goods fixture. It sets a logged-in session and
 * adds helpers that write goods, stock rows, bills and categories through dm_ with bound
 * parameters. It also has helpers that read single values back from ZLSPINFO. Tests call the add
 * helpers before opening a page or query, so the data is present when rows are loaded.
 */
#pragma once

// A fresh account set with a few goods, categories, stock rows and bill lines, the data module
// installed and a scripted prompter, for the goods pages and their statements.

#include <QDate>
#include <QString>

#include "core/decimal.h"
#include "framework/framework_db_fixture.h"

class GoodsDbTest : public FrameworkDbTest {
protected:
    // The session user fills OPERMAN on save. AutoSpCode is off so that typed codes are kept, and
    // tests that need generated codes switch it on.
    void SetUp() override {
        FrameworkDbTest::SetUp();
        session_.CurUserName = QStringLiteral("张三");
        session_.CurUserCode = QStringLiteral("admin");
        session_.AutoSpCode = false;
    }

    // By default a goods row is in use, has CLASSID 0 and has an empty mnemonic.
    void addGoods(const QString& code, const QString& name, bool inUse = true, int classId = 0,
                  const QString& imCode = QString()) {
        dm_->execute(QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME, SPSTATE, CLASSID, IMCODE) "
                                    "VALUES (:c, :n, :s, :k, :im)"),
                     {{QStringLiteral("c"), code},
                      {QStringLiteral("n"), name},
                      {QStringLiteral("s"), inUse},
                      {QStringLiteral("k"), classId},
                      {QStringLiteral("im"), imCode}});
    }
    // The quantity text must parse as a Decimal, because the parse result is dereferenced. The
    // price is always 0. The default name matches the old name the edit tests give G1.
    void addStock(const QString& warehouse, const QString& code, const QString& qty,
                  const QString& name = QStringLiteral("旧名")) {
        dm_->execute(QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPNAME, SPQTY, SPPRICE) "
                                    "VALUES (:w, :c, :n, :q, 0)"),
                     {{QStringLiteral("w"), warehouse},
                      {QStringLiteral("c"), code},
                      {QStringLiteral("n"), name},
                      {QStringLiteral("q"), QVariant::fromValue(*Decimal::parse(qty))}});
    }
    void addBillLine(const QString& bill, int sh, const QString& code, const QString& name = QStringLiteral("旧名"),
                     const QString& price = QStringLiteral("1"), const QDate& day = QDate::currentDate()) {
        if (count(QStringLiteral("SELECT COUNT(*) FROM BUSBILL WHERE BILLCODE=:b"), {{QStringLiteral("b"), bill}}) == 0)
            dm_->execute(QStringLiteral("INSERT INTO BUSBILL (BILLCODE, DDATE, BILLMAN, BILLTYPE) VALUES "
                                        "(:b, :d, '李四', 'CK')"),
                         {{QStringLiteral("b"), bill}, {QStringLiteral("d"), day}});
        dm_->execute(QStringLiteral("INSERT INTO BUSBILL_2 (BILLCODE, SH, SPCODE, SPNAME, SPPRICE) "
                                    "VALUES (:b, :sh, :c, :n, :p)"),
                     {{QStringLiteral("b"), bill},
                      {QStringLiteral("sh"), sh},
                      {QStringLiteral("c"), code},
                      {QStringLiteral("n"), name},
                      {QStringLiteral("p"), QVariant::fromValue(*Decimal::parse(price))}});
    }
    // Returns MAX(ID) as the new class's id. This holds only as long as ids grow with each insert.
    int addClass(const QString& name, int parent = 0) {
        dm_->execute(QStringLiteral("INSERT INTO ZLSPCLASS (PARENTID, CLASSNAME) VALUES (:p, :n)"),
                     {{QStringLiteral("p"), parent}, {QStringLiteral("n"), name}});
        return count(QStringLiteral("SELECT MAX(ID) FROM ZLSPCLASS"));
    }
    // Returns an invalid QVariant when no row has the code, so a missing row is told apart from an
    // empty value.
    QVariant goodsValue(const QString& code, const QString& column) {
        const DataSet r = dm_->query(QStringLiteral("SELECT * FROM ZLSPINFO WHERE SPCODE=:c"), {{QStringLiteral("c"), code}});
        return r.isEmpty() ? QVariant() : r.value(0, column);
    }
    int goodsCount(const QString& code) {
        return count(QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO WHERE SPCODE=:c"), {{QStringLiteral("c"), code}});
    }
    // The text must parse, because the result is dereferenced without a check.
    static Decimal dec(const char* text) { return *Decimal::parse(QString::fromLatin1(text)); }
};
