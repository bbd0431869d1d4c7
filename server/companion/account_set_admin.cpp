/*
 * Carries out the administrative commands of the companion: run() hands the configured command to
 * init, list, create or remove, and each returns 0 on success or 1 after printing its reason to
 * standard error. All registry reads and writes go through a Firebird connection from
 * openRegistry, which reads the server password from the configured password file and addresses
 * the registry as server:path inside the data folder. New files reach the data folder through
 * copyNew, which copies under a .part name, gives the file the folder's owner, group and mode with
 * handOver, and only then renames it into place. create needs the template that init places in the
 * data folder. remove asks for a confirmation and the account set's password, then drops the
 * database through the server before it deletes the registry row.
 */
#include "account_set_admin.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <cerrno>
#include <cstring>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <iostream>
#include <string>

#include "core/password_hash.h"
#include "data/account_set_registry.h"
#include "data/dataset.h"
#include "data/fb/connection.h"
#include "data/fb/error.h"

namespace {

// Flushes at once, so output lines keep their order relative to prompts and to complaints on
// standard error.
void say(const QString& line) {
    std::fputs(qUtf8Printable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// The program-name prefix sets error lines on standard error apart from the table lines that list
// prints on standard output.
void complain(const QString& line) {
    std::fputs(qUtf8Printable(QStringLiteral("ximo-companion: ") + line + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

// isatty returns 1 only for a terminal; with a pipe or a file, remove refuses to run without --yes
// and readPassword reads a plain line.
bool interactive() { return ::isatty(STDIN_FILENO) == 1; }

// One line of standard input without its line end; nullopt at the end of input.
std::optional<QString> readLine() {
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    // Trailing carriage returns are stripped, so answers and passwords sent with CRLF line ends
    // compare the same as those typed on a terminal.
    QString text = QString::fromStdString(line);
    while (text.endsWith(QLatin1Char('\r'))) text.chop(1);
    return text;
}

// End of input counts as no; after trimming and lowercasing, only 是, y or yes accept, so " YES "
// passes while an empty line declines.
bool confirm(const QString& question) {
    std::fputs(qUtf8Printable(question + QStringLiteral("（是/否）：")), stdout);
    std::fflush(stdout);
    const std::optional<QString> answer = readLine();
    if (!answer) return false;
    const QString a = answer->trimmed().toLower();
    return a == QStringLiteral("是") || a == QLatin1String("y") || a == QLatin1String("yes");
}

// A password typed on the terminal without echo, or the first line of standard input.
std::optional<QString> readPassword(const QString& prompt) {
    if (!interactive()) return readLine();
    std::fputs(qUtf8Printable(prompt), stdout);
    std::fflush(stdout);
    termios saved{};
    // Echo is switched off only when tcgetattr succeeds, because only then are there saved
    // settings to restore; otherwise the password is read with echo on.
    const bool quiet = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (quiet) {
        termios silent = saved;
        // Only ECHO is cleared and canonical mode is kept, so the whole line up to Enter is still
        // read; TCSAFLUSH drops input typed before the switch.
        silent.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    const std::optional<QString> typed = readLine();
    // The saved settings are restored even when readLine hit end of input, so the terminal is not
    // left without echo.
    if (quiet) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // Supplies the newline that the unechoed Enter did not print.
    std::fputs("\n", stdout);
    return typed;
}

// init compares these SHA-256 digests to tell whether the data folder's template matches the
// shipped one; an unopenable file gives an empty array.
QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

QString errorText(const std::exception& e) {
    // An fb::Error carries its own message text; any other exception falls back to what() decoded
    // as UTF-8.
    if (const auto* fbError = dynamic_cast<const fb::Error*>(&e)) return fbError->message();
    return QString::fromUtf8(e.what());
}

}  // namespace

AccountSetAdmin::AccountSetAdmin(const CompanionConfig& config, const QString& programDataDir)
    : config_(config), programDataDir_(programDataDir) {}

// Serve is handled elsewhere; it falls out of the switch to exit code 2, which none of the four
// commands returns.
int AccountSetAdmin::run() {
    switch (config_.command) {
        case CompanionConfig::Command::Init: return init();
        case CompanionConfig::Command::List: return list();
        case CompanionConfig::Command::NewAccountSet: return create(config_.accountSetName, config_.accountSetNote);
        case CompanionConfig::Command::RemoveAccountSet: return remove(config_.accountSetName, config_.assumeYes);
        case CompanionConfig::Command::Serve: break;
    }
    return 2;
}

// The registry, the template and every <name>.FDB path are built here, so all of them lie directly
// in the configured data folder.
QString AccountSetAdmin::dataFile(const QString& fileName) const { return QDir(config_.dataDir).filePath(fileName); }

std::optional<QString> AccountSetAdmin::serverPassword() {
    // Without backupConfigured() no connection is attempted at all, so every command that touches
    // the registry fails here with the same message.
    if (!config_.backupConfigured()) {
        complain(QStringLiteral("未配置 Firebird 服务器和密码文件（[Firebird] Server、PasswordFile，或 "
                                "--firebird-server、--firebird-password-file）：账套登记表只能通过服务器修改。"));
        return std::nullopt;
    }
    QFile file(config_.firebirdPasswordFile);
    if (!file.open(QIODevice::ReadOnly)) {
        complain(QStringLiteral("无法读取密码文件：%1").arg(config_.firebirdPasswordFile));
        return std::nullopt;
    }
    // Only the first line is the password; trailing CR and LF are removed, so a file ending in a
    // newline gives the bare password.
    QString password = QString::fromUtf8(file.readLine());
    while (password.endsWith(QLatin1Char('\n')) || password.endsWith(QLatin1Char('\r'))) password.chop(1);
    return password;
}

std::optional<fb::Connection> AccountSetAdmin::openRegistry() {
    const std::optional<QString> password = serverPassword();
    if (!password) return std::nullopt;
    fb::ConnectParams params;
    // Firebird's remote form server:path makes the server, not this process, open the registry
    // file at its path on the server host.
    params.database = config_.firebirdServer + QLatin1Char(':') + dataFile(registryFileName());
    params.user = config_.firebirdUser;
    params.password = *password;
    // Only fb::Error is caught; after printing it the caller gets nullopt and just returns 1.
    try {
        return fb::Connection(params);
    } catch (const fb::Error& e) {
        complain(QStringLiteral("Firebird 服务器 %1 打不开账套登记表 %2：%3")
                     .arg(config_.firebirdServer, dataFile(registryFileName()), e.message()));
        return std::nullopt;
    }
}

bool AccountSetAdmin::handOver(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    struct stat folder {};
    // If the folder cannot be stat-ed the file is left as it is and false is returned.
    if (::stat(QFile::encodeName(config_.dataDir).constData(), &folder) != 0) return false;
    // Only root may give a file away; anyone else's files get the folder's group by its set-group-id bit.
    if (::geteuid() == 0 && ::chown(file.constData(), folder.st_uid, folder.st_gid) != 0) return false;
    // 0660 gives the owner and group read and write and others nothing, so the server reaches the
    // file through its group.
    return ::chmod(file.constData(), 0660) == 0;
}

bool AccountSetAdmin::copyNew(const QString& source, const QString& target) {
    // A .part left by an earlier failed run is removed first, because QFile::copy does not
    // overwrite an existing file.
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(source, part)) return false;
    // The file is handed over before the rename, so it appears under its final name already with
    // the folder's owner and mode; an existing target is never replaced, and on any failure the
    // partial copy is deleted.
    if (!handOver(part) || QFileInfo::exists(target) || !QFile::rename(part, target)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

// Runs in order: folder ownership and mode, registry, template, then a test of the registry
// through the server. Folder failures are only remembered in ok and reported at the end; failures
// of the later steps return 1 at once.
int AccountSetAdmin::init() {
    bool ok = true;
    // The folder: the server's user owns it, its group may work in it, and new files keep the group.
    const QByteArray folder = QFile::encodeName(config_.dataDir);
    // Only root can change the folder's owner; any other user skips this and only the mode is set.
    if (::geteuid() == 0) {
        const passwd* user = ::getpwnam("firebird");
        const group* group = ::getgrnam("firebird");
        if (!user || !group) {
            complain(QStringLiteral("本机没有 firebird 用户或组：请先安装 Firebird 服务器（firebird3.0-server）。"));
            ok = false;
        } else if (::chown(folder.constData(), user->pw_uid, group->gr_gid) != 0) {
            complain(QStringLiteral("无法把数据目录 %1 交给 firebird：%2").arg(config_.dataDir, QString::fromLocal8Bit(std::strerror(errno))));
            ok = false;
        }
    }
    // 02770 gives owner and group full access and others none; the set-group-id bit makes new
    // files take the folder's group, which handOver relies on when not run as root.
    if (::chmod(folder.constData(), 02770) != 0) {
        complain(QStringLiteral("无法设置数据目录 %1 的权限：%2").arg(config_.dataDir, QString::fromLocal8Bit(std::strerror(errno))));
        ok = false;
    }
    const QFileInfo folderInfo(config_.dataDir);
    // Owner and group are read back from the folder, so the line shows what is actually set, also
    // when chown or chmod failed.
    say(QStringLiteral("数据目录：%1（属主 %2:%3，权限 2770）").arg(config_.dataDir, folderInfo.owner(), folderInfo.group()));

    // The registry: kept when there is one, since it lists the account sets.
    const QString registry = dataFile(registryFileName());
    bool newRegistry = false;
    // An existing registry is never touched; newRegistry records a fresh copy so that only that
    // copy has its rows cleared below.
    if (QFileInfo::exists(registry)) {
        say(QStringLiteral("账套登记表已存在，保留：%1").arg(registry));
    } else if (copyNew(QDir(programDataDir_).filePath(QStringLiteral("MUTILDB.FDB")), registry)) {
        newRegistry = true;
        say(QStringLiteral("已建立账套登记表：%1").arg(registry));
    } else {
        complain(QStringLiteral("无法建立账套登记表 %1（来源 %2）").arg(registry, QDir(programDataDir_).filePath(QStringLiteral("MUTILDB.FDB"))));
        return 1;
    }

    // The template new account sets are copied from: the program's, also after an update.
    const QString shipped = QDir(programDataDir_).filePath(templateFileName());
    const QString templ = dataFile(templateFileName());
    // The template is copied when missing or when its digest differs from the shipped one, e.g.
    // after a program update that ships a changed template.
    if (QFileInfo::exists(templ) && fileHash(templ) == fileHash(shipped)) {
        say(QStringLiteral("账套模板已是最新：%1").arg(templ));
    } else {
        const bool replacing = QFileInfo::exists(templ);
        const QString fresh = templ + QStringLiteral(".new");
        QFile::remove(fresh);
        // The new copy goes to .new through copyNew, then the old template is removed, because
        // QFile::rename does not overwrite, then .new is renamed into place.
        if (!copyNew(shipped, fresh) || (replacing && !QFile::remove(templ)) || !QFile::rename(fresh, templ)) {
            QFile::remove(fresh);
            complain(QStringLiteral("无法复制账套模板 %1 到 %2").arg(shipped, templ));
            return 1;
        }
        say((replacing ? QStringLiteral("已更新账套模板：%1") : QStringLiteral("已复制账套模板：%1")).arg(templ));
    }
    say(QStringLiteral("备份目录：%1").arg(config_.backupDir));

    // The server must be able to open the registry: that is what the workstations do first.
    std::optional<fb::Connection> con = openRegistry();
    if (!con) return 1;
    try {
        // The shipped registry of a program folder may list account sets of that folder.
        if (newRegistry) con->execute(QStringLiteral("DELETE FROM MUTILDBTABLE"));
        const int rows = con->query(QStringLiteral("SELECT COUNT(*) FROM MUTILDBTABLE")).value(0, 0).toInt();
        say(QStringLiteral("Firebird 服务器 %1 可以打开账套登记表，其中登记了 %2 个账套。").arg(config_.firebirdServer).arg(rows));
    } catch (const std::exception& e) {
        complain(QStringLiteral("读取账套登记表失败：%1").arg(errorText(e)));
        return 1;
    }
    // Reaching here means the registry and template steps succeeded; ok is false only when the
    // folder's owner or mode could not be set.
    return ok ? 0 : 1;
}

// Prints a tab-separated table in ID order, with a fourth column telling whether <name>.FDB exists
// as a regular file in the data folder.
int AccountSetAdmin::list() {
    std::optional<fb::Connection> con = openRegistry();
    if (!con) return 1;
    DataSet rows;
    try {
        rows = con->query(QStringLiteral("SELECT DBNAME, DBDATE, DBNOTE FROM MUTILDBTABLE ORDER BY ID"));
    } catch (const std::exception& e) {
        complain(QStringLiteral("读取账套管理文件失败。") + errorText(e));
        return 1;
    }
    if (rows.rowCount() == 0) {
        say(QStringLiteral("服务器上还没有登记账套。"));
        return 0;
    }
    say(QStringLiteral("账套名称\t建立时间\t账套说明\t账套文件"));
    for (int row = 0; row < rows.rowCount(); ++row) {
        // Surrounding spaces are trimmed from the stored name, so a name stored as "SHOP  " is
        // looked up as SHOP.FDB.
        const QString name = rows.value(row, 0).toString().trimmed();
        const bool present = QFileInfo(dataFile(name + QStringLiteral(".FDB"))).isFile();
        QString note = rows.value(row, 2).toString();
        // Tabs and line breaks in the note become spaces, so each account set stays on one line of
        // four columns.
        note.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        say(QStringLiteral("%1\t%2\t%3\t%4")
                .arg(name, rows.value(row, 1).toDate().toString(QStringLiteral("yyyy-MM-dd")), note,
                     present ? QStringLiteral("有") : QStringLiteral("缺少文件")));
    }
    return 0;
}

// Checks, in order, the name rules, that no file or link of that name exists, that the template is
// in place, that the registry is reachable and that the name is not yet registered; only then is
// anything copied.
int AccountSetAdmin::create(const QString& name, const QString& note) {
    const QString n = name.trimmed();
    const AccountSetRegistry::NameCheck check = AccountSetRegistry::checkName(n);
    if (check != AccountSetRegistry::NameCheck::Ok) {
        complain(AccountSetRegistry::newNameWarning(check));
        return 1;
    }
    const QString target = dataFile(n + QStringLiteral(".FDB"));
    // exists() follows links and reports a dangling link as absent; isSymLink() catches that case
    // too.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        complain(AccountSetRegistry::existsText());
        return 1;
    }
    const QString templ = dataFile(templateFileName());
    if (!QFileInfo(templ).isFile()) {
        complain(AccountSetRegistry::createFailedText() +
                 QStringLiteral("数据目录中没有账套模板 %1，请先运行 ximo-companion --init。").arg(templateFileName()));
        return 1;
    }
    std::optional<fb::Connection> con = openRegistry();
    if (!con) return 1;
    const std::optional<QString> password = serverPassword();
    try {
        // UPPER on both sides refuses names that differ only in case, e.g. shop when SHOP is
        // registered.
        const DataSet same = con->query(QStringLiteral("SELECT COUNT(*) FROM MUTILDBTABLE WHERE UPPER(DBNAME)=UPPER(:sName)"),
                                        {{QStringLiteral("sName"), n}});
        if (same.value(0, 0).toInt() > 0) {
            complain(QStringLiteral("账套登记表中已有该名称，请重新输入。"));
            return 1;
        }
    } catch (const std::exception& e) {
        complain(AccountSetRegistry::createFailedText() + errorText(e));
        return 1;
    }
    // copyNew also refuses if the target appeared after the check above.
    if (!copyNew(templ, target)) {
        complain(AccountSetRegistry::createFailedText() + QStringLiteral("无法复制账套模板到 %1").arg(target));
        return 1;
    }
    try {
        // The server must be able to open it before the workstations are told of it.
        fb::ConnectParams params = con->params();
        params.database = config_.firebirdServer + QLatin1Char(':') + target;
        params.password = password.value_or(QString());
        fb::Connection(params).close();
        // The registry stores PasswordHash::make of the default password, not the password itself;
        // remove verifies typed passwords against this hash.
        con->execute(QStringLiteral("INSERT INTO MUTILDBTABLE (DBNAME, DBDATE, DBPWD, DBNOTE) VALUES (:sName, :dDate, :sPwd, :sNote)"),
                     {{QStringLiteral("sName"), n},
                      {QStringLiteral("dDate"), QDate::currentDate()},
                      {QStringLiteral("sPwd"), PasswordHash::make(QString::fromLatin1(kDefaultAccountSetPassword))},
                      {QStringLiteral("sNote"), note.trimmed()}});
    } catch (const std::exception& e) {
        // A failed test open or insert deletes the copied file, so no unregistered account-set
        // file stays in the data folder.
        QFile::remove(target);
        complain(AccountSetRegistry::createFailedText() + errorText(e));
        return 1;
    }
    say(AccountSetRegistry::createdText() + QStringLiteral("（%1，账套密码 %2）").arg(target, QString::fromLatin1(kDefaultAccountSetPassword)));
    return 0;
}

// Checks the name, the registry row, the file, the confirmation and the password before anything
// is removed; the database is dropped before its registry row, so a refusal by the server leaves
// both in place.
int AccountSetAdmin::remove(const QString& name, bool assumeYes) {
    const QString n = name.trimmed();
    // Reserved names get their own message; empty and unusable names share another.
    switch (AccountSetRegistry::checkName(n)) {
        case AccountSetRegistry::NameCheck::Reserved: complain(AccountSetRegistry::deleteReservedText()); return 1;
        case AccountSetRegistry::NameCheck::Empty:
        case AccountSetRegistry::NameCheck::Unusable: complain(AccountSetRegistry::deleteInvalidText()); return 1;
        case AccountSetRegistry::NameCheck::Ok: break;
    }
    std::optional<fb::Connection> con = openRegistry();
    if (!con) return 1;
    DataSet row;
    try {
        // Matches DBNAME exactly, unlike the case-insensitive check in create.
        row = con->query(QStringLiteral("SELECT ID, DBPWD FROM MUTILDBTABLE WHERE DBNAME=:sName"), {{QStringLiteral("sName"), n}});
    } catch (const std::exception& e) {
        complain(QStringLiteral("删除账套发生错误:") + errorText(e));
        return 1;
    }
    if (row.rowCount() == 0) {
        complain(QStringLiteral("服务器上没有登记该账套：%1").arg(n));
        return 1;
    }
    const QString file = dataFile(n + QStringLiteral(".FDB"));
    if (!QFileInfo(file).isFile()) {
        complain(AccountSetRegistry::deleteMissingText());
        return 1;
    }
    // --yes skips only the question; the password is still required.
    if (!assumeYes) {
        // Without a terminal no answer can be typed, so removal without --yes is refused rather
        // than taking an answer from piped input.
        if (!interactive()) {
            complain(QStringLiteral("删除账套需要确认：请在终端中运行，或加上 --yes。"));
            return 1;
        }
        if (!confirm(AccountSetRegistry::deleteQuestion(n))) {
            say(QStringLiteral("未删除账套。"));
            return 1;
        }
    }
    // When standard input is not a terminal, readPassword reads a plain line, so with --yes the
    // password can be piped in.
    const std::optional<QString> typed =
        readPassword(AccountSetRegistry::deletePasswordPrompt(QString::fromLatin1(kDefaultAccountSetPassword)));
    if (!typed) {
        complain(QStringLiteral("没有输入账套密码，未删除账套。"));
        return 1;
    }
    // Both the stored hash and the typed password are trimmed before verification.
    if (!PasswordHash::verify(row.value(0, 1).toString().trimmed(), typed->trimmed())) {
        complain(AccountSetRegistry::wrongPasswordText());
        return 1;
    }
    try {
        // Through the server: it refuses while a workstation has the account set open.
        fb::ConnectParams params = con->params();
        params.database = config_.firebirdServer + QLatin1Char(':') + file;
        fb::Connection(params).dropDatabase();
    } catch (const std::exception& e) {
        complain(AccountSetRegistry::deleteFailedText() + errorText(e) +
                 QStringLiteral("\n（正在被工作站使用的账套不能删除，请所有工作站退出该账套后再试。）"));
        return 1;
    }
    try {
        // The row is deleted by the ID read earlier; if this fails, the database is already
        // dropped while its row remains.
        con->execute(QStringLiteral("DELETE FROM MUTILDBTABLE WHERE ID=:iID"), {{QStringLiteral("iID"), row.value(0, 0)}});
    } catch (const std::exception& e) {
        complain(QStringLiteral("删除账套发生错误:") + errorText(e));
        return 1;
    }
    say(QStringLiteral("已删除账套：%1").arg(n));
    return 0;
}
