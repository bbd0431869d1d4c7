/*
 * Works out which registry and which account-set database to open for each connection kind, and
 * with which credentials. Every failure on the way becomes a ConnectionFailure whose text starts
 * with the operator prefix. For the network and cloud kinds, the companion service is first asked
 * for the server's data folder. Then a Firebird address of the form "host/port:path" is built, and
 * the cloud kind takes its host and password from the decoded UKEY. The settings file is read
 * again on each call rather than cached, and account-set names must pass the shared protocol rule
 * before they become file paths.
 */
#include "data/connection_kinds.h"

#include <QFileInfo>

#include "core/session_state.h"
#include "core/sys_options.h"
#include "data/companion_client.h"
#include "data/companion_protocol.h"
#include "data/fb/connection.h"
#include "data/fb/error.h"

namespace {

// The two spellings are kept exactly as they stand; each is joined to its own folder: the
// session's data folder here, the companion-reported folder for the server one.
const QString kRegistryFile = QStringLiteral("MUTILDB.FDB");        // standalone, in data/
const QString kServerRegistryFile = QStringLiteral("Mutildb.FDB");  // in the server's data folder

QString serverAddress(const QString& host, const QString& port) { return host.trimmed() + QLatin1Char('/') + port.trimmed(); }

}  // namespace

ConnectionFailure::ConnectionFailure(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

// The text is trimmed, read as Latin-1 and decoded as strict Base64, so any invalid character
// gives nullopt instead of partial bytes. An empty host is not checked here; requireCloudKey
// rejects it.
std::optional<CloudKey> CloudKey::decode(const QString& stored) {
    const QByteArray raw = stored.trimmed().toLatin1();
    if (raw.isEmpty()) return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(raw, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    CloudKey key;
    key.items = splitItems(QString::fromUtf8(*decoded));
    if (key.items.size() < 5) return std::nullopt;
    return key;
}

// A single pass: white space between items is skipped, a quoted item runs to its closing quote and
// any other item runs to the next white space. For example, a "b ""c""" d gives a, b "c" and d,
// and "x"y gives x and y.
QStringList CloudKey::splitItems(const QString& text) {
    QStringList items;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        while (i < n && text.at(i).isSpace()) ++i;
        if (i >= n) break;
        QString item;
        if (text.at(i) == QLatin1Char('"')) {
            // A quoted item runs to the closing quote; a doubled quote inside stands for one.
            ++i;
            while (i < n) {
                if (text.at(i) == QLatin1Char('"')) {
                    // A doubled quote adds one quote and stays inside the item; a lone quote is
                    // consumed and ends the item. An unclosed quote runs to the end of the text.
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            while (i < n && !text.at(i).isSpace()) item += text.at(i++);
        }
        items << item;
    }
    return items;
}

ConnectionKinds::ConnectionKinds(const SessionState& session, ServerPorts ports)
    : session_(session), ports_(std::move(ports)) {}

// No password is set and serverDir stays empty, which marks the standalone kind.
ConnectionKinds::RegistryTarget ConnectionKinds::localRegistry() const {
    RegistryTarget target;
    target.params.database = session_.dataDir() + kRegistryFile;
    target.params.user = QStringLiteral("SYSDBA");
    return target;
}

// The folder is joined directly to file names without an added separator. So a reply that is ok
// but blank is also a failure, and the companion's own error text follows the remote prefix.
QString ConnectionKinds::askServerDir(const QString& host) const {
    const CompanionReply reply = CompanionClient::requestDir(host.trimmed(), ports_.companion, ports_.companionTimeoutMs);
    if (!reply.ok) throw ConnectionFailure(remoteFailure() + reply.error);
    const QString dir = reply.text.trimmed();
    if (dir.isEmpty()) throw ConnectionFailure(remoteFailure() + QStringLiteral("服务器没有给出数据目录。"));
    return dir;
}

// The login and password are trimmed; the port comes from the settings file, unlike the cloud
// kind.
fb::ConnectParams ConnectionKinds::networkParams(const QString& database) const {
    const SysOptions o = SysOptions::load(session_.sysSetPath(), session_.AppPath);
    fb::ConnectParams p;
    p.user = o.LoginNetName.trimmed();
    p.password = o.PWD.trimmed();
    p.database = serverAddress(o.ServerIP, o.ServerPort) + QLatin1Char(':') + database;
    return p;
}

// The port is the fixed ports_.cloudDatabase, never a value from the settings file.
fb::ConnectParams ConnectionKinds::cloudParams(const CloudKey& key, const QString& database) const {
    fb::ConnectParams p;
    p.user = QStringLiteral("SYSDBA");
    p.password = key.password();
    p.database = serverAddress(key.host(), ports_.cloudDatabase) + QLatin1Char(':') + database;
    return p;
}

// The folder the companion reports is returned in serverDir as well as being used for the registry
// path.
ConnectionKinds::RegistryTarget ConnectionKinds::networkRegistry() const {
    const SysOptions o = SysOptions::load(session_.sysSetPath(), session_.AppPath);
    RegistryTarget target;
    target.serverDir = askServerDir(o.ServerIP);
    target.params = networkParams(target.serverDir + kServerRegistryFile);
    return target;
}

// A key that fails to decode, or whose fourth item is blank, fails before any host is contacted.
CloudKey ConnectionKinds::requireCloudKey(const QString& stored) {
    const auto key = CloudKey::decode(stored);
    if (!key || key->host().isEmpty())
        throw ConnectionFailure(remoteFailure() + QStringLiteral("云端密钥无效，请在云端服务器配置中重新设置。"));
    return *key;
}

// The raw stored key is returned unchanged next to the parameters built from it.
ConnectionKinds::RegistryTarget ConnectionKinds::cloudRegistry() const {
    RegistryTarget target;
    target.cloudKey = SysOptions::load(session_.sysSetPath(), session_.AppPath).UKEY;
    const CloudKey key = requireCloudKey(target.cloudKey);
    target.serverDir = askServerDir(key.host());
    target.params = cloudParams(key, target.serverDir + kServerRegistryFile);
    return target;
}

// The name rule is checked before the file test. A name such as "../x" or "a/b" is reported with
// the same missing-file text as an absent file.
fb::ConnectParams ConnectionKinds::localAccountSet() const {
    const QString name = session_.CurDBName.trimmed();
    const QString file = session_.dataDir() + name + QStringLiteral(".FDB");
    // A name that is no plain file name cannot name an account set of the data folder.
    if (!companion_protocol::isPlainAccountSetName(name) || !QFileInfo(file).isFile())
        throw ConnectionFailure(missingAccountSetText());
    fb::ConnectParams p;
    p.database = file;
    p.user = QStringLiteral("SYSDBA");
    return p;
}

namespace {

// No file test is possible here because the file lives on the server. An invalid name is reported
// together with the name itself.
QString serverAccountSet(const SessionState& session) {
    const QString name = session.CurDBName.trimmed();
    if (!companion_protocol::isPlainAccountSetName(name))
        throw ConnectionFailure(ConnectionKinds::remoteFailure() + QStringLiteral("账套名称无效：") + name);
    return session.ServerDir.trimmed() + name + QStringLiteral(".FDB");
}

}  // namespace

fb::ConnectParams ConnectionKinds::networkAccountSet() const { return networkParams(serverAccountSet(session_)); }

fb::ConnectParams ConnectionKinds::cloudAccountSet() const {
    return cloudParams(requireCloudKey(session_.CloudKey), serverAccountSet(session_));
}

// Only fb::Error is turned into ConnectionFailure; any other exception passes through unchanged.
void ConnectionKinds::open(fb::Connection& con, const fb::ConnectParams& params, const QString& failurePrefix) {
    try {
        con.open(params);
    } catch (const fb::Error& e) {
        throw ConnectionFailure(failurePrefix + e.message());
    }
}
