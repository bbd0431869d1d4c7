/*
 * Runs one operator-typed statement at a time against the data module: a query fills the shared
 * "fdSQL" dataset, while an update is executed with its blank lines removed. Failures are shown
 * through the prompter with the database's own text, and loadFile reads a script file into the
 * memo.
 */
#include "settings/rules/sql_console_rules.h"

#include <QFile>
#include <QStringDecoder>
#include <exception>

#include "core/prompter.h"
#include "data/data_module.h"
#include "data/fb/error.h"

namespace {

QString errorText(const std::exception& e) {
    // A database error answers its own message; any other exception answers its what() text
    // decoded as UTF-8.
    if (const auto* fbError = dynamic_cast<const fb::Error*>(&e)) return fbError->message();
    return QString::fromUtf8(e.what());
}

// Files larger than 16 MiB are refused before anything is read.
constexpr qint64 kMaxScriptBytes = 16 * 1024 * 1024;

}  // namespace

SqlConsoleRules::SqlConsoleRules(Tdm& dm) : dm_(dm) {}

// The same shared dataset is returned on each call, so every query replaces the previous result.
DataSet& SqlConsoleRules::result() { return dm_.sharedQuery(QStringLiteral("fdSQL")); }

QString SqlConsoleRules::updateStatement(const QString& memo) {
    QStringList lines;
    const QStringList all = memo.split(QLatin1Char('\n'));
    // For example, "a\r\n  \r\nb" gives "a\nb"; kept lines are not trimmed.
    for (QString line : all) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (!line.trimmed().isEmpty()) lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

bool SqlConsoleRules::run(Kind kind, const QString& memo) {
    if (memo.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("SQL命令不能为空。"));
        return false;
    }
    if (kind == Kind::Query) {
        try {
            // A query is passed trimmed, while an update goes through updateStatement.
            dm_.open(result(), memo.trimmed());
        } catch (const std::exception& e) {
            ShowWarning(QStringLiteral("查询失败：") + errorText(e));
            return false;
        }
        return true;
    }
    try {
        dm_.execute(updateStatement(memo));
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("更新失败：") + errorText(e));
        return false;
    }
    ShowInfo(QStringLiteral("更新成功。"));
    return true;
}

bool SqlConsoleRules::loadFile(const QString& path, QString& text, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    if (file.size() > kMaxScriptBytes) {
        if (error) *error = QStringLiteral("文件太大。");
        return false;
    }
    const QByteArray bytes = file.readAll();
    // Any invalid UTF-8 makes the whole file decode with the local encoding; a leading BOM is
    // dropped after either decode.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(bytes);
    if (utf8.hasError()) decoded = QString::fromLocal8Bit(bytes);
    if (decoded.startsWith(QChar(0xFEFF))) decoded.remove(0, 1);
    text = decoded;
    return true;
}
