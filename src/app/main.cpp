#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <cstdio>
#include <memory>

#include "app/startup.h"
#include "app/unattended_startup.h"
#include "core/recording_prompter.h"
#include "core/session_state.h"
#include "framework/dialog_prompter.h"
#include "settings/rules/server_config.h"

namespace {

// The window icon, from the sizes of the program's icon compiled into the executable.
QIcon programIcon() {
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString& file : sizes.entryList(QDir::Files)) icon.addFile(sizes.filePath(file));
    return icon;
}

// `--self-check <name>`: the start-up without a user (UnattendedStartup); the messages it gave are
// printed on standard error. With `--keep-running` the program then runs on until a termination
// signal ends it, and the exit code is that of the end.
int selfCheck(const QString& accountSet, bool keepRunning) {
    RecordingPrompter messages;
    setPrompter(&messages);
    int code = 0;
    {
        UnattendedStartup startup(SessionState::instance(), messages, accountSet);
        code = startup.check();
        for (const QString& line : messages.transcript()) std::fprintf(stderr, "%s\n", qUtf8Printable(line));
        std::fprintf(stderr, "%s\n", code == 0 ? "self-check: main window reached" : "self-check: FAILED");
        std::fflush(stderr);
        if (code == 0 && keepRunning) {
            code = startup.runEventLoop();
            std::fprintf(stderr, "self-check: ended with %d\n", code);
        }
    }
    setPrompter(nullptr);
    return code;
}

// `--network <server>[:port]` (with `--db-user`, `--db-password-file`): switches this workstation
// to network mode from the next start on, for scripted installs. Exit code 0, or 2 with a line on
// standard error.
int setUpNetwork(const QString& server, const QString& user, const QString& passwordFile) {
    QString error;
    const std::optional<server_config::ServerAddress> address = server_config::parseServerAddress(server, &error);
    if (!address) {
        std::fprintf(stderr, "ximo: %s\n", qUtf8Printable(error));
        return 2;
    }
    std::optional<QString> password;
    if (!passwordFile.isEmpty()) {
        QFile file(passwordFile);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "ximo: 无法读取密码文件 %s\n", qUtf8Printable(passwordFile));
            return 2;
        }
        // The password is the first line of the file.
        password = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    }
    SessionState& session = SessionState::instance();
    if (!session.setAppPathOfThisProgram(&error)) {
        std::fprintf(stderr, "ximo: 无法准备数据目录：%s\n", qUtf8Printable(error));
        return 1;
    }
    error = server_config::saveNetworkSetup(session.sysSetPath(), session.AppPath, *address, user, password);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "ximo: %s\n", qUtf8Printable(error));
        return 1;
    }
    std::printf("%s\n", qUtf8Printable(server_config::networkSetupMessage(*address)));
    return 0;
}

// `--network` (with its `--db-` options) and `--help` only write a file or text: they run without a
// display, as scripted installs do.
bool needsNoWindows(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--network" || arg.startsWith("--network=") || arg.startsWith("--db-") || arg == "--help" ||
            arg == "-h")
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::unique_ptr<QCoreApplication> application;
    if (needsNoWindows(argc, argv)) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        application = std::make_unique<QApplication>(argc, argv);
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setWindowIcon(programIcon());
    }
    QCoreApplication& app = *application;

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Ximo出入库管理软件"));
    parser.addHelpOption();
    const QCommandLineOption selfCheckOption(
        QStringLiteral("self-check"),
        QStringLiteral("无人值守地检查安装：建立（或打开）指定账套，以内置操作员登录，显示主窗口后退出；"
                       "成功时退出码为 0。"),
        QStringLiteral("账套名称"));
    parser.addOption(selfCheckOption);
    const QCommandLineOption keepRunningOption(
        QStringLiteral("keep-running"),
        QStringLiteral(
            "与 --self-check 同用：显示主窗口后继续运行，收到 SIGTERM、SIGINT 或 SIGHUP 时正常退出。"));
    parser.addOption(keepRunningOption);
    const QCommandLineOption networkOption(
        QStringLiteral("network"),
        QStringLiteral("把本机设置为网络版：使用指定的数据库服务器（可带端口，如 192.168.1.10:3050），"
                       "写入 SysSet.ini 后退出，下次启动时生效。"),
        QStringLiteral("服务器[:端口]"));
    parser.addOption(networkOption);
    const QCommandLineOption dbUserOption(QStringLiteral("db-user"),
                                          QStringLiteral("与 --network 同用：数据库用户名。"),
                                          QStringLiteral("用户名"));
    parser.addOption(dbUserOption);
    const QCommandLineOption dbPasswordFileOption(
        QStringLiteral("db-password-file"),
        QStringLiteral("与 --network 同用：从文件的第一行读取数据库密码（不要把密码写在命令行上）。"),
        QStringLiteral("文件"));
    parser.addOption(dbPasswordFileOption);
    parser.process(app);
    if (parser.isSet(networkOption))
        return setUpNetwork(parser.value(networkOption), parser.value(dbUserOption),
                            parser.value(dbPasswordFileOption));
    if (parser.isSet(dbUserOption) || parser.isSet(dbPasswordFileOption)) {
        std::fprintf(stderr, "ximo: --db-user 和 --db-password-file 只能与 --network 同用。\n");
        return 2;
    }
    if (parser.isSet(selfCheckOption))
        return selfCheck(parser.value(selfCheckOption), parser.isSet(keepRunningOption));

    // Every message, question and wait panel of the program goes through the dialogs.
    DialogPrompter dialogs;
    setPrompter(&dialogs);

    int code = 0;
    {
        Startup startup(SessionState::instance());
        code = startup.run();
    }
    setPrompter(nullptr);
    return code;
}
