// One statement for many rows sent a group of rows a call (EXECUTE BLOCK with the values packed
// into its parameter): what it stores equals the values, every kind and NULL, over group
// boundaries; a failure undoes its whole group.
#include <gtest/gtest.h>

#include <functional>

#include "core/decimal.h"
#include "data/fb/block_batch.h"
#include "data/fb/immediate.h"
#include "data/fb/transaction.h"
#include "support/temp_database.h"

namespace {

using fb::ValueKind;

class FbBlockBatch : public ::testing::Test {
protected:
    void SetUp() override {
        con = db.connect();
        con.execute(
            "CREATE TABLE T (CODE VARCHAR(100) CHARACTER SET UNICODE_FSS NOT NULL PRIMARY KEY, "
            "NAME VARCHAR(1000) CHARACTER SET UNICODE_FSS, QTY NUMERIC(18,4), N INTEGER)");
    }

    const QHash<QString, ValueKind> kinds{{"code", ValueKind::Text},
                                          {"name", ValueKind::Text},
                                          {"qty", ValueKind::Number},
                                          {"n", ValueKind::Integer}};
    const fb::BlockBatch insert{"INSERT INTO T (CODE, NAME, QTY, N) VALUES (:code, :name, :qty, :n)", kinds};

    TempDatabase db;
    fb::Connection con;
};

QVariant number(const char* text) { return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(text))); }

TEST_F(FbBlockBatch, StoresEveryValueAsGivenAcrossGroups) {
    // Values that a packing or an SQL text could get wrong, then enough long rows for several groups.
    QVector<QVariantMap> rows{
        {{"code", "a"}, {"name", "纯棉T恤'经典'款"}, {"qty", number("-12.3456")}, {"n", 0}},
        {{"code", "b"}, {"name", QVariant()}, {"qty", QVariant()}, {"n", QVariant()}},
        {{"code", "c"}, {"name", ""}, {"qty", number("0")}, {"n", -7}},
        {{"code", "d"},
         {"name", "-0001|;00003中"},
         {"qty", number("99999999999999.9999")},
         {"n", 2147483647}},
        {{"code", "e 带空格 "}, {"name", "  前后空格  "}, {"qty", number("0.0001")}, {"n", 1}},
    };
    for (int i = 0; i < 120; ++i)
        rows.append({{"code", QStringLiteral("L%1").arg(i)},
                     {"name", QString(1000, QChar(0x957F))},
                     {"qty", QVariant::fromValue(Decimal::fromInt(i))},
                     {"n", i}});
    const auto groups = insert.groups(rows);
    ASSERT_GT(groups.size(), 3);  // 3 000 bytes a long name: about ten rows a group
    EXPECT_EQ(groups.first().first, 0);
    EXPECT_EQ(groups.last().first + groups.last().count, rows.size());

    fb::Transaction tx(con);
    EXPECT_EQ(insert.run(tx, rows), rows.size());
    tx.commit();

    const DataSet stored = con.query("SELECT CODE, NAME, QTY, N FROM T");
    ASSERT_EQ(stored.rowCount(), rows.size());
    QHash<QString, QVariantList> byCode;
    for (int r = 0; r < stored.rowCount(); ++r)
        byCode.insert(stored.value(r, 0).toString(),
                      {stored.value(r, 1), stored.value(r, 2), stored.value(r, 3)});
    for (const QVariantMap& row : rows) {
        const QString code = row.value("code").toString();
        SCOPED_TRACE(code.left(20).toStdString());
        ASSERT_TRUE(byCode.contains(code));
        const QVariantList got = byCode.value(code);
        EXPECT_EQ(got[0].isValid(), row.value("name").isValid());
        EXPECT_EQ(got[0].toString(), row.value("name").toString());
        EXPECT_EQ(got[1].isValid(), row.value("qty").isValid());
        if (got[1].isValid()) {
            EXPECT_EQ(got[1].value<Decimal>(), row.value("qty").value<Decimal>());
        }
        EXPECT_EQ(got[2].isValid(), row.value("n").isValid());
        EXPECT_EQ(got[2].toInt(), row.value("n").toInt());
    }
}

TEST_F(FbBlockBatch, CountsTheRowsTheStatementChangedAndUndoesAFailedGroup) {
    QVector<QVariantMap> rows;
    for (const char* code : {"x", "y", "z"})
        rows.append({{"code", code}, {"name", "n"}, {"qty", number("1")}, {"n", 1}});
    {
        fb::Transaction tx(con);
        insert.run(tx, rows);
        tx.commit();
    }
    const fb::BlockBatch update{"UPDATE T SET QTY = QTY + :qty WHERE CODE = :code",
                                {{"code", ValueKind::Text}, {"qty", ValueKind::Number}}};
    fb::Transaction tx(con);
    // "none" matches no row: the sum tells the caller.
    EXPECT_EQ(update.run(tx, {{{"code", "x"}, {"qty", number("2")}},
                              {{"code", "none"}, {"qty", number("2")}},
                              {{"code", "z"}, {"qty", number("2")}}}),
              2);
    // The second row breaks the key: the group's first row is undone with it, earlier work stays.
    EXPECT_THROW(insert.run(tx, {{{"code", "w"}, {"name", "n"}, {"qty", number("1")}, {"n", 1}},
                                 {{"code", "x"}, {"name", "n"}, {"qty", number("1")}, {"n", 1}}}),
                 fb::Error);
    tx.commit();
    const DataSet stored = con.query("SELECT CODE, QTY FROM T ORDER BY CODE");
    ASSERT_EQ(stored.rowCount(), 3);
    EXPECT_EQ(stored.value(0, 1).value<Decimal>(), Decimal::fromInt(3));
    EXPECT_EQ(stored.value(1, 1).value<Decimal>(), Decimal::fromInt(1));
    EXPECT_EQ(stored.value(2, 1).value<Decimal>(), Decimal::fromInt(3));
}

// Values are found by parameter name whatever its case; a value missing from a row or a call
// is refused with the parameter's name and writes nothing (never a NULL in its place).
TEST_F(FbBlockBatch, MatchesNamesWithoutCaseAndRefusesAMissingValue) {
    fb::Transaction tx(con);
    EXPECT_EQ(insert.run(tx, {{{"CODE", "a"}, {"Name", "n"}, {"qty", number("1")}, {"N", 1}}}), 1);
    fb::executeNamedImmediate(tx, "UPDATE T SET NAME = :sName WHERE CODE = :sCode",
                              {{"SNAME", "改"}, {"scode", "a"}});

    const auto refusal = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const fb::Error& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    EXPECT_TRUE(refusal([&] {
                    insert.run(tx, {{{"code", "b"}, {"name", "n"}, {"n", 1}}});
                }).contains("参数 :QTY 没有赋值。"));
    EXPECT_TRUE(refusal([&] {
                    fb::executeNamedImmediate(tx, "UPDATE T SET NAME = :sName WHERE CODE = :sCode",
                                              {{"sCode", "a"}});
                }).contains("参数 :SNAME 没有赋值。"));
    tx.commit();

    const DataSet stored = con.query("SELECT CODE, NAME FROM T");
    ASSERT_EQ(stored.rowCount(), 1);
    EXPECT_EQ(stored.value(0, 1).toString(), "改");
}

TEST(FbBlockBatchPacking, UnpacksWhatItPacksAndRefusesATruncatedPack) {
    const QByteArray packed = fb::BlockBatch::pack(ValueKind::Text, QStringLiteral("中|;")) +
                              fb::BlockBatch::pack(ValueKind::Number, QVariant()) +
                              fb::BlockBatch::pack(ValueKind::Number, number("-1.5"));
    int pos = 0;
    EXPECT_EQ(fb::BlockBatch::unpack(packed, pos), QByteArray("中|;"));
    EXPECT_EQ(fb::BlockBatch::unpack(packed, pos), std::nullopt);
    EXPECT_EQ(fb::BlockBatch::unpack(packed, pos), QByteArray("-1.5000"));
    EXPECT_EQ(pos, packed.size());
    pos = 0;
    EXPECT_THROW(fb::BlockBatch::unpack(packed.left(7), pos), fb::Error);
}

}  // namespace
