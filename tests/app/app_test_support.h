#pragma once

#include <QDate>
#include <QFile>
#include <QTcpServer>

#include "core/session_state.h"
#include "data/connection_kinds.h"
#include "support/template_copy.h"

// A program folder for start-up tests: data/ with the template account set xmSale.FDB and an
// empty registry MUTILDB.FDB, as a fresh installation has them.
class FreshInstallation {
public:
    FreshInstallation() : files_(QStringLiteral("xmSale"), true) {}

    bool isValid() const { return files_.isValid(); }
    QString error() const { return files_.error(); }
    QString appPath() const { return files_.appPath() + QLatin1Char('/'); }
    QString dataDir() const { return files_.dataDir() + QLatin1Char('/'); }
    QString sysSetPath() const { return appPath() + QStringLiteral("SysSet.ini"); }

    void writeSysSet(const QByteArray& text) const {
        QFile file(sysSetPath());
        if (file.open(QIODevice::WriteOnly)) file.write(text);
    }

    // A session of this folder in the given connection kind.
    SessionState session(int dbType = kDBTypeStandalone) const {
        SessionState s;
        s.setAppPath(files_.appPath());
        s.DBType = dbType;
        return s;
    }

private:
    TempAccountSet files_;
};

// Ports where nothing listens, so a server kind fails at once with "connection refused".
inline ServerPorts unreachablePorts() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    ServerPorts ports;
    ports.companion = probe.serverPort();
    ports.cloudDatabase = QString::number(probe.serverPort());
    ports.companionTimeoutMs = 2000;
    probe.close();
    return ports;
}
