// ximo-companion: the companion service of the network mode. Runs on the database server host beside
// the Firebird server and answers the workstations' "dir", "bak", "DBK" and "END" requests.

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>

#include "account_set_admin.h"
#include "companion_config.h"
#include "core/data_home.h"
#include "companion_server.h"
#include "work_folder.h"

namespace {

int signalPipe[2] = {-1, -1};

void onTerminate(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

// SIGTERM, SIGINT and SIGHUP end the event loop, so that running backups are stopped and their
// temporary files removed before the process ends.
void quitOnTerminate(QCoreApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] { app.quit(); });
    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ximo-companion"));
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-dd hh:mm:ss} %{message}"));

    CompanionConfigLoader loader;
    switch (loader.load(QCoreApplication::arguments())) {
        case CompanionConfigLoader::Outcome::ShowHelp:
            std::fputs(qPrintable(loader.message()), stdout);
            return 0;
        case CompanionConfigLoader::Outcome::Failed:
            std::fprintf(stderr, "ximo-companion: %s\n", qPrintable(loader.message()));
            return 2;
        case CompanionConfigLoader::Outcome::Run:
            break;
    }
    CompanionConfig config = loader.config();
    // The administration of the account sets runs once, on this host, and ends.
    if (config.command != CompanionConfig::Command::Serve)
        return AccountSetAdmin(config, DataHome::ofThisProgram().programFolder() + QStringLiteral("data")).run();

    // Declared before the server, so that it is removed after every session and backup has stopped.
    WorkFolder work(config.workDir);
    if (!work.isValid()) {
        std::fprintf(stderr, "ximo-companion: %s\n", qPrintable(work.error()));
        return 1;
    }
    for (const QString& leftover : work.removedLeftovers())
        qInfo().noquote() << QStringLiteral("已删除上次未清理的临时目录 %1").arg(leftover);
    config.workDir = work.path();

    CompanionServer server(config);
    QString error;
    if (!server.listen(error)) {
        std::fprintf(stderr, "ximo-companion: %s\n", qPrintable(error));
        return 1;
    }
    quitOnTerminate(app);
    if (!config.backupConfigured())
        qInfo().noquote() << QStringLiteral("未配置 Firebird 服务器和密码文件：bak 和 DBK 请求将被拒绝");
    // The first line on standard output names the address actually listened on (also for port 0).
    std::printf("ximo-companion 正在监听 %s:%u，数据目录 %s\n", qPrintable(config.listenAddress.toString()),
                unsigned(server.port()), qPrintable(config.dataDir));
    std::fflush(stdout);
    return app.exec();
}
