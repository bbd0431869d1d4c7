/*
 * Checks the database side of the program with GoogleTest. It covers how schema scripts are split
 * into statements, which tables and column types the built databases hold, and which seed rows the
 * template account set carries. It also checks whether the statements the program issues run
 * against that account set. actualColumns reads the engine's system tables into a table → column →
 * kind map, and expectSchema compares that map with an expected list in both directions. The
 * TemplateAccountSet fixture opens a connection to a TempAccountSet before each test, while the
 * registry and builder tests make their own files in temporary folders and connect to them
 * directly.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include "core/decimal.h"
#include "data/dataset.h"
#include "data/fb/connection.h"
#include "data/fb/error.h"
#include "data/fb/statement.h"
#include "data/fb/transaction.h"
#include "data/schema/schema_builder.h"
#include "data/schema/sql_script.h"
#include "expected_schema.h"
#include "support/template_copy.h"

namespace {

// Column kinds as the system tables describe them, in the notation of expected_schema.h.
QMap<QString, QMap<QString, QString>> actualColumns(fb::Connection& con) {
    // Joins each relation field to its field definition and keeps only relations whose system flag
    // is zero or null, so the COALESCE lets a null flag count as a user table. TRIM strips
    // trailing blanks from the name columns so the map keys match the plain names in the expected
    // lists.
    const DataSet set = con.query(QStringLiteral(
        "SELECT TRIM(rf.RDB$RELATION_NAME) AS TNAME, TRIM(rf.RDB$FIELD_NAME) AS CNAME, "
        "f.RDB$FIELD_TYPE AS FTYPE, f.RDB$FIELD_SUB_TYPE AS FSUB, f.RDB$FIELD_PRECISION AS FPREC, "
        "f.RDB$FIELD_SCALE AS FSCALE, f.RDB$CHARACTER_LENGTH AS FLEN, f.RDB$CHARACTER_SET_ID AS FCS, "
        "rf.RDB$IDENTITY_TYPE AS FIDENT "
        "FROM RDB$RELATION_FIELDS rf "
        "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
        "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0"));
    QMap<QString, QMap<QString, QString>> tables;
    for (int row = 0; row < set.rowCount(); ++row) {
        // The numeric type code picks the kind string. Codes without a case below fall to the
        // default branch.
        const int type = set.value(row, "FTYPE").toInt();
        QString kind;
        switch (type) {
            case 8:
                // The same integer code becomes "A" when the identity column is filled and "I"
                // when it is null. This lets expectSchema tell generated keys from plain integers.
                kind = set.isNull(row, "FIDENT") ? "I" : "A";
                break;
            case 16:
                // The scale is stored negative, so it is negated for display. For example,
                // precision 18, scale -4 and sub type 1 give "NUMERIC(18,4)/1".
                kind = QString("NUMERIC(%1,%2)/%3")
                           .arg(set.value(row, "FPREC").toInt())
                           .arg(-set.value(row, "FSCALE").toInt())
                           .arg(set.value(row, "FSUB").toInt());
                // Only that exact numeric spelling collapses to "N". Any other precision, scale or
                // sub type keeps its full text, so a mismatch shows the actual numbers.
                if (kind == "NUMERIC(18,4)/1") kind = "N";
                break;
            case 23: kind = "B"; break;
            case 12: kind = "D"; break;
            case 37:
                // 3 = UNICODE_FSS: Chinese text in every text column.
                kind = QString("V%1").arg(set.value(row, "FLEN").toInt());
                // A column of length 50 in character set 3 gives "V50". The same length in set 4
                // gives "V50/charset 4", which a "V*" expectation then rejects.
                if (set.value(row, "FCS").toInt() != 3) kind += "/charset " + set.value(row, "FCS").toString();
                break;
            case 261: kind = set.value(row, "FSUB").toInt() == 0 ? "BLOB" : "BLOB TEXT"; break;
            // Unmapped codes keep their raw number, so the failure message names the code that was
            // met.
            default: kind = QString("type %1").arg(type);
        }
        // Rows are filed per table and then per column. The QMap keeps both levels sorted by name,
        // which fixes the order of the later "unexpected" messages.
        tables[set.value(row, "TNAME").toString()][set.value(row, "CNAME").toString()] = kind;
    }
    return tables;
}

// Compares the database's tables with the expected ones, both ways.
void expectSchema(fb::Connection& con, const QVector<ExpectedTable>& expected) {
    // Read once up front; both the forward and the reverse checks below use this single snapshot.
    const auto actual = actualColumns(con);
    QSet<QString> expectedNames;
    for (const ExpectedTable& table : expected) {
        expectedNames.insert(table.name);
        // An ASSERT inside a void helper returns only from expectSchema, not from the calling
        // test. A missing table therefore stops the comparison of all remaining tables.
        ASSERT_TRUE(actual.contains(table.name)) << "missing table " << table.name.toStdString();
        const auto& columns = actual[table.name];
        QSet<QString> listed;
        for (const QString& spec : table.columns) {
            // A spec has the form "NAME:kind". section(':', 1) keeps everything after the first
            // colon, so a kind that itself holds a colon stays whole.
            const QString column = spec.section(':', 0, 0);
            const QString kind = spec.section(':', 1);
            listed.insert(column);
            const QString where = table.name + "." + column;
            ASSERT_TRUE(columns.contains(column)) << "missing column " << where.toStdString();
            const QString got = columns[column];
            // "V*" accepts a text column of any length, as long as it carries no "/charset"
            // suffix, meaning it is in set 3.
            if (kind == "V*") {
                EXPECT_TRUE(got.startsWith('V') && !got.contains('/')) << where.toStdString() << " is " << got.toStdString();
            } else if (kind == "I") {
                // "I" also accepts "A", so an integer expectation is met whether or not the column
                // is an identity column.
                EXPECT_TRUE(got == "I" || got == "A") << where.toStdString() << " is " << got.toStdString();
            } else {
                EXPECT_EQ(kind.toStdString(), got.toStdString()) << where.toStdString();
            }
        }
        // The reverse direction: every column the database holds must appear in the spec list of
        // its table.
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            EXPECT_TRUE(listed.contains(it.key())) << "unexpected column " << table.name.toStdString() << "."
                                                   << it.key().toStdString();
        }
    }
    // Tables present in the database but absent from the expected list are reported one by one and
    // do not stop the test.
    for (auto it = actual.begin(); it != actual.end(); ++it) {
        EXPECT_TRUE(expectedNames.contains(it.key())) << "unexpected table " << it.key().toStdString();
    }
}

// Gives each test an open connection to a TempAccountSet. GoogleTest builds a new fixture object
// per test, so db_ is constructed anew for every test.
class TemplateAccountSet : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp skips the test body, so no test runs against an invalid
        // database.
        ASSERT_TRUE(db_.isValid()) << db_.error().toStdString();
        // Opened only after the validity check, using the parameters that db_ provides.
        con_.open(db_.params());
    }
    void TearDown() override { con_.close(); }

    // Declared before con_, so it is destroyed after the connection, which TearDown has already
    // closed.
    TempAccountSet db_;
    fb::Connection con_;
};

// Wraps a decimal literal in a QVariant. The parse result is dereferenced directly, so callers
// pass only literals that parse.
QVariant dec(const char* text) { return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(text))); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Statement splitting of the schema files.

TEST(SqlScript, SplitsStatementsAsTheEngineWouldSeeThem) {
    // Each case pairs a raw script with the exact statements expected back: terminators removed
    // and surrounding blanks trimmed.
    struct Case {
        const char* script;
        QStringList statements;
    };
    // The cases set these rules. Semicolons inside single-quoted text (with '' as an escaped
    // quote), inside double-quoted names and inside line or block comments do not split. Empty
    // statements are dropped. A last statement without a terminator is kept. A full-width
    // semicolon is ordinary text. SET TERM switches the terminator and is not itself returned.
    const Case cases[] = {
        {"CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);", {"CREATE TABLE A (X INTEGER)", "INSERT INTO A VALUES (1)"}},
        {"INSERT INTO T VALUES ('a;b', 'it''s; ok');", {"INSERT INTO T VALUES ('a;b', 'it''s; ok')"}},
        {"SELECT \"A;B\" FROM T;", {"SELECT \"A;B\" FROM T"}},
        {"-- a comment; with a semicolon\nSELECT 1 FROM T;", {"SELECT 1 FROM T"}},
        {"/* block; comment */ SELECT 1 FROM T;\n/* trailing */", {"SELECT 1 FROM T"}},
        {"SELECT 1 FROM T ; ; \n ;SELECT 2 FROM T", {"SELECT 1 FROM T", "SELECT 2 FROM T"}},
        {"INSERT INTO T VALUES ('中文；全角');", {"INSERT INTO T VALUES ('中文；全角')"}},
        {"SET TERM ^ ;\nCREATE TRIGGER X FOR T BEFORE INSERT AS BEGIN NEW.A = 1; END^\nSET TERM ; ^\nSELECT 1 FROM T;",
         {"CREATE TRIGGER X FOR T BEFORE INSERT AS BEGIN NEW.A = 1; END", "SELECT 1 FROM T"}},
    };
    for (const Case& c : cases) {
        // The script is read as UTF-8 so that the full-width case reaches split as one character
        // rather than bytes.
        EXPECT_EQ(c.statements, SqlScript::split(QString::fromUtf8(c.script))) << c.script;
    }
}

TEST(SqlScript, TellsStructureChangesAndCommits) {
    // Structure statements are recognised by their first keyword, ignoring case and leading
    // blanks. A keyword inside a name, as in the table CREATE_LOG, does not count.
    EXPECT_TRUE(SqlScript::isDdl("CREATE TABLE A (X INTEGER)"));
    EXPECT_TRUE(SqlScript::isDdl("  create descending index I on A (X)"));
    EXPECT_TRUE(SqlScript::isDdl("ALTER TABLE A ADD Y INTEGER"));
    EXPECT_FALSE(SqlScript::isDdl("INSERT INTO CREATE_LOG VALUES (1)"));
    EXPECT_FALSE(SqlScript::isDdl("UPDATE A SET X = 1"));
    // A plain COMMIT, with or without WORK, counts as a commit, but COMMIT RETAIN does not.
    EXPECT_TRUE(SqlScript::isCommit("commit"));
    EXPECT_TRUE(SqlScript::isCommit("COMMIT WORK"));
    EXPECT_FALSE(SqlScript::isCommit("COMMIT RETAIN"));
}

// ---------------------------------------------------------------------------------------------
// The template account set the build puts into the program folder.

TEST_F(TemplateAccountSet, HoldsEveryTableAndColumnWithItsType) { expectSchema(con_, expectedAccountSetTables()); }

TEST_F(TemplateAccountSet, HasThePageSizeThatLongKeysNeed) {
    const DataSet set = con_.query("SELECT MON$PAGE_SIZE AS PS FROM MON$DATABASE");
    // Queries the engine's monitoring table for the page size of the open database and expects
    // exactly 16384.
    EXPECT_EQ(16384, set.value(0, "PS").toInt());
}

// Checks that the template holds exactly one user row, which must be active, have a non-blank name
// and an empty but non-null password.
TEST_F(TemplateAccountSet, StartsWithTheBuiltInOperatorAndAnEmptyPassword) {
    const DataSet users = con_.query("SELECT * FROM ZLUSERINFO");
    ASSERT_EQ(1, users.rowCount());
    EXPECT_EQ("admin", users.value(0, "USERCODE").toString().toStdString());
    // A null password would make the equality test in the login query below match nothing, even
    // though the text looks empty.
    EXPECT_FALSE(users.isNull(0, "USERPASSWORD"));  // empty text, so "USERPASSWORD = ''" finds it
    EXPECT_EQ("", users.value(0, "USERPASSWORD").toString().toStdString());
    EXPECT_EQ(1, users.value(0, "USESTATE").toInt());
    EXPECT_FALSE(users.value(0, "USERNAME").toString().trimmed().isEmpty());

    // The login compares the password in the database.
    const DataSet login = con_.query("SELECT USERCODE FROM ZLUSERINFO WHERE USERNAME=:n AND USERPASSWORD=:p AND USESTATE=1",
                                     {{"n", users.value(0, "USERNAME")}, {"p", QString("")}});
    // Binding an empty string must find exactly that one user by name, password and active state.
    EXPECT_EQ(1, login.rowCount());
}

// Each expected main menu entry must exist as an IFFORM 1 module row with the expected caption,
// hung either under its menu's top row or under its parent entry.
TEST_F(TemplateAccountSet, CatalogueNamesEveryMainMenuEntryUnderItsMenu) {
    const DataSet modules = con_.query("SELECT * FROM ZlFunModule ORDER BY UpKey, MainKey");
    // Names are lower-cased so the lookup ignores case. A name seen twice is reported and the
    // later key wins.
    QMap<QString, int> keyByName;  // menu entries only (IFFORM 1), lower-cased names
    QMap<int, int> upByKey;
    QMap<int, QString> captionByKey;
    for (int r = 0; r < modules.rowCount(); ++r) {
        const int key = modules.value(r, "MAINKEY").toInt();
        upByKey[key] = modules.value(r, "UPKEY").toInt();
        captionByKey[key] = modules.value(r, "MODULECHNAME").toString();
        // Keys, parents and captions are recorded for every row, but only form rows become named
        // menu entries.
        if (modules.value(r, "IFFORM").toInt() == 1) {
            const QString name = modules.value(r, "MODULEENNAME").toString().toLower();
            EXPECT_FALSE(keyByName.contains(name)) << "menu entry twice: " << name.toStdString();
            keyByName[name] = key;
        }
    }
    for (const MenuEntry& e : expectedMainMenu()) {
        const QString name = e.name.toLower();
        ASSERT_TRUE(keyByName.contains(name)) << "no module row for menu entry " << e.name.toStdString();
        const int key = keyByName[name];
        EXPECT_EQ(e.caption.toStdString(), captionByKey[key].toStdString()) << e.name.toStdString();
        const int up = upByKey[key];
        if (e.parent.isEmpty()) {
            // A menu item hangs below the top row of its menu.
            EXPECT_EQ(0, upByKey.value(up, -1)) << e.name.toStdString();
            EXPECT_EQ(e.menu.toStdString(), captionByKey.value(up).toStdString()) << e.name.toStdString();
        } else {
            // A sub-entry's UPKEY must equal the key of the entry named as its parent.
            EXPECT_EQ(keyByName.value(e.parent.toLower()), up) << e.name.toStdString();
        }
    }
    // Together with the per-entry lookups, equal counts mean the catalogue has no form entry
    // beyond the expected menu.
    EXPECT_EQ(expectedMainMenu().size(), keyByName.size()) << "menu entries the main menu does not have";
}

TEST_F(TemplateAccountSet, CatalogueTreeLoadsInUpKeyOrder) {
    // The rights tree is built in one pass over the rows in UPKEY order: a row is placed only
    // when its parent was met before.
    const DataSet modules = con_.query("SELECT MAINKEY, UPKEY FROM ZlFunModule ORDER BY UpKey");
    ASSERT_GT(modules.rowCount(), 0);
    // 0 is seeded as the root, so top-level rows with UPKEY 0 are placed at once.
    QSet<int> placed{0};
    for (int r = 0; r < modules.rowCount(); ++r) {
        const int key = modules.value(r, "MAINKEY").toInt();
        const int up = modules.value(r, "UPKEY").toInt();
        // Requiring up < key makes the order check sufficient. A parent with key k has its own
        // UPKEY below k, so it sorts before every row whose UPKEY is k.
        EXPECT_LT(up, key) << "row " << key;
        // A row whose parent is absent or sorts later fails here and is still placed, so one bad
        // row does not cascade into failures for its children.
        EXPECT_TRUE(placed.contains(up)) << "row " << key << " comes before its parent " << up;
        placed.insert(key);
    }
}

TEST_F(TemplateAccountSet, EveryPageFindsItsControlRightsByModuleName) {
    // For each page, mirrors the rights lookup: one row by case-insensitive name, then the control
    // rows directly below it.
    for (const QString& page : expectedPageModules()) {
        // The lookup of the rights enforcement: the row of that name, then the rows below it.
        const DataSet row = con_.query("SELECT MAINKEY FROM ZlFunModule WHERE UPPER(ModuleEnName)=UPPER(:n)",
                                       {{"n", page}});
        // Exactly one row is required, because two rows with the same name would make the lookup
        // ambiguous.
        ASSERT_EQ(1, row.rowCount()) << page.toStdString();
        const DataSet controls = con_.query("SELECT ModuleEnName FROM ZlFunModule WHERE UpKey=:k AND IFFORM=0",
                                            {{"k", row.value(0, "MAINKEY")}});
        EXPECT_GT(controls.rowCount(), 0) << page.toStdString() << " has no control rights";
        for (int r = 0; r < controls.rowCount(); ++r) {
            // Every control right below a page must be named with the "btn" prefix.
            EXPECT_TRUE(controls.value(r, "MODULEENNAME").toString().startsWith("btn")) << page.toStdString();
        }
    }
}

TEST_F(TemplateAccountSet, BuiltInOperatorHoldsEveryCatalogueRight) {
    // This anti-join lists catalogue rows that have no admin right matching on all five columns.
    // Any difference in key, parent, names or form flag counts as missing.
    const DataSet missing = con_.query(
        "SELECT f.MAINKEY FROM ZlFunModule f LEFT JOIN ZlUserModule u ON u.MAINKEY=f.MAINKEY AND u.USERCODE='admin' "
        "AND u.UPKEY=f.UPKEY AND u.ModuleEnName=f.ModuleEnName AND u.ModuleChName=f.ModuleChName AND u.IFFORM=f.IFFORM "
        "WHERE u.MAINKEY IS NULL");
    EXPECT_EQ(0, missing.rowCount());
    const DataSet rights = con_.query("SELECT USERCODE, CANPOP FROM ZlUserModule");
    EXPECT_GT(rights.rowCount(), 0);
    // The rights table may hold only the admin's rows, and each of them must allow CANPOP.
    for (int r = 0; r < rights.rowCount(); ++r) {
        EXPECT_EQ("admin", rights.value(r, "USERCODE").toString().toStdString());
        EXPECT_EQ(1, rights.value(r, "CANPOP").toInt());
    }
}

TEST_F(TemplateAccountSet, OffersPresetPickLists) {
    // Each of these type lists must offer at least one preset entry.
    for (int type : {6, 7, 10, 11}) {
        const DataSet set = con_.query("SELECT TYPENAME FROM ZLTYPE WHERE TYPE=:t", {{"t", type}});
        EXPECT_GT(set.rowCount(), 0) << "type list " << type;
    }
}

// ---------------------------------------------------------------------------------------------
// Statements the program runs, on a fresh account set.

TEST_F(TemplateAccountSet, CategoryInsertsGetAscendingIds) {
    // Each category table must start empty, because exactly two rows are expected after the two
    // inserts.
    for (const char* table : {"ZlSpClass", "ZlCustomClass", "ZlEmployeeClass"}) {
        const QString t = QString::fromLatin1(table);
        con_.execute("INSERT INTO " + t + "(ParentID, CLASSNAME)VALUES(0,'饮料')");
        // Since the table was empty, MAX(ID) after the first insert is that row's generated ID,
        // and it serves as the parent for the second row.
        const DataSet parent = con_.query("SELECT MAX(ID) AS ID FROM " + t);
        const int parentId = parent.value(0, "ID").toInt();
        con_.execute("INSERT INTO " + t + "(ParentID, CLASSNAME)VALUES(" + QString::number(parentId) + ",'果汁')");
        const DataSet tree = con_.query("SELECT * FROM " + t + " ORDER BY ID");
        ASSERT_EQ(2, tree.rowCount()) << table;
        EXPECT_EQ(parentId, tree.value(0, "ID").toInt());
        EXPECT_EQ(0, tree.value(0, "PARENTID").toInt());
        EXPECT_GT(tree.value(1, "ID").toInt(), parentId) << table;
        EXPECT_EQ(parentId, tree.value(1, "PARENTID").toInt());
        EXPECT_EQ("果汁", tree.value(1, "CLASSNAME").toString().toStdString());
    }
    // ZLTYPE already holds preset rows, so the new row's ID is compared with the largest existing
    // one. An empty table would give a null MAX, which toLongLong reads as 0.
    const qint64 before = con_.query("SELECT MAX(ID) AS M FROM ZLTYPE").value(0, "M").toLongLong();
    con_.execute("INSERT INTO ZLTYPE (TYPENAME, TYPE) VALUES ('红色', 1)");
    EXPECT_GT(con_.query("SELECT ID FROM ZLTYPE WHERE TYPENAME='红色'").value(0, "ID").toLongLong(), before);
}

TEST_F(TemplateAccountSet, BillCodesAreUniqueAndFoundByPrefix) {
    const QString insert = "INSERT INTO BUSBILL (BILLCODE, DDATE, BILLTYPE, CKNAME, ISSH) VALUES (:c, :d, :t, '主仓库', FALSE)";
    const struct {
        const char* code;
        QDate date;
        const char* type;
    } bills[] = {
        {"CK.20250505-00007", QDate(2025, 5, 5), "CK"},
        {"CK.20250506-00001", QDate(2025, 5, 6), "CK"},
        {"CK.20250506-00002", QDate(2025, 5, 6), "CK"},
        {"RK.20250506-00003", QDate(2025, 5, 6), "RK"},
    };
    // Three CK bills and one RK bill are inserted through the same parameterised statement.
    for (const auto& b : bills) con_.execute(insert, {{"c", QString(b.code)}, {"d", b.date}, {"t", QString(b.type)}});

    // The code generator's query, and the one for master codes.
    const DataSet max = con_.query("SELECT MAX(BillCode) AS MAXNO FROM BUSBILL WHERE BillCode LIKE 'CK.20250506%'");
    EXPECT_EQ("CK.20250506-00002", max.value(0, "MAXNO").toString().toStdString());
    const DataSet none = con_.query("SELECT MAX(BillCode) AS MAXNO FROM BUSBILL WHERE BillCode LIKE 'CK.20250507%'");
    // With no code for the day, MAX returns null rather than an empty result set.
    EXPECT_TRUE(none.isNull(0, "MAXNO"));

    // A second bill with a code already stored is refused by the key.
    EXPECT_THROW(con_.execute(insert, {{"c", QString("CK.20250506-00002")}, {"d", QDate(2025, 5, 6)}, {"t", QString("CK")}}),
                 fb::Error);

    // Lists: the month of a date, boolean literals, newest code first.
    const DataSet months = con_.query(
        "SELECT LEFT(DDATE,7) AS YM, COUNT(*) AS N FROM BUSBILL WHERE BILLTYPE='CK' AND dDate BETWEEN '2025-05-01' AND "
        "'2025-05-31' AND IsSH=FALSE GROUP BY LEFT(DDATE,7)");
    ASSERT_EQ(1, months.rowCount());
    EXPECT_EQ("2025-05", months.value(0, "YM").toString().toStdString());
    EXPECT_EQ(3, months.value(0, "N").toInt());
    // FIRST 1 with a descending order returns the highest code, here the same one that MAX found.
    const DataSet newest = con_.query("SELECT FIRST 1 BILLCODE FROM BUSBILL WHERE BILLTYPE='CK' ORDER BY BILLCODE DESC");
    EXPECT_EQ("CK.20250506-00002", newest.value(0, "BILLCODE").toString().toStdString());
}

TEST_F(TemplateAccountSet, LongChineseKeysFitTheirIndexes) {
    // Each of these characters takes 3 bytes, so 1000 of them make 3000-byte keys that the key
    // indexes of these tables must accept.
    const QString code = QString(1000, QChar(0x5355));  // 1000 × 单, 3000 bytes in UNICODE_FSS
    const QString type = QString(1000, QChar(0x51FA));
    con_.execute("INSERT INTO BUSBILL (BILLCODE, BILLTYPE, DDATE) VALUES (:c, :t, '2025-05-06')", {{"c", code}, {"t", type}});
    con_.execute("INSERT INTO BUSBILL_2 (BILLCODE, SH, SPCODE) VALUES (:c, 1, :s)", {{"c", code}, {"s", code}});
    // 500 characters each, so the two-column key adds up to the same 3000 bytes.
    con_.execute("INSERT INTO STOCKINFO (CKNAME, SPCODE) VALUES (:w, :s)",
                 {{"w", QString(500, QChar(0x5E93))}, {"s", QString(500, QChar(0x54C1))}});
    // One bound name may appear several times in a statement; every occurrence gets the same
    // value.
    con_.execute("INSERT INTO ZLSPINFO (SPCODE, SPNAME, IMCODE, SPSN) VALUES (:s, :s, :s, :s)", {{"s", code}});
    // Reading the row back by both long keys confirms the text was stored and compared whole.
    const DataSet back = con_.query("SELECT BILLCODE FROM BUSBILL_2 WHERE BILLCODE=:c AND SPCODE=:c", {{"c", code}});
    ASSERT_EQ(1, back.rowCount());
    EXPECT_EQ(code, back.value(0, "BILLCODE").toString());
}

TEST_F(TemplateAccountSet, MasterCodesAreUniqueKeys) {
    const struct {
        const char* insert;
    } cases[] = {
        {"INSERT INTO ZLSPINFO (SPCODE, SPNAME) VALUES ('S00001', '可乐')"},
        {"INSERT INTO ZLCUSTOM (CUSCODE, CUSNAME) VALUES ('K00001', '张三商行')"},
        {"INSERT INTO ZLEMPLOYEE (EMPCODE, EMPNAME) VALUES ('E00001', '李四')"},
        {"INSERT INTO ZLCKINFO (CKNAME) VALUES ('主仓库')"},
        {"INSERT INTO ZLUSERINFO (USERCODE, USERNAME) VALUES ('E00001', '李四')"},
        {"INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY) VALUES ('主仓库', 'S00001', 1)"},
    };
    // Each insert must succeed once and fail on an exact repeat, which shows a unique key on the
    // listed code or name columns. The stock row's key covers the warehouse and goods code
    // together.
    for (const auto& c : cases) {
        EXPECT_NO_THROW(con_.execute(c.insert)) << c.insert;
        EXPECT_THROW(con_.execute(c.insert), fb::Error) << c.insert;
    }
    // New master rows are in use unless the program says otherwise.
    EXPECT_TRUE(con_.query("SELECT SPSTATE FROM ZLSPINFO WHERE SPCODE='S00001'").value(0, "SPSTATE").toBool());
    const DataSet next = con_.query("SELECT MAX(SpCode) AS MAXNO FROM ZlSpInfo WHERE SpCode LIKE 'S%'");
    EXPECT_EQ("S00001", next.value(0, "MAXNO").toString().toStdString());
}

TEST_F(TemplateAccountSet, AcceptsThePostingStatements) {
    // Receipt of 10 at 4.0000 into a new row, then a second receipt updating it, then an issue.
    fb::Transaction tr(con_);
    fb::Statement rkInsert(tr,
                           "INSERT INTO STOCKINFO(CKNAME, SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, SPCOLOR, SPQTY, "
                           "SPPRICE)VALUES(:p1, :p2, :p3 ,:p4, :p5, :p6, :p7, :p8, :p9, :p10)");
    rkInsert.bind({{"p1", "主仓库"}, {"p2", "S00001"}, {"p3", "可乐"}, {"p4", "500ml"}, {"p5", "瓶"}, {"p6", "690123"},
                   {"p7", "可口"}, {"p8", "红"}, {"p9", dec("10")}, {"p10", dec("4")}});
    // execute returns the count of affected rows, which must be 1 for the new stock row.
    EXPECT_EQ(1, rkInsert.execute());

    fb::Statement rkUpdate(tr,
                           "UPDATE STOCKINFO SET SPNAME=:P1, SPKG=:P2, SPDW=:P3, SPSN=:P4, SPPINPAI=:P5, SPCOLOR=:P6, "
                           "SPQTY=:P7, SPPRICE=:P8 WHERE CKNAME=:P9 AND SPCODE=:P10");
    const QVector<QVariantMap> rows = {{{"P1", "可乐"}, {"P2", "500ml"}, {"P3", "瓶"}, {"P4", "690123"}, {"P5", "可口"},
                                        {"P6", "红"}, {"P7", dec("20")}, {"P8", dec("4.5")}, {"P9", "主仓库"}, {"P10", "S00001"}}};
    // The batch holds a single parameter set, which must update the row inserted just before:
    // quantity 20, price 4.5.
    EXPECT_EQ(1, rkUpdate.executeBatch(rows));

    fb::Statement ckUpdate(tr,
                           "UPDATE STOCKINFO SET SPNAME=:P1, SPKG=:P2, SPDW=:P3, SPSN=:P4, SPPINPAI=:P5, SPCOLOR=:P6, "
                           "SPQTY=:P7 WHERE CKNAME=:P9 AND SPCODE=:P10");
    ckUpdate.bind({{"P1", "可乐"}, {"P2", "500ml"}, {"P3", "瓶"}, {"P4", "690123"}, {"P5", "可口"}, {"P6", "红"},
                   {"P7", dec("17.1234")}, {"P9", "主仓库"}, {"P10", "S00001"}});
    EXPECT_EQ(1, ckUpdate.execute());

    fb::Statement ckInsert(tr,
                           "INSERT INTO STOCKINFO(CKNAME, SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, SPCOLOR, "
                           "SPQTY)VALUES(:p1, :p2, :p3 ,:p4, :p5, :p6, :p7, :p8, :p9)");
    ckInsert.bind({{"p1", "主仓库"}, {"p2", "S00002"}, {"p3", "雪碧"}, {"p4", ""}, {"p5", "瓶"}, {"p6", ""},
                   {"p7", ""}, {"p8", ""}, {"p9", dec("-3")}});
    EXPECT_EQ(1, ckInsert.execute());
    tr.commit();

    const DataSet stock = con_.query("SELECT * FROM stockinfo where ckname=:sname and spcode IN('S00001','S00002') ORDER BY SPCODE",
                                     {{"sname", "主仓库"}});
    ASSERT_EQ(2, stock.rowCount());
    // Rows are ordered by SPCODE, so row 0 is S00001 and row 1 is S00002.
    EXPECT_EQ(*Decimal::parse(u"17.1234"), stock.value(0, "SPQTY").value<Decimal>());
    EXPECT_EQ(*Decimal::parse(u"4.5"), stock.value(0, "SPPRICE").value<Decimal>());
    EXPECT_EQ(*Decimal::parse(u"-3"), stock.value(1, "SPQTY").value<Decimal>());
    EXPECT_TRUE(stock.isNull(1, "SPPRICE"));  // an issue into a new row sets no price

    // Goods look-up of the bill editors, with stock of one warehouse.
    con_.execute("INSERT INTO ZLSPINFO (SPCODE, SPNAME, SPSN, SPSTATE) VALUES ('S00001', '可乐', '690123', TRUE)");
    // The LEFT JOIN and COALESCE keep goods that have no stock row in the chosen warehouse, with
    // quantity and price shown as 0.
    const DataSet goods = con_.query(
        "select a.*, COALESCE(b.spqty, 0) as spqty, COALESCE(b.spprice,0) as spprice,  COALESCE(b.ckname,'') as ckname "
        "from zlspinfo a left join stockinfo b on a.spcode=b.spcode and b.ckname='主仓库' WHERE a.SPSTATE=TRUE AND a.SpSn=:sSN",
        {{"sSN", "690123"}});
    ASSERT_EQ(1, goods.rowCount());
}

TEST_F(TemplateAccountSet, KeepsTheOperationLogAndPrintTemplates) {
    // The log row is stored with its time as text; the test expects exactly one row afterwards.
    con_.execute("INSERT INTO TABLE_EX2 (FIELD02, FIELD03, FIELD04) VALUES ('管理员', '2025-05-06 10:00:00', '执行账套恢复操作')");
    EXPECT_EQ(1, con_.query("SELECT * FROM TABLE_EX2").rowCount());
    con_.execute("INSERT INTO REPORTS (REPORTNAME, ORDERNO, ISVISIBLE, TYPE, ReportOBJ) VALUES ('出库单', 1, TRUE, 1, :o)",
                 {{"o", QByteArray("\x00\x01template", 10)}});
    const DataSet reports = con_.query("SELECT ReportOBJ FROM REPORTS WHERE ISVISIBLE=TRUE AND REPORTNAME='出库单'");
    ASSERT_EQ(1, reports.rowCount());
    // The BLOB must come back byte for byte, including the embedded zero.
    EXPECT_EQ(QByteArray("\x00\x01template", 10), reports.value(0, "REPORTOBJ").toByteArray());
}

// ---------------------------------------------------------------------------------------------
// The registries.

TEST(Registry, BuiltRegistryListsAccountSets) {
    // The second argument asks TempAccountSet for a registry as well; the connection then uses
    // registryParams instead of the account set.
    TempAccountSet db(QStringLiteral("test"), /*withRegistry=*/true);
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    fb::Connection con(db.registryParams());
    expectSchema(con, expectedRegistryTables());
    // A newly built registry lists no account sets.
    EXPECT_EQ(0, con.query("SELECT ID, DBPWD, DBNAME , DBDATE , DBNOTE  FROM MUTILDBTABLE").rowCount());
    con.execute("INSERT INTO MUTILDBTABLE (DBNAME, DBDATE, DBPWD, DBNOTE) VALUES (:n, :d, '946', '')",
                {{"n", "甲公司"}, {"d", QDate(2025, 5, 6)}});
    con.execute("INSERT INTO MUTILDBTABLE (DBNAME, DBDATE, DBPWD, DBNOTE) VALUES (:n, :d, '946', '')",
                {{"n", "乙公司"}, {"d", QDate(2025, 5, 7)}});
    const DataSet list = con.query("SELECT ID, DBNAME FROM MUTILDBTABLE ORDER BY ID");
    ASSERT_EQ(2, list.rowCount());
    // IDs are generated and must ascend in insertion order.
    EXPECT_LT(list.value(0, "ID").toInt(), list.value(1, "ID").toInt());
}

TEST(Registry, CloudRegistryTiesAccountSetsToCustomerKeys) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("Mutildb.FDB");
    // Builds the cloud registry into a temporary folder from that kind's schema files, then
    // connects to the file directly.
    SchemaBuilder::build(file, SchemaBuilder::schemaFiles(SchemaBuilder::Kind::CloudRegistry, template_copy::schemaDir()));
    fb::ConnectParams params;
    params.database = file;
    fb::Connection con(params);
    expectSchema(con, expectedCloudRegistryTables());

    con.execute("INSERT INTO ZlCustom (IID, UKEY) VALUES (7, :k)", {{"k", "a2V5IG9uZQ=="}});
    con.execute("INSERT INTO ZlCustom (IID, UKEY) VALUES (8, :k)", {{"k", "b3RoZXIna2V5"}});
    // Each account set is tied to a customer row through UID = IID.
    con.execute("INSERT INTO MutilDBTable (DBNAME, DBPWD, UID) VALUES ('甲', '946', 7)");
    con.execute("INSERT INTO MutilDBTable (DBNAME, DBPWD, UID) VALUES ('乙', '946', 8)");
    // Filtering by one customer key must return only the account set tied to that key, here the
    // first one.
    const DataSet mine = con.query(
        "SELECT a.ID, a.DBPWD, a.DBName, a.DBDate , a.DBNote FROM MutilDBTable a, ZlCustom b where a.UID=b.iID AND "
        "b.UKEY='a2V5IG9uZQ=='");
    ASSERT_EQ(1, mine.rowCount());
    EXPECT_EQ("甲", mine.value(0, "DBNAME").toString().toStdString());
}

// ---------------------------------------------------------------------------------------------
// Building databases from the schema files.

TEST(SchemaBuilder, BuildsAFreshAccountSetFromTheSources) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("fresh.FDB");
    // Building from the schema sources must produce the same tables, columns and types as the
    // shipped template, plus the built-in operator.
    SchemaBuilder::buildFile(file, SchemaBuilder::schemaFiles(SchemaBuilder::Kind::AccountSet, template_copy::schemaDir()));
    fb::ConnectParams params;
    params.database = file;
    fb::Connection con(params);
    expectSchema(con, expectedAccountSetTables());
    EXPECT_EQ(1, con.query("SELECT USERCODE FROM ZLUSERINFO WHERE USERCODE='admin'").rowCount());
}

TEST(SchemaBuilder, FailedBuildLeavesNoFileAndKeepsTheOldOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath("good.sql");
    // Both scripts create T. Only the bad one then refers to a table that does not exist, so it
    // fails on its second statement.
    const QString bad = dir.filePath("bad.sql");
    {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("CREATE TABLE T (X INTEGER);\nINSERT INTO T VALUES (1);\n");
    }
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("CREATE TABLE T (X INTEGER);\nINSERT INTO NO_SUCH_TABLE VALUES (1);\n");
    }
    const QString target = dir.filePath("x.FDB");

    // No file at all after a failure.
    try {
        // FAIL() is only reached if no exception is thrown, and it ends the test there.
        SchemaBuilder::buildFile(target, {bad});
        FAIL() << "a refused statement must fail the build";
    } catch (const SchemaError& e) {
        // The error message must name both the failing script file and the object the engine
        // refused.
        EXPECT_TRUE(e.message().contains("bad.sql")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("NO_SUCH_TABLE")) << e.message().toStdString();
    }
    // The pattern "x.FDB*" also catches side files with a suffix, so nothing of the failed build
    // may remain.
    EXPECT_EQ(QStringList(), QDir(dir.path()).entryList({"x.FDB*"}, QDir::Files));

    // A good build, then a failing one: the good file stays as it was.
    SchemaBuilder::buildFile(target, {good});
    // Rebuilding over an existing file and failing must leave the earlier file in place.
    EXPECT_THROW(SchemaBuilder::buildFile(target, {bad}), SchemaError);
    EXPECT_EQ(QStringList{"x.FDB"}, QDir(dir.path()).entryList({"x.FDB*"}, QDir::Files));
    fb::ConnectParams params;
    params.database = target;
    fb::Connection con(params);
    // The surviving file still holds the single row that good.sql inserted.
    EXPECT_EQ(1, con.query("SELECT X FROM T").value(0, "X").toInt());

    // A missing schema file fails before any database is made.
    EXPECT_THROW(SchemaBuilder::buildFile(dir.filePath("y.FDB"), {dir.filePath("missing.sql")}), SchemaError);
    // A missing script must be detected before the target file is created.
    EXPECT_FALSE(QFile::exists(dir.filePath("y.FDB")));
}
