#include "companion_config.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "core/data_home.h"

namespace {

QString resolved(const QString& path, const QDir& base) {
    return path.isEmpty() ? QString() : QDir::cleanPath(base.absoluteFilePath(path));
}

bool parseSeconds(const QString& text, int& ms) {
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    if (!ok || seconds <= 0 || seconds > 7 * 24 * 3600) return false;
    ms = qMax(1, int(seconds * 1000));
    return true;
}

bool parseSubnet(const QString& text, QPair<QHostAddress, int>& subnet) {
    const QString t = text.trimmed();
    subnet = QHostAddress::parseSubnet(t);
    if (subnet.first.isNull()) {
        // A single address without a prefix length.
        const QHostAddress single(t);
        if (single.isNull()) return false;
        subnet = {single, single.protocol() == QAbstractSocket::IPv6Protocol ? 128 : 32};
    }
    return true;
}

// An IPv4 client reaching a dual-stack socket shows as ::ffff:a.b.c.d.
QHostAddress plainAddress(const QHostAddress& a) {
    bool isV4 = false;
    const quint32 v4 = a.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : a;
}

}  // namespace

bool CompanionConfig::allows(const QHostAddress& peer) const {
    if (allowedClients.isEmpty()) return true;
    const QHostAddress p = plainAddress(peer);
    for (const auto& subnet : allowedClients)
        if (p.isInSubnet(subnet)) return true;
    return false;
}

bool CompanionConfigLoader::fail(const QString& text) {
    message_ = text;
    return false;
}

CompanionConfigLoader::Outcome CompanionConfigLoader::failed(const QString& text) {
    message_ = text;
    return Outcome::Failed;
}

CompanionConfigLoader::Outcome CompanionConfigLoader::load(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Ximo出入库管理软件网络版的配套服务：向工作站提供数据目录（dir）、在服务器上备份账套（bak）"
        "和下载账套备份（DBK）。"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("显示本帮助。"));
    const QCommandLineOption config(QStringLiteral("config"), QStringLiteral("配置文件（ini）。"),
                                    QStringLiteral("file"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("账套数据目录。"),
                                     QStringLiteral("dir"));
    const QCommandLineOption backupDir(QStringLiteral("backup-dir"), QStringLiteral("bak 请求的备份目录。"),
                                       QStringLiteral("dir"));
    const QCommandLineOption workDir(QStringLiteral("work-dir"), QStringLiteral("制作备份时的临时目录。"),
                                     QStringLiteral("dir"));
    const QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("监听地址（默认 127.0.0.1）。"),
                                    QStringLiteral("address"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("监听端口（默认 9290；0 为任选空闲端口）。"),
                                  QStringLiteral("port"));
    const QCommandLineOption idle(QStringLiteral("idle-timeout"),
                                  QStringLiteral("客户端无请求多少秒后断开（默认 30）。"),
                                  QStringLiteral("seconds"));
    const QCommandLineOption allow(QStringLiteral("allow"),
                                   QStringLiteral("允许连接的客户端地址或网段，可重复（默认不限）。"),
                                   QStringLiteral("subnet"));
    const QCommandLineOption fbServer(QStringLiteral("firebird-server"),
                                      QStringLiteral("保存这些账套的 Firebird 服务器，主机/端口。"),
                                      QStringLiteral("host/port"));
    const QCommandLineOption fbUser(QStringLiteral("firebird-user"),
                                    QStringLiteral("备份使用的 Firebird 用户（默认 SYSDBA）。"),
                                    QStringLiteral("user"));
    const QCommandLineOption fbPassword(QStringLiteral("firebird-password-file"),
                                        QStringLiteral("保存该用户密码的文件，只允许所有者读写。"),
                                        QStringLiteral("file"));
    const QCommandLineOption gbak(QStringLiteral("gbak"), QStringLiteral("gbak 程序（默认 gbak）。"),
                                  QStringLiteral("program"));
    const QCommandLineOption backupTimeout(QStringLiteral("backup-timeout"),
                                           QStringLiteral("一次备份最长的秒数（默认 3600）。"),
                                           QStringLiteral("seconds"));
    parser.addOptions({help, config, dataDir, backupDir, workDir, listen, port, idle, allow, fbServer, fbUser,
                       fbPassword, gbak, backupTimeout});
    if (!parser.parse(arguments)) return failed(parser.errorText());
    if (parser.isSet(help)) {
        message_ = parser.helpText();
        return Outcome::ShowHelp;
    }
    if (!parser.positionalArguments().isEmpty())
        return failed(
            QStringLiteral("多余的参数：%1").arg(parser.positionalArguments().join(QLatin1Char(' '))));

    const DataHome home = DataHome::ofThisProgram();
    const QDir programDir(home.programFolder());
    QString iniPath = parser.value(config);
    if (iniPath.isEmpty() && QFileInfo::exists(programDir.filePath(QStringLiteral("ximo-companion.ini"))))
        iniPath = programDir.filePath(QStringLiteral("ximo-companion.ini"));
    if (!iniPath.isEmpty() && !QFileInfo(iniPath).isFile())
        return failed(QStringLiteral("配置文件不存在：%1").arg(iniPath));

    // Paths in the ini file are relative to its folder; paths on the command line to the current folder.
    QSettings ini(iniPath.isEmpty() ? QString() : iniPath, QSettings::IniFormat);
    const QDir iniDir = iniPath.isEmpty() ? programDir : QFileInfo(iniPath).absoluteDir();
    const QDir cwd = QDir::current();
    // QSettings splits an ini value at commas into a list; the service's values are plain text.
    auto iniText = [&](const QString& key) {
        const QVariant v = ini.value(key);
        return (v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(',')) : v.toString())
            .trimmed();
    };
    auto pick = [&](const QCommandLineOption& option, const QString& key,
                    const QString& fallback = QString()) {
        if (parser.isSet(option)) return parser.value(option);
        if (!iniPath.isEmpty() && ini.contains(key)) return iniText(key);
        return fallback;
    };
    auto pickPath = [&](const QCommandLineOption& option, const QString& key, const QString& fallback) {
        if (parser.isSet(option)) return resolved(parser.value(option), cwd);
        if (!iniPath.isEmpty() && ini.contains(key)) return resolved(iniText(key), iniDir);
        return fallback;
    };

    // Without settings the service serves the program's own data folder (beside a portable copy,
    // in the user's folder for an installed one).
    const QDir dataHome(home.folder());
    CompanionConfig& c = config_;
    c.dataDir =
        pickPath(dataDir, QStringLiteral("Companion/DataDir"), dataHome.filePath(QStringLiteral("data")));
    c.backupDir = pickPath(backupDir, QStringLiteral("Companion/BackupDir"),
                           dataHome.filePath(QStringLiteral("Backup")));
    c.workDir = pickPath(workDir, QStringLiteral("Companion/WorkDir"), QDir::tempPath());

    const QString address =
        pick(listen, QStringLiteral("Companion/ListenAddress"), QStringLiteral("127.0.0.1"));
    c.listenAddress = QHostAddress(address);
    if (c.listenAddress.isNull()) return failed(QStringLiteral("监听地址无效：%1").arg(address));

    bool ok = false;
    const QString portText = pick(port, QStringLiteral("Companion/Port"), QStringLiteral("9290"));
    const uint portValue = portText.toUInt(&ok);
    if (!ok || portValue > 65535) return failed(QStringLiteral("端口无效：%1").arg(portText));
    c.port = quint16(portValue);

    const QString idleText = pick(idle, QStringLiteral("Companion/IdleTimeoutSeconds"), QStringLiteral("30"));
    if (!parseSeconds(idleText, c.idleTimeoutMs))
        return failed(QStringLiteral("空闲超时无效：%1").arg(idleText));

    QStringList allowed = parser.values(allow);
    if (allowed.isEmpty() && !iniPath.isEmpty())
        allowed =
            iniText(QStringLiteral("Companion/AllowedClients")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& entry : allowed) {
        QPair<QHostAddress, int> subnet;
        if (!parseSubnet(entry, subnet)) return failed(QStringLiteral("允许的客户端地址无效：%1").arg(entry));
        c.allowedClients.append(subnet);
    }

    c.firebirdServer = pick(fbServer, QStringLiteral("Firebird/Server"));
    c.firebirdUser = pick(fbUser, QStringLiteral("Firebird/User"), QStringLiteral("SYSDBA"));
    c.firebirdPasswordFile = pickPath(fbPassword, QStringLiteral("Firebird/PasswordFile"), QString());
    c.gbakProgram = pick(gbak, QStringLiteral("Firebird/Gbak"), QStringLiteral("gbak"));
    const QString timeoutText =
        pick(backupTimeout, QStringLiteral("Firebird/BackupTimeoutSeconds"), QStringLiteral("3600"));
    if (!parseSeconds(timeoutText, c.backupTimeoutMs))
        return failed(QStringLiteral("备份超时无效：%1").arg(timeoutText));

    return finish() ? Outcome::Run : Outcome::Failed;
}

// Checks the folders and the password file before the service listens.
bool CompanionConfigLoader::finish() {
    CompanionConfig& c = config_;
    const QFileInfo data(c.dataDir);
    if (!data.isDir()) return fail(QStringLiteral("数据目录不存在：%1").arg(c.dataDir));
    c.dataDir = data.canonicalFilePath();
    if (!QDir().mkpath(c.backupDir)) return fail(QStringLiteral("无法建立备份目录：%1").arg(c.backupDir));
    c.backupDir = QFileInfo(c.backupDir).canonicalFilePath();
    if (!QFileInfo(c.workDir).isDir()) return fail(QStringLiteral("临时目录不存在：%1").arg(c.workDir));
    if (c.firebirdUser.isEmpty()) return fail(QStringLiteral("Firebird 用户不能为空。"));
    if (!c.firebirdPasswordFile.isEmpty()) {
        const QFileInfo pw(c.firebirdPasswordFile);
        if (!pw.isFile() || !pw.isReadable())
            return fail(QStringLiteral("无法读取密码文件：%1").arg(c.firebirdPasswordFile));
        // The password stays a secret of the service's own account.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther;
        if (pw.permissions() & others)
            return fail(QStringLiteral("密码文件 %1 的权限过宽：只应允许所有者读写（chmod 600）。")
                            .arg(c.firebirdPasswordFile));
    }
    return true;
}
