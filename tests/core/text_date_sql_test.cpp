/*
 * Table-driven checks for helper functions on text, dates and SQL literals. Each table pairs an
 * input with its exact expected output, and the input is streamed into the failure message so a
 * failing row names itself.
 */
#include <gtest/gtest.h>

#include "core/date_utils.h"
#include "core/sql_literal.h"
#include "core/text_utils.h"

namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

TEST(StripWhere, CutsBeforeTheFirstWhereUpperCased)
{
    // The cut is at the first "where" in any casing, and only the kept part is upper-cased,
    // trailing space included. Text without WHERE comes back unchanged in its original case, and
    // so does empty text.
    const TextCase cases[] = {
        {"select * from ZlSpInfo where SpCode='S1'", "SELECT * FROM ZLSPINFO "},
        {"SELECT * FROM BUSBILL WHERE BILLTYPE='CK' AND 1=1 WHERE", "SELECT * FROM BUSBILL "},
        {"select a from t Where x=1", "SELECT A FROM T "},
        {"select * from ZlSpInfo order by SpCode", "select * from ZlSpInfo order by SpCode"},  // unchanged
        {"", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(StripWhere(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

struct SplitCase {
    const char* text;
    const char* delimiter;
    const char* before;
    const char* after;
};

TEST(TextBeforeAndAfter, SplitAtTheFirstDelimiter)
{
    // The split is at the first delimiter, so "a)b)c" gives "a" and "b)c". Without the delimiter,
    // or with an empty one, both parts are empty; the input is never handed back as a name.
    const SplitCase cases[] = {
        {"12)饮料", ")", "12", "饮料"},
        {"K00001)某某商贸有限公司", ")", "K00001", "某某商贸有限公司"},
        {"a)b)c", ")", "a", "b)c"},
        {"饮料", ")", "", ""},   // no delimiter: no ID and no name
        {")x", ")", "", "x"},
        {"x)", ")", "x", ""},
        {"S1->苹果", "->", "S1", "苹果"},
        {"abc", "", "", ""},
    };
    for (const SplitCase& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString delimiter = QString::fromUtf8(c.delimiter);
        EXPECT_EQ(TextBefore(text, delimiter), QString::fromUtf8(c.before)) << c.text;
        EXPECT_EQ(TextAfter(text, delimiter), QString::fromUtf8(c.after)) << c.text;
    }
}

TEST(IsValidDate, AcceptsOnlyYearMonthDay)
{
    // A date must be a four-digit year, month and day joined by dashes. One-digit month and day
    // and surrounding spaces are allowed. Slashes, two-digit years, a trailing time, year zero,
    // full-width digits and a leap day in a non-leap year are refused.
    const std::pair<const char*, bool> cases[] = {
        {"2024-02-29", true},  {"2023-02-29", false}, {" 2025-05-06 ", true}, {"2024-1-5", true},
        {"2024-13-01", false}, {"2024-01-32", false}, {"2024/01/05", false}, {"24-01-05", false},
        {"05-06-2025", false}, {"", false},           {"abcd-ef-gh", false}, {"2024-01-05 10:00", false},
        {"0000-01-01", false}, {"２０２４-01-05", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(IsValidDate(QString::fromUtf8(text)), valid) << text;
    EXPECT_EQ(ParseDate(QStringLiteral("2024-1-5")), QDate(2024, 1, 5));
}

TEST(MonthEnd, GivesTheLastDayOfTheMonth)
{
    const std::pair<QDate, QDate> cases[] = {
        {QDate(2024, 2, 10), QDate(2024, 2, 29)},
        {QDate(2023, 2, 1), QDate(2023, 2, 28)},
        {QDate(2024, 12, 15), QDate(2024, 12, 31)},
        {QDate(2024, 4, 30), QDate(2024, 4, 30)},
        {QDate(2025, 1, 1), QDate(2025, 1, 31)},
    };
    for (const auto& [date, end] : cases)
        EXPECT_EQ(MonthEnd(date), end) << date.toString(Qt::ISODate).toStdString();
    // An invalid date gives an invalid date back instead of a guessed month end.
    EXPECT_FALSE(MonthEnd(QDate()).isValid());
}

TEST(AuditTimeText, LeavesOutTheTimeOnlyAtExactMidnight)
{
    const QDate day(2025, 5, 6);
    // Only an exact midnight drops the time part. Half a second past midnight still prints
    // "00:00:00", since milliseconds are not shown but they do count as a time.
    const std::pair<QTime, const char*> cases[] = {
        {QTime(14, 3, 9), "2025-05-06 14:03:09"},
        {QTime(0, 0), "2025-05-06"},
        {QTime(0, 0, 1), "2025-05-06 00:00:01"},
        {QTime(0, 0, 0, 500), "2025-05-06 00:00:00"},
        {QTime(23, 59, 59), "2025-05-06 23:59:59"},
    };
    for (const auto& [time, text] : cases)
        EXPECT_EQ(AuditTimeText(QDateTime(day, time)), QString::fromUtf8(text));
    EXPECT_EQ(DateText(day), "2025-05-06");
}

TEST(SqlQuote, DoublesInnerQuotesSoTheLiteralCannotEnd)
{
    // Each single quote inside the text is doubled, and the result is wrapped in quotes. A lone
    // quote becomes four quotes, and an injected statement stays inside one literal.
    const TextCase cases[] = {
        {"abc", "'abc'"},
        {"", "''"},
        {"O'Brien", "'O''Brien'"},
        {"'", "''''"},
        {"x'; DELETE FROM ZLSPINFO; --", "'x''; DELETE FROM ZLSPINFO; --'"},
        {"主仓库", "'主仓库'"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(SqlQuote(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
    EXPECT_EQ(SqlDateLiteral(QDate(2025, 5, 6)), "'2025-05-06'");
}

TEST(SqlLike, EscapesWildcardsSoTypedTextMatchesItself)
{
    // Percent, underscore and the backslash itself are escaped with a backslash before the pattern
    // is wrapped in percent signs. For example, "50%" becomes "%50\%%".
    const TextCase cases[] = {
        {"abc", "%abc%"},
        {"50%", "%50\\%%"},
        {"a_b", "%a\\_b%"},
        {"c:\\x", "%c:\\\\x%"},
        {"", "%%"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(SqlLikeContains(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

}  // namespace
