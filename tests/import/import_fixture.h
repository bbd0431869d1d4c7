#pragma once

// A fresh account set with the data module, a scripted prompter and a fixed clock, plus sheets
// made in code and snapshots of the target tables, for the spreadsheet import.

#include <QDateTime>
#include <QStringList>
#include <QVector>

#include "core/spreadsheet/sheet_table.h"
#include "framework/framework_db_fixture.h"
#include "masterdata/rules/import_sheet.h"
#include "masterdata/rules/import_target.h"

// A preview made from rows of cells, the first row being the header.
inline ImportSheet SheetOf(const QVector<QStringList>& rows) {
    SheetTable table;
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) table.setCell(r, c, rows.at(r).at(c));
    }
    return ImportSheet::FromTable(table);
}

inline QString FixturePath(const QString& name) {
    return QStringLiteral(XM_SOURCE_DIR "/tests/import/fixtures/") + name;
}

class ImportDbTest : public FrameworkDbTest {
protected:
    void SetUp() override {
        FrameworkDbTest::SetUp();
        session_.CurUserName = QStringLiteral(" 张三 ");
        session_.PriceSet = QStringLiteral("0.00");
        session_.CountSet = QStringLiteral("0.0");
        dm_->setClock([] { return QDateTime(QDate(2025, 5, 6), QTime(9, 30, 0)); });
    }

    int addClass(const QString& table, const QString& name) {
        dm_->execute(QStringLiteral("INSERT INTO %1 (PARENTID, CLASSNAME) VALUES (0, :n)").arg(table),
                     {{QStringLiteral("n"), name}});
        return count(QStringLiteral("SELECT MAX(ID) FROM %1").arg(table));
    }
    void addGoods(const QString& code, const QString& name) {
        dm_->execute(QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME, SPSTATE) VALUES (:c, :n, TRUE)"),
                     {{QStringLiteral("c"), code}, {QStringLiteral("n"), name}});
    }
    // Every row of a table as text, in key order: what "unchanged" is compared with.
    QStringList snapshot(const QString& table, const QString& key) {
        const DataSet rows = dm_->query(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, key));
        QStringList lines;
        for (int r = 0; r < rows.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rows.columnCount(); ++c) cells << rows.displayText(r, c);
            lines << cells.join(QLatin1Char('|'));
        }
        return lines;
    }
    QVariant valueOf(const QString& table, const QString& key, const QString& code, const QString& column) {
        const DataSet r =
            dm_->query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :c").arg(column, table, key),
                       {{QStringLiteral("c"), code}});
        return r.isEmpty() ? QVariant() : r.value(0, 0);
    }
};
