/*
 * Splits schema scripts into statements in one left-to-right scan. The scan copies characters into
 * the current statement and steps over comments and quoted text as whole pieces, so a terminator
 * inside them is never seen; a statement ends where the current terminator text appears. finish
 * consumes "SET TERM" statements and swaps the terminator for the rest of the scan. isDdl and
 * isCommit classify statements that are already split: isDdl by their first word, isCommit by
 * matching the whole statement.
 */
#include "data/schema/sql_script.h"

#include <QRegularExpression>

namespace {

// "SET TERM <new> <old>" written with the terminator in force; answers the new terminator.
bool parseSetTerm(const QString& statement, QString& newTerm) {
    // The old terminator has already been removed by the scan, so the statement is "SET TERM" plus
    // one token: "SET TERM ^ ;" arrives as "SET TERM ^", and "^" is captured.
    static const QRegularExpression re(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(statement);
    if (!m.hasMatch()) return false;
    newTerm = m.captured(1);
    return true;
}

// Takes only letters after leading blanks and uppercases them. A statement that starts with a
// parenthesis, digit or comment gives an empty string, which matches no DDL word.
QString firstWord(const QString& statement) {
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z]+)"));
    const auto m = re.match(statement);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

}  // namespace

QStringList SqlScript::split(const QString& script) {
    QStringList statements;
    QString term = QStringLiteral(";");
    QString current;
    const int n = script.size();
    int i = 0;

    // Empty pieces, such as those from ";;" or blanks after the last terminator, are dropped.
    auto finish = [&]() {
        const QString stmt = current.trimmed();
        current.clear();
        if (stmt.isEmpty()) return;
        QString newTerm;
        if (parseSetTerm(stmt, newTerm)) {
            term = newTerm;
            return;
        }
        statements << stmt;
    };

    while (i < n) {
        const QChar c = script.at(i);
        // Comments before the first word of a statement are dropped; inside a statement they stay
        // (the engine accepts them) so that positions in error messages still make sense.
        if (c == u'-' && i + 1 < n && script.at(i + 1) == u'-') {
            // The comment runs up to the newline but not including it; the newline is then copied
            // as an ordinary character.
            const int end = script.indexOf(u'\n', i);
            const int stop = end < 0 ? n : end;
            // Current is still blank, so this comment stands before the statement and is dropped.
            if (!current.trimmed().isEmpty()) current += script.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == u'/' && i + 1 < n && script.at(i + 1) == u'*') {
            const int end = script.indexOf(QStringLiteral("*/"), i + 2);
            const int stop = end < 0 ? n : end + 2;
            if (!current.trimmed().isEmpty()) current += script.mid(i, stop - i);
            i = stop;
            continue;
        }
        // Example: 'it''s;' is copied as one piece, so neither the doubled quote nor the semicolon
        // ends it. A quote left unclosed takes the rest of the script.
        if (c == u'\'' || c == u'"') {
            // A literal or quoted identifier; a doubled quote inside it is an escaped quote.
            int j = i + 1;
            while (j < n) {
                if (script.at(j) == c) {
                    if (j + 1 < n && script.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const int stop = j < n ? j + 1 : n;
            current += script.mid(i, stop - i);
            i = stop;
            continue;
        }
        // Compared as exact text, possibly several characters long. It is tested only after
        // comments and quotes, so those take precedence. After "SET TERM ^ ;", "END^" ends a
        // statement while a ";" inside the body does not.
        if (script.mid(i, term.size()) == term) {
            finish();
            i += term.size();
            continue;
        }
        current += c;
        ++i;
    }
    // Text after the last terminator becomes the final statement.
    finish();
    return statements;
}

bool SqlScript::isDdl(const QString& statement) {
    static const QStringList ddl = {
        QStringLiteral("CREATE"),  QStringLiteral("ALTER"),   QStringLiteral("DROP"),
        QStringLiteral("RECREATE"), QStringLiteral("DECLARE"), QStringLiteral("COMMENT"),
        QStringLiteral("GRANT"),   QStringLiteral("REVOKE"),
    };
    // Leading blanks are skipped by firstWord. Statements such as INSERT, UPDATE, SET or EXECUTE
    // count as row statements.
    return ddl.contains(firstWord(statement));
}

bool SqlScript::isCommit(const QString& statement) {
    static const QRegularExpression re(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    // The terminator has already been stripped by split. "COMMIT RETAIN" does not match, so it
    // runs as an ordinary statement.
    return re.match(statement.trimmed()).hasMatch();
}
