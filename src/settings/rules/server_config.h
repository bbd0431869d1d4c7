#pragma once

#include <QString>
#include <optional>

// The rules of the two server settings dialogs, without widgets: what they propose, what they
// check and what they write to SysSet.ini [Servercfg]. Changes take effect at the next start.
namespace server_config {

// The network server fields as the dialog edits them; pwd is the password itself.
struct NetSettings {
    QString serverIP;
    QString serverPort;
    QString loginNetName;
    QString pwd;
};

// Which field a failed check is about, so the dialog can focus it.
enum class NetField { None, ServerIP, ServerPort, LoginNetName };

struct NetCheck {
    NetField field = NetField::None;
    QString message;  // a warning ("系统警告"); empty when the settings can be saved
    bool ok() const { return field == NetField::None; }
};

// The message shown after either dialog has saved.
QString savedMessage();  // "服务器配置信息保存成功，请重新启动本软件。"

// What the network dialog shows: the stored values, or for a missing key its proposal
// (address "127.0.0.1", port "9296", user "sa", password "946"). A stored password that is not
// Base64 shows as the default password, which is also what a connection then uses.
NetSettings loadNet(const QString& iniPath);

// The checks of "保存" on the trimmed texts, in order: address, port, user name.
NetCheck checkNet(const NetSettings& settings);

// Writes ServerIP, ServerPort and LoginNetName trimmed and PWD as the Base64 of the trimmed
// password. Answers an error text for the operator, empty on success.
QString saveNet(const QString& iniPath, const NetSettings& settings);

// The stored cloud key exactly as in the file (empty when absent).
QString loadCloudKey(const QString& iniPath);
// The key as it is stored: every line break removed, then trimmed.
QString normalizeCloudKey(const QString& typed);
// The message when nothing usable was typed; empty when the key can be saved.
QString checkCloudKey(const QString& typed);  // "请输入密匙。"
// Writes UKEY as normalizeCloudKey(typed). Answers an error text, empty on success.
QString saveCloudKey(const QString& iniPath, const QString& typed);

// ---- the connection kind ([SysSet] DBType), set by "网络设置" and `ximo --network` ----

// The kind stored in the file: 326 (standalone) when the file, its [SysSet] or DBType is missing.
int loadConnectionKind(const QString& iniPath);
// Writes DBType (326, 929 or 912). Answers an error text for the operator, empty on success.
QString saveConnectionKind(const QString& iniPath, int dbType);
// What the operator is told once the kind is stored: the change applies at the next start.
QString connectionKindSavedMessage(int dbType);
// The kind's name as the choice shows it: "单机版", "网络版", "云端服务器".
QString connectionKindName(int dbType);

// A server named on the command line: "host", "host:port" or "[IPv6 address]:port".
struct ServerAddress {
    QString host;
    QString port;  // empty when not given
};
// nullopt (with the reason in *error) for an empty host, a host with blanks or slashes, or a port
// that is not a number from 1 to 65535.
std::optional<ServerAddress> parseServerAddress(const QString& text, QString* error);
// `ximo --network <server>[:port]`: DBType 929 and ServerIP; ServerPort too when given (else the
// stored port stays, and without one a connection uses 9291); LoginNetName and PWD (Base64) when
// given. A missing file is first created with the defaults of a first start. Answers an error text,
// empty on success.
QString saveNetworkSetup(const QString& iniPath, const QString& appPath, const ServerAddress& address,
                         const QString& user = QString(), const std::optional<QString>& password = std::nullopt);
// The line `ximo --network` prints on success.
QString networkSetupMessage(const ServerAddress& address);

// SysSet.ini holds server passwords: after every write it is readable by its owner only.
// Answers false when the mode could not be set.
bool restrictToOwner(const QString& iniPath);

}  // namespace server_config
