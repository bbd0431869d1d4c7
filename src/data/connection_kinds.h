#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

#include "data/fb/connect_params.h"

struct SessionState;
namespace fb {
class Connection;
}

// A connection that could not be made. text() is the whole message for the operator, e.g.
// "连接到远程服务器失败。" followed by the database's or the network's own reason.
class ConnectionFailure : public std::runtime_error {
public:
    explicit ConnectionFailure(const QString& text);
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The fixed ports of the server kinds. The program uses the defaults; tests point them at a
// private server and companion service.
struct ServerPorts {
    quint16 companion = 9290;                        // the companion service ("dir")
    QString cloudDatabase = QStringLiteral("9291");  // the Firebird server of a cloud host
    int companionTimeoutMs = 15000;                  // bound of every wait for the companion
};

// The decoded cloud key [Servercfg] UKEY: standard Base64 of UTF-8 text holding at least five items
// separated by white space (an item may be enclosed in double quotes). The fourth item is the cloud
// host, the fifth the database password.
struct CloudKey {
    QStringList items;

    QString host() const { return items.value(3).trimmed(); }
    QString password() const { return items.value(4); }

    // Decodes a stored key; nullopt when it is not Base64 or holds fewer than five items.
    static std::optional<CloudKey> decode(const QString& stored);
    // Splits decoded key text into its items.
    static QStringList splitItems(const QString& text);
};

// Where the registry and the account set of each connection kind live, and opening them with the
// failure texts the operator sees. The [Servercfg] settings are read from SysSet.ini at every
// connect, so a changed setting takes effect at the next start without a stale copy.
class ConnectionKinds {
public:
    explicit ConnectionKinds(const SessionState& session, ServerPorts ports = {});

    // The registry of the session's DBType, with the server's data folder (empty when standalone).
    // For the cloud kind the raw key is returned too (the caller keeps it as CloudKey).
    struct RegistryTarget {
        fb::ConnectParams params;
        QString serverDir;
        QString cloudKey;
    };

    // Standalone: data/MUTILDB.FDB under AppPath, user SYSDBA without password.
    RegistryTarget localRegistry() const;
    // Network: asks the companion on ServerIP for the data folder, then ServerIP/ServerPort with
    // LoginNetName and PWD. Throws ConnectionFailure("连接到远程服务器失败。" + reason) when the
    // companion does not answer.
    RegistryTarget networkRegistry() const;
    // Cloud: host and password from UKEY, server port 9291, user SYSDBA. A key that is missing, not
    // Base64 or has fewer than five items throws ConnectionFailure before anything is contacted.
    RegistryTarget cloudRegistry() const;

    // The account set CurDBName of the session. Standalone: a missing file throws
    // ConnectionFailure("账套文件不存在，不能启动应用程序！"). Network and cloud: on the server in
    // session.ServerDir (no companion request: the registry step already asked).
    fb::ConnectParams localAccountSet() const;
    fb::ConnectParams networkAccountSet() const;
    fb::ConnectParams cloudAccountSet() const;

    // Opens `params` on `con`; a database error becomes ConnectionFailure(prefix + its text).
    static void open(fb::Connection& con, const fb::ConnectParams& params, const QString& failurePrefix);

    // The failure prefixes.
    static QString localRegistryFailure() { return QStringLiteral("连接到账套管理文件失败。"); }
    static QString localAccountSetFailure() { return QStringLiteral("连接到账套文件失败。"); }
    static QString remoteFailure() { return QStringLiteral("连接到远程服务器失败。"); }
    static QString missingAccountSetText() { return QStringLiteral("账套文件不存在，不能启动应用程序！"); }

    const ServerPorts& ports() const { return ports_; }

private:
    QString askServerDir(const QString& host) const;
    fb::ConnectParams networkParams(const QString& database) const;
    fb::ConnectParams cloudParams(const CloudKey& key, const QString& database) const;
    // The decoded key; ConnectionFailure when it is unusable.
    static CloudKey requireCloudKey(const QString& stored);

    const SessionState& session_;
    ServerPorts ports_;
};
