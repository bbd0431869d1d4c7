#pragma once

#include <QDate>
#include <QString>

#include "data/connection_kinds.h"
#include "data/dataset.h"
#include "data/fb/connection.h"

struct SessionState;

// The built-in account-set password: every new registry row gets its hash, and the password prompts
// name it. [SysSet] DefaultDBPwd in SysSet.ini overrides it; this is the one place the value lives.
inline constexpr char kDefaultAccountSetPassword[] = "946";

// One row of MUTILDBTABLE.
struct AccountSetEntry {
    int id = 0;
    QString name;      // DBNAME; the file is <name>.FDB in the data folder
    QString
        password;  // DBPWD: the password's hash (text in rows from before hashing), protects deletion only
    QDate date;        // DBDATE
    QString note;      // DBNOTE
};

// The rules behind the account-set page TfrmSelectDB ("账套文件管理") and the new-account-set page
// TfrmAddDB: the registry connection of the session's kind, the list of account sets and the
// operations on it. Every message goes through the Prompter with its exact text; the pages only
// show the list and pass the selected row and the typed texts.
class AccountSetRegistry {
public:
    explicit AccountSetRegistry(SessionState& session, ServerPorts ports = {});
    ~AccountSetRegistry();
    AccountSetRegistry(const AccountSetRegistry&) = delete;
    AccountSetRegistry& operator=(const AccountSetRegistry&) = delete;

    // ---- opening (FormCreate steps 2 and 3) ----
    enum class OpenResult {
        Opened,
        Failed,                // warning shown; end the program
        FailedShowNetConfig,   // warning shown; show TfrmNetConfig modally, then end the program
        FailedShowYunConfig,   // warning shown; show TfrmYunConfig modally, then end the program
        UnknownKind,           // "没有该软件连接类型" shown; end the program
    };
    // Opens the registry of session.DBType; a failure shows the warning (系统警告) with its text.
    // The cloud kind stores the raw key as session.CloudKey first.
    OpenResult open();
    // The three ways, throwing ConnectionFailure with the text to show.
    void ConnToLocalFireBird();
    void ConnToNetFirebird();
    void ConnToYunFirebird();

    bool isOpen() const { return con_.isOpen(); }
    // New, delete and password change are offered only for standalone account sets.
    bool managementAllowed() const;
    // The server's data folder reported by the companion (empty when standalone).
    const QString& serverDir() const { return serverDir_; }

    // ---- the list ----
    // LoadMultiDB: reads the rows under the wait panel ("正在载入账套，请稍后......"); cloud: only the
    // rows of the key's customer. Failure: error "读取账套管理文件失败。" + text, list closed.
    bool LoadMultiDB();
    // The list as the grid shows it (ID, DBPWD, DBNAME, DBDATE, DBNOTE); empty and closed before
    // a successful load.
    const DataSet& list() const { return list_; }
    bool isListOpen() const { return listOpen_; }
    int rowCount() const { return list_.rowCount(); }
    AccountSetEntry entry(int row) const;

    // ---- entering (btnIn / double click) ----
    // True when the row is entered: session.CurDBName and ServerDir set, canLogin() true; the page
    // closes. Otherwise the message is shown and the page stays.
    bool enter(int row);
    bool canLogin() const { return canLogin_; }

    // ---- new account set (TfrmAddDB.btnYesClick) ----
    enum class CreateResult {
        NameMissing,   // warning shown; focus the name box, page stays
        NameRejected,  // warning shown (reserved or unusable name); select the name, page stays
        Exists,        // "该账套文件已存在，请重新输入。" shown; select the name, page stays
        Created,       // file copied, row added, "建立账套成功。" shown; page closes
        Failed,        // "建立账套失败。"[+ text] shown, nothing left behind; page closes
    };
    // Copies the template data/xmSale.FDB to data/<name>.FDB (never overwriting) and registers it.
    CreateResult createAccountSet(const QString& name, const QString& note);

    // ---- delete and password (btnDel, btnMod) ----
    // The whole dialogue: checks, question, password box, deletion of file and row. True when the
    // account set was deleted (the page reloads the list). A cancelled password box deletes nothing.
    bool deleteAccountSet(int row);
    // Three password boxes, then stores the new password. True when it was changed.
    bool changePassword(int row);

    // The account-set password of new rows and of the prompts.
    QString defaultPassword() const;

    // Whether a typed name can become the file <name>.FDB directly inside the data folder.
    enum class NameCheck { Ok, Empty, Reserved, Unusable };
    static NameCheck checkName(const QString& trimmedName);
    // The warning a new account set's name gets for each refusal (empty for Ok); the server's
    // administration (ximo-companion --new-account-set) says the same.
    static QString newNameWarning(NameCheck check);
    // The other texts of creating and deleting, shared with the server's administration.
    static QString existsText() { return QStringLiteral("该账套文件已存在，请重新输入。"); }
    static QString createdText() { return QStringLiteral("建立账套成功。"); }
    static QString createFailedText() { return QStringLiteral("建立账套失败。"); }
    static QString deleteQuestion(const QString& name) {
        return QStringLiteral("是否真的要删除当前选中的账套文件：[ ") + name + QStringLiteral(" ]");
    }
    static QString deletePasswordPrompt(const QString& defaultPassword) {
        return QStringLiteral("输入账套密码:(默认为 %1)").arg(defaultPassword);
    }
    static QString wrongPasswordText() { return QStringLiteral("您提供的账套密码不正确，不能删除。"); }
    static QString deleteMissingText() { return QStringLiteral("当前选中的账套文件不存在，删除失败。"); }
    static QString deleteReservedText() { return QStringLiteral("该名称为系统内置账套，不能删除。"); }
    static QString deleteInvalidText() { return QStringLiteral("账套名称无效，删除失败。"); }
    static QString deleteFailedText() { return QStringLiteral("删除账套失败。"); }

    // Hands the registry connection to the data module (Tdm::adoptRegistryConnection).
    fb::Connection releaseConnection();
    // Closes the registry connection (page closed without a choice).
    void close();

private:
    bool selectedName(int row, QString& name) const;
    QString accountSetFile(const QString& name) const;
    void addRow(const QString& name, const QString& note);
    void hashClearPasswords();

    SessionState& session_;
    ServerPorts ports_;
    fb::Connection con_;
    QString serverDir_;
    DataSet list_;
    bool listOpen_ = false;
    bool canLogin_ = false;
};
