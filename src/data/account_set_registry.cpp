/*
 * Manages the account-set registry. open() takes one of three connection routes, chosen by the
 * session kind. LoadMultiDB() then reads the registry table into list_, and when standalone it
 * also turns passwords stored as text into hashes. Entering, deleting and changing a password work
 * on that list by grid row. Creating, deleting and changing passwords are refused unless the
 * session is standalone; creating and deleting handle both the .FDB file in the data folder and
 * its MUTILDBTABLE row. Outcomes reach the operator through the prompt functions, and the methods
 * return only a flag or a result code to the page.
 */
#include "data/account_set_registry.h"

#include <QFile>
#include <QFileInfo>

#include "core/password_hash.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "core/sys_options.h"
#include "core/sysset_ini.h"
#include "data/companion_protocol.h"
#include "data/fb/error.h"

namespace {

const QString kPasswordCaption = QStringLiteral("账套密码");
// The template copied for each new account set, taken from the data folder.
const QString kTemplateFile = QStringLiteral("xmSale.FDB");

// The database's own text for its errors, the exception's text for any other.
QString errorText(const std::exception& e) {
    if (const auto* fbError = dynamic_cast<const fb::Error*>(&e)) return fbError->message();
    return QString::fromUtf8(e.what());
}

}  // namespace

AccountSetRegistry::AccountSetRegistry(SessionState& session, ServerPorts ports)
    : session_(session), ports_(std::move(ports)) {}

AccountSetRegistry::~AccountSetRegistry() { close(); }

// ---------------------------------------------------------------------------------------------
// opening

AccountSetRegistry::OpenResult AccountSetRegistry::open() {
    // Reset on every open, so only an enter() after this open can allow login.
    canLogin_ = false;
    // Set before each connect, so a thrown ConnectionFailure returns the result whose
    // configuration page fits that kind.
    OpenResult onFailure = OpenResult::Failed;
    try {
        switch (session_.DBType) {
        case kDBTypeStandalone: ConnToLocalFireBird(); break;
        case kDBTypeNetwork:
            onFailure = OpenResult::FailedShowNetConfig;
            ConnToNetFirebird();
            break;
        case kDBTypeCloud:
            onFailure = OpenResult::FailedShowYunConfig;
            ConnToYunFirebird();
            break;
        // An unknown kind returns at once, without any connection attempt.
        default: ShowWarning(QStringLiteral("没有该软件连接类型")); return OpenResult::UnknownKind;
        }
    } catch (const ConnectionFailure& failure) {
        ShowWarning(failure.text());
        return onFailure;
    }
    return OpenResult::Opened;
}

void AccountSetRegistry::ConnToLocalFireBird() {
    const auto target = ConnectionKinds(session_, ports_).localRegistry();
    // Standalone has no server folder; clearing it keeps a folder from an earlier network or cloud
    // open out of the session at enter().
    serverDir_.clear();
    ConnectionKinds::open(con_, target.params, ConnectionKinds::localRegistryFailure());
}

void AccountSetRegistry::ConnToNetFirebird() {
    const auto target = ConnectionKinds(session_, ports_).networkRegistry();
    serverDir_ = target.serverDir;
    ConnectionKinds::open(con_, target.params, ConnectionKinds::remoteFailure());
}

void AccountSetRegistry::ConnToYunFirebird() {
    // The raw key is kept first: it also names the customer whose rows the list shows.
    session_.CloudKey = SysOptions::load(session_.sysSetPath(), session_.AppPath).UKEY;
    const auto target = ConnectionKinds(session_, ports_).cloudRegistry();
    serverDir_ = target.serverDir;
    ConnectionKinds::open(con_, target.params, ConnectionKinds::remoteFailure());
}

bool AccountSetRegistry::managementAllowed() const { return session_.DBType == kDBTypeStandalone; }

fb::Connection AccountSetRegistry::releaseConnection() {
    // Moves the connection out and leaves a fresh, unopened one, so the later close() and the
    // destructor act on the fresh object, not the handed-over one.
    fb::Connection out = std::move(con_);
    con_ = fb::Connection();
    return out;
}

void AccountSetRegistry::close() { con_.close(); }

// ---------------------------------------------------------------------------------------------
// the list

bool AccountSetRegistry::LoadMultiDB() {
    // Stays null on success; the caught error text marks failure and is checked only after the
    // wait scope has ended.
    QString failure;
    {
        // The wait scope ends with this block, before passwords are rewritten or an error is
        // shown.
        WaitScope wait(QStringLiteral("下载数据"), QStringLiteral("正在载入账套，请稍后......"));
        try {
            if (session_.DBType == kDBTypeCloud) {
                // The join on ZlCustom keeps only rows whose customer's UKEY equals the key
                // ConnToYunFirebird() stored.
                list_ = con_.query(QStringLiteral("SELECT a.ID, a.DBPWD, a.DBName, a.DBDate , a.DBNote FROM MutilDBTable a, "
                                                  "ZlCustom b where a.UID=b.iID AND b.UKEY=:sKey ORDER BY a.ID"),
                                   {{QStringLiteral("sKey"), session_.CloudKey}});
            } else {
                list_ = con_.query(QStringLiteral("SELECT ID, DBPWD, DBNAME , DBDATE , DBNOTE  FROM MUTILDBTABLE ORDER BY ID"));
            }
            listOpen_ = true;
        } catch (const fb::Error& e) {
            failure = e.message();
        }
    }
    if (failure.isNull()) {
        hashClearPasswords();
        return true;
    }
    // On failure the list is emptied and closed, so enter() and the management calls refuse it.
    list_ = DataSet();
    listOpen_ = false;
    ShowError(QStringLiteral("读取账套管理文件失败。") + failure);
    return false;
}

// A standalone registry written before account-set passwords were hashed holds them as text: each such
// row is rewritten as the hash of its text, so the password stays what it was but can no longer be read
// from the file. A row that cannot be rewritten keeps working (verify() accepts the text). Registries on
// a server are left alone: the server's own tools read them.
void AccountSetRegistry::hashClearPasswords() {
    if (session_.DBType != kDBTypeStandalone) return;
    for (int row = 0; row < list_.rowCount(); ++row) {
        // Trimmed before the test, so a value of blanks only counts as no password and is left
        // alone.
        const QString stored = list_.value(row, QStringLiteral("DBPWD")).toString().trimmed();
        if (stored.isEmpty() || PasswordHash::isHash(stored)) continue;
        try {
            const QString hash = PasswordHash::make(stored);
            con_.execute(QStringLiteral("UPDATE MUTILDBTABLE SET DBPWD=:sHash WHERE ID=:iID"),
                         {{QStringLiteral("sHash"), hash},
                          {QStringLiteral("iID"), list_.value(row, QStringLiteral("ID"))}});
            // The in-memory row changes only after the UPDATE succeeded, so the list never shows a
            // hash the table lacks.
            list_.setValue(row, QStringLiteral("DBPWD"), hash);
        } catch (const std::exception&) {
            // left as text until the next load
        }
    }
}

AccountSetEntry AccountSetRegistry::entry(int row) const {
    AccountSetEntry e;
    // An out-of-range row gives a default entry with id 0 and an empty name, which selectedName()
    // treats as no selection.
    if (row < 0 || row >= list_.rowCount()) return e;
    e.id = list_.value(row, QStringLiteral("ID")).toInt();
    e.name = list_.value(row, QStringLiteral("DBNAME")).toString();
    e.password = list_.value(row, QStringLiteral("DBPWD")).toString();
    e.date = list_.value(row, QStringLiteral("DBDATE")).toDate();
    e.note = list_.value(row, QStringLiteral("DBNOTE")).toString();
    return e;
}

bool AccountSetRegistry::selectedName(int row, QString& name) const {
    name = entry(row).name.trimmed();
    return !name.isEmpty();
}

// Plain concatenation: the name "Shop1" yields dataDir() followed by "Shop1.FDB".
QString AccountSetRegistry::accountSetFile(const QString& name) const { return session_.dataDir() + name + QStringLiteral(".FDB"); }

// ---------------------------------------------------------------------------------------------
// entering

bool AccountSetRegistry::enter(int row) {
    if (!listOpen_ || list_.isEmpty()) {
        ShowError(QStringLiteral("当前没有账套信息，不能进入系统。"));
        return false;
    }
    QString name;
    if (!selectedName(row, name)) {
        ShowWarning(QStringLiteral("请选择一个账套。"));
        return false;
    }
    // The server folder captured when the registry was opened reaches the session only here,
    // trimmed.
    session_.ServerDir = serverDir_.trimmed();
    session_.CurDBName = name;
    canLogin_ = true;
    return true;
}

// ---------------------------------------------------------------------------------------------
// new account set

AccountSetRegistry::NameCheck AccountSetRegistry::checkName(const QString& trimmedName) {
    // Checks run in order: empty, reserved, then characters, so "xmsale" is Reserved although its
    // characters are plain.
    if (trimmedName.isEmpty()) return NameCheck::Empty;
    const QString upper = trimmedName.toUpper();
    // Compared upper-cased, so "MutilDB.fdb" is refused like "MUTILDB.FDB".
    for (const char* reserved : {"XMSALE", "XMSALE.FDB", "MUTILDB", "MUTILDB.FDB"})
        if (upper == QLatin1String(reserved)) return NameCheck::Reserved;
    if (!companion_protocol::isPlainAccountSetName(trimmedName)) return NameCheck::Unusable;
    // Refused on top of the protocol check; without slashes, backslashes or colons the name stays
    // a single file name in the data folder.
    static const QString invalid = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : trimmedName)
        if (invalid.contains(c)) return NameCheck::Unusable;
    return NameCheck::Ok;
}

QString AccountSetRegistry::defaultPassword() const {
    // Read from the ini on each call; a missing key gives kDefaultAccountSetPassword.
    return SysSetIni(session_.sysSetPath())
        .readString(QStringLiteral("SysSet"), QStringLiteral("DefaultDBPwd"), QString::fromLatin1(kDefaultAccountSetPassword));
}

void AccountSetRegistry::addRow(const QString& name, const QString& note) {
    // A new row stores today's date and the hash of the trimmed default password, never its text.
    con_.execute(QStringLiteral("INSERT INTO MUTILDBTABLE (DBNAME, DBDATE, DBPWD, DBNOTE) VALUES (:sName, "
                                ":dDate, :sPwd, :sNote)"),
                 {{QStringLiteral("sName"), name},
                  {QStringLiteral("dDate"), QDate::currentDate()},
                  {QStringLiteral("sPwd"), PasswordHash::make(defaultPassword().trimmed())},
                  {QStringLiteral("sNote"), note}});
}

QString AccountSetRegistry::newNameWarning(NameCheck check) {
    switch (check) {
    case NameCheck::Empty: return QStringLiteral("请输入账套名称，请使用数字或字母。");
    case NameCheck::Reserved: return QStringLiteral("该名称为系统内置账套，不能使用这个名称，请重新输入。");
    case NameCheck::Unusable: return QStringLiteral("账套名称不能含有 \\ / : * ? \" < > | 等字符，请使用数字或字母。");
    case NameCheck::Ok: break;
    }
    return QString();
}

AccountSetRegistry::CreateResult AccountSetRegistry::createAccountSet(const QString& name, const QString& note) {
    const QString n = name.trimmed();
    const NameCheck check = checkName(n);
    if (check != NameCheck::Ok) {
        ShowWarning(newNameWarning(check));
        // Empty maps to NameMissing so the page can focus the box; reserved and unusable names map
        // to NameRejected.
        return check == NameCheck::Empty ? CreateResult::NameMissing : CreateResult::NameRejected;
    }
    const QString target = accountSetFile(n);
    // A dangling symbolic link answers false to exists(), so isSymLink() is tested too; either
    // case keeps the name.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        ShowWarning(existsText());
        return CreateResult::Exists;
    }
    // QFile::copy returns false when the target already exists, so a file appearing after the
    // check fails the copy instead of being replaced.
    if (!managementAllowed() || !QFile::copy(session_.dataDir() + kTemplateFile, target)) {
        ShowError(createFailedText());
        return CreateResult::Failed;
    }
    // The template may be read-only; the new account set must be writable.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    try {
        addRow(n, note.trimmed());
    } catch (const std::exception& e) {
        // Without its row the copy would only block the name: take it away again.
        QFile::remove(target);
        ShowError(createFailedText() + errorText(e));
        return CreateResult::Failed;
    }
    ShowInfo(createdText());
    return CreateResult::Created;
}

// ---------------------------------------------------------------------------------------------
// delete and password

bool AccountSetRegistry::deleteAccountSet(int row) {
    // Outside standalone this returns false without any message.
    if (!managementAllowed()) return false;
    if (!listOpen_ || list_.isEmpty()) {
        ShowWarning(QStringLiteral("当前没有账套信息。"));
        return false;
    }
    QString name;
    if (!selectedName(row, name)) {
        ShowWarning(QStringLiteral("请在列表中选择一个账套后点删除账套。"));
        return false;
    }
    // Only a plain account set of the data folder is ever deleted: never the template, the
    // registry or a file a crafted name points to.
    switch (checkName(name)) {
    case NameCheck::Reserved: ShowWarning(deleteReservedText()); return false;
    case NameCheck::Empty:
    case NameCheck::Unusable: ShowError(deleteInvalidText()); return false;
    case NameCheck::Ok: break;
    }
    const QString file = accountSetFile(name);
    // isFile() is false for a folder or a missing file, so neither is ever removed.
    if (!QFileInfo(file).isFile()) {
        ShowError(deleteMissingText());
        return false;
    }
    // Question first, then password: a No or a cancelled box leaves both file and row untouched.
    if (!AskYesNo(deleteQuestion(name))) return false;
    QString typed;
    if (!prompter().inputPassword(kPasswordCaption, deletePasswordPrompt(defaultPassword()), typed)) return false;
    const AccountSetEntry e = entry(row);
    // Both sides are trimmed; verify() accepts the stored hash or, for rows not yet hashed, the
    // stored text.
    if (!PasswordHash::verify(e.password.trimmed(), typed.trimmed())) {
        ShowWarning(wrongPasswordText());
        return false;
    }
    try {
        // The file goes first: when it cannot be removed the row stays and the set remains listed.
        if (!QFile::remove(file)) {
            ShowError(deleteFailedText());
            return false;
        }
        con_.execute(QStringLiteral("DELETE FROM MUTILDBTABLE WHERE ID=:iID"), {{QStringLiteral("iID"), e.id}});
    } catch (const fb::Error& err) {
        ShowError(QStringLiteral("删除账套发生错误:") + err.message());
        return false;
    }
    return true;
}

bool AccountSetRegistry::changePassword(int row) {
    if (!managementAllowed()) return false;
    if (!listOpen_ || list_.isEmpty()) {
        ShowWarning(QStringLiteral("当前没有账套信息。"));
        return false;
    }
    QString name;
    if (!selectedName(row, name)) {
        ShowWarning(QStringLiteral("请选择一个账套。"));
        return false;
    }
    // The same name and file checks as deletion, reported with one message.
    if (checkName(name) != NameCheck::Ok || !QFileInfo(accountSetFile(name)).isFile()) {
        ShowError(QStringLiteral("当前选中的账套文件不存在。"));
        return false;
    }
    QString oldPassword, newPassword, repeated;
    // The boxes come in order, and the first cancel ends the change without a message.
    if (!prompter().inputPassword(kPasswordCaption, QStringLiteral("请输入旧密码：(默认为 %1)").arg(defaultPassword()),
                                  oldPassword) ||
        !prompter().inputPassword(kPasswordCaption, QStringLiteral("请输入新密码："), newPassword) ||
        !prompter().inputPassword(kPasswordCaption, QStringLiteral("请再次输入新密码："), repeated))
        return false;
    // The repeat is compared before the old password is verified, both trimmed, so "abc " and
    // "abc" match.
    if (newPassword.trimmed() != repeated.trimmed()) {
        ShowWarning(QStringLiteral("两次输入的新密码不一样，请重新输入。"));
        return false;
    }
    const AccountSetEntry e = entry(row);
    if (!PasswordHash::verify(e.password.trimmed(), oldPassword.trimmed())) {
        ShowWarning(QStringLiteral("输入的账套旧密码不正确，请重试。"));
        return false;
    }
    QString stored;
    try {
        // Hashing sits inside the try as well, so a std::exception from make() is reported like a
        // failed UPDATE.
        stored = PasswordHash::make(newPassword.trimmed());
        con_.execute(QStringLiteral("UPDATE MUTILDBTABLE SET DBPWD=:sPwd WHERE ID=:iID"),
                     {{QStringLiteral("sPwd"), stored}, {QStringLiteral("iID"), e.id}});
    } catch (const std::exception& err) {
        ShowError(QStringLiteral("修改失败：") + errorText(err));
        return false;
    }
    // Updated after the write, so a later delete on the same list checks the new password.
    list_.setValue(row, QStringLiteral("DBPWD"), stored);
    ShowInfo(QStringLiteral("该账套的新密码修改成功，请记住新密码。"));
    return true;
}
