#pragma once

#include <QString>

#include "core/sys_options.h"

// The connection kinds of SysSet.ini [SysSet] DBType.
inline constexpr int kDBTypeStandalone = 326;  // account-set files in data/ beside the program
inline constexpr int kDBTypeNetwork = 929;     // a Firebird server named in SysSet.ini
inline constexpr int kDBTypeCloud = 912;       // a Firebird server named by the cloud key

// The process-wide state every page reads: how the database is reached, which account set is open,
// who is logged in, every option of SysSet.ini under the key's own name (the SysOptions fields:
// session.DefaultCK, session.iPageSize, ...) and the own-company fields of ZlCompany.
//
// The program uses the one instance(); tests build their own and hand it to Tdm and the registry.
struct SessionState : SysOptions {
    QString AppPath;    // the program's data folder (DataHome), always ending in "/"
    QString CurDBName;  // name of the open account set; its file is <name>.FDB
    QString ServerDir;  // the server's data folder, ending in a separator; empty when standalone
    QString CloudKey;   // the cloud key exactly as stored in [Servercfg] UKEY (cloud mode only)

    QString CurUserCode;
    QString CurUserName;      // written into every OPERMAN column and the operation log
    QString CurUserPassWord;  // the stored hash of the operator's password (empty: no password); the screen lock checks against it

    // From the first row of ZlCompany, each trimmed; empty when the table has no row.
    QString CompanyName;
    QString CompanyAddr;
    QString CompanyPhone;
    QString CompanyFax;
    QString CompanyMan;
    QString CompanyEmail;
    QString CompanyURL;
    QString CompanyNote;
    QString CompanyYB;  // postal code

    // The one state of the running program.
    static SessionState& instance();

    // Sets AppPath from a folder, trimmed, with "/" appended when missing.
    void setAppPath(const QString& folder);
    // Sets AppPath to the data folder of the running program (DataHome::ofThisProgram), laid out
    // for use. False, with AppPath unchanged and the reason in `error`, when that folder cannot be
    // made ready.
    bool setAppPathOfThisProgram(QString* error = nullptr);

    // The options part (DBType, FontSize, ... UKEY).
    SysOptions& options() { return *this; }
    const SysOptions& options() const { return *this; }
    // Replaces every option field by those of `loaded`.
    void setOptions(const SysOptions& loaded) { options() = loaded; }

    // Empties the company fields.
    void clearCompany();

    // Files and folders of the data folder.
    QString sysSetPath() const { return AppPath + QStringLiteral("SysSet.ini"); }
    QString dataDir() const { return AppPath + QStringLiteral("data/"); }
    QString gridLayoutDir() const { return AppPath + QStringLiteral("GridDB/"); }

    // True for 929 and 912, the kinds that reach a server.
    bool isServerKind() const { return DBType == kDBTypeNetwork || DBType == kDBTypeCloud; }
};

// Shorthand for SessionState::instance().
inline SessionState& Session() { return SessionState::instance(); }
