/*
 * Reads and writes the server settings, the cloud key and the connection kind in SysSet.ini
 * through SysSetIni, and checks and parses what the operator typed. Every write goes through
 * writeValues: it creates a missing file with owner-only access, sets each value, saves, and
 * narrows the access again. On a failure it removes a file it created itself. Writers answer an
 * error text for the operator, empty on success; readers fall back to the defaults when a key is
 * missing.
 */
#include "settings/rules/server_config.h"

#include <QFile>
#include <QFileInfo>

#include "core/sys_options.h"
#include "core/sysset_ini.h"

namespace server_config {

namespace {

const QString kSection = QStringLiteral("Servercfg");

// "host:" names a port, though an empty one.
bool colonGiven(const QString& text, const ServerAddress& address) {
    // In the bracket form, a port is named when a colon directly follows ']'. Otherwise any colon
    // after a non-empty host names one, so "srv:" counts and is rejected for its empty port.
    return text.startsWith(QLatin1Char('[')) ? text.mid(text.indexOf(QLatin1Char(']')) + 1).startsWith(QLatin1Char(':'))
                                              : text.contains(QLatin1Char(':')) && !address.host.isEmpty();
}

QString writeFailed(const QString& iniPath) {
    // The path is reported as absolute; an unwritable folder is diagnosed before a read-only
    // existing file.
    QString why = QStringLiteral("无法写入配置文件 %1").arg(QFileInfo(iniPath).absoluteFilePath());
    const QFileInfo dir(QFileInfo(iniPath).absolutePath());
    if (!dir.isWritable()) why += QStringLiteral("（所在文件夹不可写）");
    else if (QFileInfo::exists(iniPath) && !QFileInfo(iniPath).isWritable()) why += QStringLiteral("（文件只读）");
    return QStringLiteral("保存服务器配置失败：") + why;
}

// A new file is made empty and private first: the write keeps the mode of the file it replaces,
// so the passwords are never readable by others, not even for a moment.
bool createPrivateFile(const QString& iniPath) {
    QFile file(iniPath);
    // NewOnly fails when the file already exists, so an existing file is never truncated here.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner);
}

QString writeValues(const QString& iniPath, const QList<QPair<QString, QString>>& values,
                    const QString& section = kSection) {
    // created is true only when this call made the file; an existing file skips creation entirely.
    const bool created = !QFile::exists(iniPath) && createPrivateFile(iniPath);
    SysSetIni ini(iniPath);
    bool ok = true;
    // ok && stops at the first failed setValue, and a failed set also skips the save.
    for (const auto& [key, value] : values) ok = ok && ini.setValue(section, key, value);
    ok = ok && ini.save();
    if (!ok) {
        // An empty settings file left behind would count as an existing one at the next start.
        if (created) QFile::remove(iniPath);
        return writeFailed(iniPath);
    }
    // Runs after every successful write; its result is not checked.
    restrictToOwner(iniPath);
    return QString();
}

}  // namespace

QString savedMessage() { return QStringLiteral("服务器配置信息保存成功，请重新启动本软件。"); }

NetSettings loadNet(const QString& iniPath) {
    const SysSetIni ini(iniPath);
    NetSettings s;
    s.serverPort = ini.readString(kSection, QStringLiteral("ServerPort"), QStringLiteral("9296"));
    s.loginNetName = ini.readString(kSection, QStringLiteral("LoginNetName"), QStringLiteral("sa"));
    // The default password stays unless PWD is present and decodes.
    s.pwd = QString::fromLatin1(kDefaultServerPassword);
    if (const auto stored = ini.value(kSection, QStringLiteral("PWD")))
        if (const auto decoded = SysOptions::decodePassword(*stored)) s.pwd = *decoded;
    s.serverIP = ini.readString(kSection, QStringLiteral("ServerIP"), QStringLiteral("127.0.0.1"));
    return s;
}

NetCheck checkNet(const NetSettings& s) {
    // The first failing field is returned, in the order address, port, user; all pass as {} with
    // field None.
    if (s.serverIP.trimmed().isEmpty()) return {NetField::ServerIP, QStringLiteral("服务器名或IP地址不能为空。")};
    if (s.serverPort.trimmed().isEmpty()) return {NetField::ServerPort, QStringLiteral("请输入服务器端口号。")};
    if (s.loginNetName.trimmed().isEmpty())
        return {NetField::LoginNetName, QStringLiteral("数据库用户名不能为空。默认为：SYSDBA")};
    return {};
}

QString saveNet(const QString& iniPath, const NetSettings& s) {
    // Each value is trimmed before storing, the password before it is encoded.
    return writeValues(iniPath, {
                                    {QStringLiteral("ServerIP"), s.serverIP.trimmed()},
                                    {QStringLiteral("ServerPort"), s.serverPort.trimmed()},
                                    {QStringLiteral("LoginNetName"), s.loginNetName.trimmed()},
                                    {QStringLiteral("PWD"), SysOptions::encodePassword(s.pwd.trimmed())},
                                });
}

QString loadCloudKey(const QString& iniPath) {
    return SysSetIni(iniPath).readString(kSection, QStringLiteral("UKEY"), QString());
}

QString normalizeCloudKey(const QString& typed) {
    QString key = typed;
    // For example, "ab\r\ncd " becomes "abcd".
    key.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return key.trimmed();
}

QString checkCloudKey(const QString& typed) {
    // A key made only of blanks or line breaks is rejected.
    return typed.trimmed().isEmpty() ? QStringLiteral("请输入密匙。") : QString();
}

QString saveCloudKey(const QString& iniPath, const QString& typed) {
    return writeValues(iniPath, {{QStringLiteral("UKEY"), normalizeCloudKey(typed)}});
}

int loadConnectionKind(const QString& iniPath) {
    // Reads [SysSet], not [Servercfg].
    return SysSetIni(iniPath).readInteger(QStringLiteral("SysSet"), QStringLiteral("DBType"), 326);
}

QString saveConnectionKind(const QString& iniPath, int dbType) {
    // The section argument sends this one write to [SysSet].
    return writeValues(iniPath, {{QStringLiteral("DBType"), QString::number(dbType)}}, QStringLiteral("SysSet"));
}

QString connectionKindName(int dbType) {
    // Any value other than 929 or 912, including 326 and unknown numbers, is named standalone.
    switch (dbType) {
        case 929: return QStringLiteral("网络版");
        case 912: return QStringLiteral("云端服务器");
        default: return QStringLiteral("单机版");
    }
}

QString connectionKindSavedMessage(int dbType) {
    return QStringLiteral("连接方式已设置为%1，请重新启动本软件，下次启动时生效。").arg(connectionKindName(dbType));
}

// For example, "[fe80::1]:9296" gives host "fe80::1" and port "9296", "srv:80" gives "srv" and
// "80", and "a:b:c" is rejected with the bracket hint. The reason is written to *error only when
// error is not null.
std::optional<ServerAddress> parseServerAddress(const QString& text, QString* error) {
    auto fail = [&](const QString& why) -> std::optional<ServerAddress> {
        if (error) *error = why;
        return std::nullopt;
    };
    const QString t = text.trimmed();
    ServerAddress address;
    if (t.startsWith(QLatin1Char('['))) {
        const int close = t.indexOf(QLatin1Char(']'));
        if (close < 0) return fail(QStringLiteral("服务器地址无效：%1").arg(t));
        // "[]" yields an empty host, which is rejected below.
        address.host = t.mid(1, close - 1);
        const QString rest = t.mid(close + 1);
        if (!rest.isEmpty()) {
            // Text after ']' is allowed only as ":port".
            if (!rest.startsWith(QLatin1Char(':'))) return fail(QStringLiteral("服务器地址无效：%1").arg(t));
            address.port = rest.mid(1);
        }
    } else {
        const int colon = t.indexOf(QLatin1Char(':'));
        if (colon >= 0 && t.indexOf(QLatin1Char(':'), colon + 1) >= 0)
            return fail(QStringLiteral("IPv6 地址请写成 [地址]:端口：%1").arg(t));
        address.host = colon < 0 ? t : t.left(colon);
        if (colon >= 0) address.port = t.mid(colon + 1);
    }
    if (address.host.isEmpty()) return fail(QStringLiteral("服务器名或IP地址不能为空。"));
    for (const QChar c : address.host)
        if (c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            return fail(QStringLiteral("服务器地址无效：%1").arg(t));
    if (colonGiven(t, address) && address.port.isEmpty()) return fail(QStringLiteral("请输入服务器端口号。"));
    if (!address.port.isEmpty()) {
        bool ok = false;
        const uint port = address.port.toUInt(&ok);
        // A leading '+' and port 0 are rejected. The stored port is normalized, so "0080" becomes
        // "80".
        if (!ok || port < 1 || port > 65535 || address.port.startsWith(QLatin1Char('+')))
            return fail(QStringLiteral("服务器端口号无效：%1（应为 1 到 65535 的数字）").arg(address.port));
        address.port = QString::number(port);
    }
    return address;
}

QString saveNetworkSetup(const QString& iniPath, const QString& appPath, const ServerAddress& address,
                         const QString& user, const std::optional<QString>& password) {
    // A first start writes its defaults only into a missing file: they are written here first.
    if (!QFile::exists(iniPath)) {
        // The defaults file is created only when none exists, and is made owner-only before the
        // server values are written into it.
        if (!SysOptions::createDefaultFile(iniPath, appPath)) return writeFailed(iniPath);
        restrictToOwner(iniPath);
    }
    // ServerIP is always written; port, user and password only when given. A nullopt password
    // keeps the stored PWD, while an empty password is encoded and stored.
    QList<QPair<QString, QString>> server{{QStringLiteral("ServerIP"), address.host}};
    if (!address.port.isEmpty()) server.append({QStringLiteral("ServerPort"), address.port});
    if (!user.trimmed().isEmpty()) server.append({QStringLiteral("LoginNetName"), user.trimmed()});
    if (password) server.append({QStringLiteral("PWD"), SysOptions::encodePassword(password->trimmed())});
    QString error = writeValues(iniPath, server);
    // DBType is set to network only after the server values were saved; if this second write
    // fails, the server values stay written.
    if (error.isEmpty()) error = saveConnectionKind(iniPath, 929);
    return error;
}

QString networkSetupMessage(const ServerAddress& address) {
    // An empty port is shown as a note rather than a number.
    const QString port = address.port.isEmpty() ? QStringLiteral("未指定，使用已保存的端口或 9291") : address.port;
    return QStringLiteral("已设置为网络版：服务器 %1，端口 %2。下次启动本软件时生效。").arg(address.host, port);
}

bool restrictToOwner(const QString& iniPath) {
    // A missing file answers false without attempting to change permissions.
    if (!QFile::exists(iniPath)) return false;
    return QFile::setPermissions(iniPath, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace server_config
