#include "masterdata/rules/goods_store.h"

#include <QVector>
#include <stdexcept>

#include "core/pinyin_code.h"
#include "core/session_state.h"
#include "core/text_utils.h"
#include "data/data_module.h"
#include "data/fb/statement.h"
#include "data/fb/transaction.h"

namespace {

const QString kAuditFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

QVariant dec(const Decimal& d) { return QVariant::fromValue(d); }

// Runs one parameterised statement once per row, in the given transaction, and refuses a result
// whose affected-row count differs from the number of rows sent.
void runArray(fb::Transaction& tx, const QString& sql, const QVector<QVariantMap>& rows) {
    if (rows.isEmpty()) return;
    fb::Statement statement(tx, sql);
    const qint64 affected = statement.executeBatch(rows);
    if (affected != rows.size())
        throw std::runtime_error(QStringLiteral("应修改%1条记录，实际修改了%2条，已全部撤销。")
                                     .arg(rows.size())
                                     .arg(affected)
                                     .toStdString());
}

QVariantMap recordParams(const GoodsRecord& r) {
    return {{QStringLiteral("SPCODE"), r.code},         {QStringLiteral("SPSN"), r.sn},
            {QStringLiteral("SPNAME"), r.name},         {QStringLiteral("SPKG"), r.kg},
            {QStringLiteral("SPPINPAI"), r.pinpai},     {QStringLiteral("SPCOLOR"), r.color},
            {QStringLiteral("SPDW"), r.dw},             {QStringLiteral("SPNOTE"), r.note},
            {QStringLiteral("IMCODE"), r.imCode},       {QStringLiteral("CLASSID"), r.classId},
            {QStringLiteral("SPOUTPRICE"), dec(r.outPrice)}, {QStringLiteral("SPINPRICE"), dec(r.inPrice)},
            {QStringLiteral("SPHI"), dec(r.hi)},        {QStringLiteral("SPLOW"), dec(r.low)},
            {QStringLiteral("SPSTATE"), r.inUse}};
}

// The usage condition on goods row a (its code named by a bill line or a stock row).
const QString kUsedSql = QStringLiteral(
    "EXISTS (SELECT 1 FROM BUSBILL_2 b WHERE b.SPCODE = a.SPCODE) "
    "OR EXISTS (SELECT 1 FROM STOCKINFO s WHERE s.SPCODE = a.SPCODE)");

// Thrown inside a transaction to leave it without writing; the transaction rolls back.
struct Refused {};

}  // namespace

QString GoodsStore::ListCondition(const QString& where, bool hideStopped) {
    QString condition = where.trimmed().isEmpty() ? QStringLiteral(" WHERE 1=1 ") : where;
    if (hideStopped) condition += QStringLiteral(" AND SpState=true ");
    return condition;
}

QString GoodsStore::ListSql(const QString& sql, const QString& condition) {
    return StripWhere(sql.trimmed().isEmpty() ? BaseSql() : sql) + condition + QStringLiteral(" ORDER BY SPCODE ASC");
}

QString GoodsStore::ClassCondition(const QString& idList) {
    if (idList.trimmed().isEmpty()) return QString();
    return QStringLiteral(" WHERE CLASSID IN(") + idList + QStringLiteral(")");
}

bool GoodsStore::IsUsed(const QStringList& codes) {
    for (const QString& code : codes) {
        const DataSet r = dm_.query(
            QStringLiteral("SELECT FIRST 1 SpCode FROM BusBill_2 WHERE SpCode = :c "
                           "UNION ALL SELECT FIRST 1 SpCode FROM StockInfo WHERE SpCode = :c"),
            {{QStringLiteral("c"), code.trimmed()}});
        if (!r.isEmpty()) return true;
    }
    return false;
}

void GoodsStore::ApplyBatch(BatchOperation operation, const QVariant& value, const QStringList& codes) {
    QString sql;
    QVariant v = value;
    switch (operation) {
        case BatchOperation::Stop:
        case BatchOperation::Start:
            sql = QStringLiteral("update zlspinfo set SpState=:num where spcode=:p2");
            v = operation == BatchOperation::Start;
            break;
        case BatchOperation::UpperLimit:
            sql = QStringLiteral("update zlspinfo set SpHi=:num where spcode=:p2");
            break;
        case BatchOperation::LowerLimit:
            sql = QStringLiteral("update zlspinfo set SpLow=:num where spcode=:p2");
            break;
        case BatchOperation::Category:
            sql = QStringLiteral("update zlspinfo set ClassID=:num where spcode=:p2");
            break;
    }
    QVector<QVariantMap> rows;
    rows.reserve(codes.size());
    for (const QString& code : codes) rows.append({{QStringLiteral("num"), v}, {QStringLiteral("p2"), code.trimmed()}});
    dm_.inTransaction([&](fb::Transaction& tx) { runArray(tx, sql, rows); });
}

void GoodsStore::RegenerateMnemonics(const QList<QPair<QString, QString>>& codeAndName) {
    QVector<QVariantMap> rows;
    rows.reserve(codeAndName.size());
    for (const auto& item : codeAndName)
        rows.append({{QStringLiteral("p1"), PinyinCode(item.second).trimmed()},
                     {QStringLiteral("p2"), item.first.trimmed()}});
    dm_.inTransaction([&](fb::Transaction& tx) {
        runArray(tx, QStringLiteral("update zlspinfo set imcode=:p1 where spcode=:p2"), rows);
    });
}

GoodsStore::DeleteResult GoodsStore::Delete(const QStringList& codes) {
    QVector<QVariantMap> rows;
    for (const QString& code : codes) rows.append({{QStringLiteral("c"), code.trimmed()}});
    try {
        dm_.inTransaction([&](fb::Transaction& tx) {
            fb::Statement statement(tx, QStringLiteral("DELETE FROM ZLSPINFO a WHERE a.SPCODE = :c AND NOT (") +
                                            kUsedSql + QStringLiteral(")"));
            // A used item (or one gone meanwhile) among them: keep every row.
            if (statement.executeBatch(rows) != rows.size()) throw Refused{};
        });
    } catch (const Refused&) {
        return DeleteResult::Used;
    }
    return DeleteResult::Deleted;
}

QString GoodsStore::Insert(const GoodsRecord& record, bool autoCode) {
    const QString now = dm_.now().toString(kAuditFormat);
    auto insert = [&](fb::Transaction& tx, const QString& code) {
        QVariantMap p = recordParams(record);
        p[QStringLiteral("SPCODE")] = code;
        p[QStringLiteral("INPUTDATE")] = now;
        p[QStringLiteral("LASTDATE")] = now;
        p[QStringLiteral("OPERMAN")] = dm_.session().CurUserName;
        tx.execute(QStringLiteral(
                       "INSERT INTO ZLSPINFO (SPCODE, SPSN, SPNAME, SPKG, SPPINPAI, SPCOLOR, SPDW, SPNOTE, IMCODE, "
                       "CLASSID, SPOUTPRICE, SPINPRICE, SPHI, SPLOW, SPSTATE, INPUTDATE, LASTDATE, OPERMAN) VALUES "
                       "(:SPCODE, :SPSN, :SPNAME, :SPKG, :SPPINPAI, :SPCOLOR, :SPDW, :SPNOTE, :IMCODE, :CLASSID, "
                       ":SPOUTPRICE, :SPINPRICE, :SPHI, :SPLOW, :SPSTATE, :INPUTDATE, :LASTDATE, :OPERMAN)"),
                   p);
    };
    if (autoCode) return dm_.insertWithFreshCode(CodeKind::Goods, insert);
    dm_.inTransaction([&](fb::Transaction& tx) { insert(tx, record.code.trimmed()); });
    return record.code.trimmed();
}

void GoodsStore::Update(const GoodsRecord& record) {
    QVariantMap p = recordParams(record);
    p[QStringLiteral("LASTDATE")] = dm_.now().toString(kAuditFormat);
    p[QStringLiteral("OPERMAN")] = dm_.session().CurUserName;
    // The goods' stock rows carry its texts too: a posting holding one is waited for.
    dm_.inWriteTransaction([&](fb::Transaction& tx) {
        const qint64 changed = tx.execute(
            QStringLiteral("UPDATE ZLSPINFO SET SPSN=:SPSN, SPNAME=:SPNAME, SPKG=:SPKG, SPPINPAI=:SPPINPAI, "
                           "SPCOLOR=:SPCOLOR, SPDW=:SPDW, SPNOTE=:SPNOTE, IMCODE=:IMCODE, CLASSID=:CLASSID, "
                           "SPOUTPRICE=:SPOUTPRICE, SPINPRICE=:SPINPRICE, SPHI=:SPHI, SPLOW=:SPLOW, "
                           "SPSTATE=:SPSTATE, LASTDATE=:LASTDATE, OPERMAN=:OPERMAN WHERE SPCODE=:SPCODE"),
            p);
        if (changed != 1) throw std::runtime_error("该商品资料已不存在，可能已被其他用户删除或修改了编码。");
        tx.execute(QStringLiteral("UPDATE STOCKINFO SET SPNAME=:SPNAME, SPKG=:SPKG, SPDW=:SPDW, SPSN=:SPSN, "
                                  "SPPINPAI=:SPPINPAI,SPCOLOR=:SPCOLOR WHERE SPCODE=:SPCODE"),
                   {{QStringLiteral("SPNAME"), record.name},
                    {QStringLiteral("SPKG"), record.kg},
                    {QStringLiteral("SPDW"), record.dw},
                    {QStringLiteral("SPSN"), record.sn},
                    {QStringLiteral("SPPINPAI"), record.pinpai},
                    {QStringLiteral("SPCOLOR"), record.color},
                    {QStringLiteral("SPCODE"), record.code}});
    });
}

GoodsStore::CodeChangeResult GoodsStore::ChangeCode(const QString& oldCode, const QString& newCode) {
    const QVariantMap p{{QStringLiteral("sNew"), newCode.trimmed()}, {QStringLiteral("sOld"), oldCode.trimmed()}};
    CodeChangeResult result = CodeChangeResult::Changed;
    const auto change = [&](fb::Transaction& tx) {
        if (!tx.query(QStringLiteral("SELECT SpCode FROM ZlSpInfo WHERE SpCode=:sNew"),
                      {{QStringLiteral("sNew"), p.value(QStringLiteral("sNew"))}})
                 .isEmpty()) {
            result = CodeChangeResult::CodeTaken;
            throw Refused{};
        }
        // The headers of the bills that carry the goods are held first, as a posting holds its
        // header before it reads the lines and locks their stock rows: a posting in progress is
        // waited for (this transaction then runs again), and a later one waits for this one and
        // reads the lines under the new code. Otherwise a posting that read its lines just before
        // could move a stock row by a code that no longer exists.
        tx.query(
            QStringLiteral("SELECT BILLCODE FROM BUSBILL WHERE BILLCODE IN "
                           "(SELECT BILLCODE FROM BUSBILL_2 WHERE SpCODE=:sOld) ORDER BY BILLCODE WITH LOCK"),
            {{QStringLiteral("sOld"), p.value(QStringLiteral("sOld"))}});
        tx.execute(QStringLiteral("UPDATE BUSBILL_2 SET SpCODE=:sNew WHERE SpCODE=:sOld"), p);
        tx.execute(QStringLiteral("UPDATE STOCKINFO SET SpCODE=:sNew WHERE SpCODE=:sOld"), p);
        if (tx.execute(QStringLiteral("UPDATE ZLSPINFO SET SpCode=:sNew WHERE SpCode=:sOld"), p) != 1) {
            result = CodeChangeResult::Missing;
            throw Refused{};
        }
    };
    try {
        // A posting that held a header or stock row until its commit refuses the statement that
        // waited for it; the whole change then runs again on what is committed by then.
        dm_.inWriteTransaction(change);
    } catch (const Refused&) {
    }
    return result;
}

DataSet GoodsStore::Fetch(const QString& code) {
    return dm_.query(QStringLiteral("SELECT * FROM ZLSPINFO WHERE SPCODE=:c"), {{QStringLiteral("c"), code.trimmed()}});
}
