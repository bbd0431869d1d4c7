/*
 * Builds a CompanionConfig from the command line and an optional ini file and checks it before the
 * service or an administrative command runs. load parses the options, allows at most one of the
 * four administrative commands, and reads each setting from the command line first, then the ini
 * file, then a built-in default. finish then creates or checks the folders, makes the data and
 * backup folders canonical, raises the open-file limit for the connection cap and checks the
 * password file's permissions. fail and failed store the reason in message_ for the caller. allows
 * and plainClientAddress later filter peers against the allowed subnets.
 */
#include "companion_config.h"

#include <sys/resource.h>

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "core/data_home.h"

namespace {

// Empty stays empty, so an unset path such as the password file stays unset; otherwise e.g.
// "../bak" against base /opt/x/etc gives /opt/x/bak.
QString resolved(const QString& path, const QDir& base) {
    return path.isEmpty() ? QString() : QDir::cleanPath(base.absoluteFilePath(path));
}

// Fractions are allowed: "0.5" gives 500 ms. Zero, negatives, non-numbers and more than a week
// (604800 s) are refused, so the largest result, 604800000 ms, fits in an int.
bool parseSeconds(const QString& text, int& ms) {
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    if (!ok || seconds <= 0 || seconds > 7 * 24 * 3600) return false;
    // qMax keeps a tiny positive value such as 0.0001 s at 1 ms instead of 0.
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

// Descriptors the service needs besides its connections: listening socket, logs, backup pipes and files.
constexpr rlim_t kReservedDescriptors = 64;

// Raises the soft limit of open files as far as needed (and allowed) for the connection cap: a
// process out of descriptors cannot accept, and the listening socket then stays readable for ever.
bool enoughDescriptors(int maxConnections) {
    // E.g. 128 connections need a soft limit of at least 192 descriptors.
    const rlim_t needed = rlim_t(maxConnections) + kReservedDescriptors;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    // Nothing changes when the soft limit is unlimited or already large enough.
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed) return true;
    // The soft limit cannot go above the hard limit, so a hard limit below the need fails.
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < needed) return false;
    // Only the soft limit is raised, to exactly the count needed; the hard limit is left as it is.
    limit.rlim_cur = needed;
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// Accepts 1 to 100000 inclusive; count is left untouched on failure.
bool parseCount(const QString& text, int& count) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 1 || value > 100000) return false;
    count = value;
    return true;
}

}  // namespace

QHostAddress plainClientAddress(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

bool CompanionConfig::allows(const QHostAddress& peer) const {
    // An empty list admits every peer; otherwise the peer must lie in at least one listed subnet.
    if (allowedClients.isEmpty()) return true;
    const QHostAddress p = plainClientAddress(peer);
    for (const auto& subnet : allowedClients)
        if (p.isInSubnet(subnet)) return true;
    return false;
}

// fail serves bool-returning finish, failed serves load's Outcome; both keep only the latest
// message.
bool CompanionConfigLoader::fail(const QString& text) {
    message_ = text;
    return false;
}

CompanionConfigLoader::Outcome CompanionConfigLoader::failed(const QString& text) {
    message_ = text;
    return Outcome::Failed;
}

// Order matters: options are parsed, help and stray arguments handled, the command chosen and its
// companion options checked, then the ini file is found and each setting picked; finish runs last
// on the filled config.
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
    const QCommandLineOption request(QStringLiteral("request-timeout"),
                                     QStringLiteral("一个请求从第一个字节起必须在多少秒内收全（默认 10）。"),
                                     QStringLiteral("seconds"));
    const QCommandLineOption maxConnections(QStringLiteral("max-connections"),
                                            QStringLiteral("同时打开的连接最多多少个（默认 128）。"),
                                            QStringLiteral("count"));
    const QCommandLineOption maxPerClient(
        QStringLiteral("max-connections-per-client"),
        QStringLiteral("每个客户端地址同时打开的连接最多多少个（默认 8）。"), QStringLiteral("count"));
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
    const QCommandLineOption fbsvcmgr(QStringLiteral("fbsvcmgr"),
                                      QStringLiteral("校验备份数据的 fbsvcmgr 程序（默认 fbsvcmgr）。"),
                                      QStringLiteral("program"));
    const QCommandLineOption backupTimeout(QStringLiteral("backup-timeout"),
                                           QStringLiteral("一次备份最长的秒数（默认 3600）。"),
                                           QStringLiteral("seconds"));
    const QCommandLineOption init(QStringLiteral("init"),
                                  QStringLiteral("管理：建立数据目录（账套登记表、账套模板、属主 firebird 和权限）后退出。"));
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("管理：列出服务器上登记的账套后退出。"));
    const QCommandLineOption newSet(QStringLiteral("new-account-set"),
                                    QStringLiteral("管理：用账套模板在服务器上建立新账套并登记后退出。"),
                                    QStringLiteral("名称"));
    const QCommandLineOption note(QStringLiteral("note"), QStringLiteral("与 --new-account-set 同用：账套说明。"),
                                  QStringLiteral("说明"));
    const QCommandLineOption removeSet(
        QStringLiteral("remove-account-set"),
        QStringLiteral("管理：删除服务器上的账套（文件和登记），需要账套密码；正在使用的账套不能删除。"),
        QStringLiteral("名称"));
    const QCommandLineOption yes(QStringLiteral("yes"),
                                 QStringLiteral("与 --remove-account-set 同用：不再询问是否删除。"));
    parser.addOptions({help, config, dataDir, backupDir, workDir, listen, port, idle, request, maxConnections,
                       maxPerClient, allow, fbServer, fbUser, fbPassword, gbak, fbsvcmgr, backupTimeout, init, list,
                       newSet, note, removeSet, yes});
    if (!parser.parse(arguments)) return failed(parser.errorText());
    // Help returns before any other check, so --help works beside otherwise invalid settings.
    if (parser.isSet(help)) {
        message_ = parser.helpText();
        return Outcome::ShowHelp;
    }
    if (!parser.positionalArguments().isEmpty())
        return failed(
            QStringLiteral("多余的参数：%1").arg(parser.positionalArguments().join(QLatin1Char(' '))));
    // Counting the set commands makes two of them an error instead of letting the later assignment
    // win.
    const int commands =
        int(parser.isSet(init)) + int(parser.isSet(list)) + int(parser.isSet(newSet)) + int(parser.isSet(removeSet));
    if (commands > 1)
        return failed(QStringLiteral("--init、--list、--new-account-set 和 --remove-account-set 一次只能用一个。"));
    if (parser.isSet(init)) config_.command = CompanionConfig::Command::Init;
    if (parser.isSet(list)) config_.command = CompanionConfig::Command::List;
    if (parser.isSet(newSet)) {
        config_.command = CompanionConfig::Command::NewAccountSet;
        config_.accountSetName = parser.value(newSet);
    }
    if (parser.isSet(removeSet)) {
        config_.command = CompanionConfig::Command::RemoveAccountSet;
        config_.accountSetName = parser.value(removeSet);
    }
    // These checks follow the command assignment above, so --note is accepted only together with
    // --new-account-set.
    if (parser.isSet(note) && config_.command != CompanionConfig::Command::NewAccountSet)
        return failed(QStringLiteral("--note 只能与 --new-account-set 同用。"));
    if (parser.isSet(yes) && config_.command != CompanionConfig::Command::RemoveAccountSet)
        return failed(QStringLiteral("--yes 只能与 --remove-account-set 同用。"));
    config_.accountSetNote = parser.value(note);
    config_.assumeYes = parser.isSet(yes);

    const DataHome home = DataHome::ofThisProgram();
    const QDir programDir(home.programFolder());
    // An explicit --config wins; otherwise ximo-companion.ini in the program folder is used if it
    // exists, and running without any ini file is allowed. An explicitly named ini must exist.
    QString iniPath = parser.value(config);
    if (iniPath.isEmpty() && QFileInfo::exists(programDir.filePath(QStringLiteral("ximo-companion.ini"))))
        iniPath = programDir.filePath(QStringLiteral("ximo-companion.ini"));
    if (!iniPath.isEmpty() && !QFileInfo(iniPath).isFile())
        return failed(QStringLiteral("配置文件不存在：%1").arg(iniPath));

    // Paths in the ini file are relative to its folder; paths on the command line to the current folder.
    QSettings ini(iniPath.isEmpty() ? QString() : iniPath, QSettings::IniFormat);
    // Relative paths from the ini resolve against its own folder; without an ini this is the
    // program folder, but pickPath reads no ini keys then.
    const QDir iniDir = iniPath.isEmpty() ? programDir : QFileInfo(iniPath).absoluteDir();
    const QDir cwd = QDir::current();
    // QSettings splits an ini value at commas into a list; the service's values are plain text.
    auto iniText = [&](const QString& key) {
        const QVariant v = ini.value(key);
        return (v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(',')) : v.toString())
            .trimmed();
    };
    // Command line, then the ini key (only when an ini is in use), then the fallback; a key
    // present with an empty value yields empty text, not the fallback.
    auto pick = [&](const QCommandLineOption& option, const QString& key,
                    const QString& fallback = QString()) {
        if (parser.isSet(option)) return parser.value(option);
        if (!iniPath.isEmpty() && ini.contains(key)) return iniText(key);
        return fallback;
    };
    // Same precedence as pick; command-line paths resolve against the current folder, ini paths
    // against the ini's folder, and the fallback is returned unchanged.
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
    // Text that is no address, such as a host name, gives a null QHostAddress and fails the load.
    c.listenAddress = QHostAddress(address);
    if (c.listenAddress.isNull()) return failed(QStringLiteral("监听地址无效：%1").arg(address));

    bool ok = false;
    const QString portText = pick(port, QStringLiteral("Companion/Port"), QStringLiteral("9290"));
    // toUInt refuses negatives and non-numbers; 0 is accepted and, per the option's help, asks for
    // any free port.
    const uint portValue = portText.toUInt(&ok);
    if (!ok || portValue > 65535) return failed(QStringLiteral("端口无效：%1").arg(portText));
    c.port = quint16(portValue);

    const QString idleText = pick(idle, QStringLiteral("Companion/IdleTimeoutSeconds"), QStringLiteral("30"));
    if (!parseSeconds(idleText, c.idleTimeoutMs))
        return failed(QStringLiteral("空闲超时无效：%1").arg(idleText));
    const QString requestText =
        pick(request, QStringLiteral("Companion/RequestTimeoutSeconds"), QStringLiteral("10"));
    if (!parseSeconds(requestText, c.requestTimeoutMs))
        return failed(QStringLiteral("请求超时无效：%1").arg(requestText));
    const QString maxText =
        pick(maxConnections, QStringLiteral("Companion/MaxConnections"), QStringLiteral("128"));
    if (!parseCount(maxText, c.maxConnections))
        return failed(QStringLiteral("最大连接数无效：%1").arg(maxText));
    const QString perClientText =
        pick(maxPerClient, QStringLiteral("Companion/MaxConnectionsPerClient"), QStringLiteral("8"));
    if (!parseCount(perClientText, c.maxConnectionsPerClient))
        return failed(QStringLiteral("每个客户端的最大连接数无效：%1").arg(perClientText));

    // Any --allow replaces the ini list completely; the ini is consulted only when no --allow is
    // given.
    QStringList allowed = parser.values(allow);
    if (allowed.isEmpty() && !iniPath.isEmpty())
        allowed =
            iniText(QStringLiteral("Companion/AllowedClients")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& entry : allowed) {
        QPair<QHostAddress, int> subnet;
        // One bad entry fails the whole load; valid entries keep their order.
        if (!parseSubnet(entry, subnet)) return failed(QStringLiteral("允许的客户端地址无效：%1").arg(entry));
        c.allowedClients.append(subnet);
    }

    // The server has no default, so it stays empty unless given on the command line or in the ini.
    c.firebirdServer = pick(fbServer, QStringLiteral("Firebird/Server"));
    c.firebirdUser = pick(fbUser, QStringLiteral("Firebird/User"), QStringLiteral("SYSDBA"));
    // Stays empty unless given; finish checks the file only when one is set.
    c.firebirdPasswordFile = pickPath(fbPassword, QStringLiteral("Firebird/PasswordFile"), QString());
    c.gbakProgram = pick(gbak, QStringLiteral("Firebird/Gbak"), QStringLiteral("gbak"));
    c.fbsvcmgrProgram = pick(fbsvcmgr, QStringLiteral("Firebird/Fbsvcmgr"), QStringLiteral("fbsvcmgr"));
    const QString timeoutText =
        pick(backupTimeout, QStringLiteral("Firebird/BackupTimeoutSeconds"), QStringLiteral("3600"));
    if (!parseSeconds(timeoutText, c.backupTimeoutMs))
        return failed(QStringLiteral("备份超时无效：%1").arg(timeoutText));

    return finish() ? Outcome::Run : Outcome::Failed;
}

// Checks the folders and the password file before the service listens.
bool CompanionConfigLoader::finish() {
    // Checks run in order and stop at the first failure, whose message is left in message_.
    CompanionConfig& c = config_;
    // --init lays the data folder out itself.
    if (c.command == CompanionConfig::Command::Init && !QDir().mkpath(c.dataDir))
        return fail(QStringLiteral("无法建立数据目录：%1").arg(c.dataDir));
    // Only --init creates the data folder; for every other command it must already exist.
    const QFileInfo data(c.dataDir);
    if (!data.isDir()) return fail(QStringLiteral("数据目录不存在：%1").arg(c.dataDir));
    // The canonical path has links resolved, the form AccountSetLocator expects of its data
    // folder.
    c.dataDir = data.canonicalFilePath();
    // The backup folder and its parents are created when missing, then made canonical.
    if (!QDir().mkpath(c.backupDir)) return fail(QStringLiteral("无法建立备份目录：%1").arg(c.backupDir));
    c.backupDir = QFileInfo(c.backupDir).canonicalFilePath();
    // The work folder is only checked, never created.
    if (!QFileInfo(c.workDir).isDir()) return fail(QStringLiteral("临时目录不存在：%1").arg(c.workDir));
    if (c.firebirdUser.isEmpty()) return fail(QStringLiteral("Firebird 用户不能为空。"));
    // A per-client cap above the total could never be reached.
    if (c.maxConnectionsPerClient > c.maxConnections)
        return fail(QStringLiteral("每个客户端的最大连接数不能超过最大连接数。"));
    // Checked here so the service refuses to start rather than running out of descriptors while
    // serving.
    if (!enoughDescriptors(c.maxConnections))
        return fail(
            QStringLiteral("系统允许打开的文件数不够 %1 个连接使用，请减小最大连接数或提高 ulimit -n。")
                .arg(c.maxConnections));
    if (!c.firebirdPasswordFile.isEmpty()) {
        const QFileInfo pw(c.firebirdPasswordFile);
        if (!pw.isFile() || !pw.isReadable())
            return fail(QStringLiteral("无法读取密码文件：%1").arg(c.firebirdPasswordFile));
        // The password stays a secret of the service's own account.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther;
        // Any group or other read or write bit refuses the file, e.g. mode 0640 fails and 0600
        // passes; execute bits are not checked.
        if (pw.permissions() & others)
            return fail(QStringLiteral("密码文件 %1 的权限过宽：只应允许所有者读写（chmod 600）。")
                            .arg(c.firebirdPasswordFile));
    }
    return true;
}
