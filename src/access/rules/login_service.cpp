/*
 * Carries the login rules against the ZLUSERINFO table and the session held by the data module.
 * operatorNames and presetName read the operators in use. login checks the throttle, reads the
 * rows for the name, verifies the typed password against each stored form, upgrades an outdated
 * one and fills the session. offerPasswordSetup runs after a login with an empty password and
 * stores the new password through operator_secrets. The throttle comes from the data module, so
 * waits per name outlive any one LoginService object.
 */
#include "access/rules/login_service.h"

#include "access/rules/failure_text.h"
#include "access/rules/new_password_prompt.h"
#include "access/rules/operator_rules.h"
#include "access/rules/operator_secrets.h"
#include "core/password_hash.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "core/sysset_ini.h"
#include "data/data_module.h"

LoginService::LoginService(Tdm& dm) : dm_(dm), session_(dm.session()) {}

QString LoginService::nameEmptyText() { return QStringLiteral("操作员名称不能为空。"); }
QString LoginService::refusedText() { return QStringLiteral("操作员或密码不正确。"); }
QString LoginService::waitText(int seconds) {
    return QStringLiteral("为了安全，%1 秒后才能再次登陆。").arg(seconds);
}
QString LoginService::tooSoonText(int seconds) {
    return QStringLiteral("登陆失败次数过多，请 %1 秒后再登陆。").arg(seconds);
}
QString LoginService::failedPrefix() { return QStringLiteral("登陆失败，错误信息："); }
QString LoginService::setupQuestion() {
    return QStringLiteral("您的登陆密码为空，任何人都可以用您的名称登陆本系统。\n为了数据安全，建议您现在设置登陆密码。现在设置吗？");
}
QString LoginService::setupCaption() { return QStringLiteral("设置登陆密码"); }
QString LoginService::setupDoneText() { return QStringLiteral("已成功设置登陆密码，请您记住新密码。"); }
QString LoginService::setupFailedPrefix() { return QStringLiteral("设置密码失败，错误信息："); }

QStringList LoginService::operatorNames() {
    const DataSet rows = dm_.query(QStringLiteral("SELECT UserName FROM ZlUserInfo where UseState=1"));
    QStringList names;
    for (int r = 0; r < rows.rowCount(); ++r) names << rows.value(r, 0).toString().trimmed();
    return names;
}

QString LoginService::presetName(const QString& lastLoginUser) {
    const QString last = lastLoginUser.trimmed();
    if (last.isEmpty()) return QString();
    const DataSet rows = dm_.query(QStringLiteral("SELECT USERCODE, USERNAME FROM ZLUSERINFO WHERE USESTATE=1"));
    // Two passes: an exact name match wins over a code match. Example: with last text "admin", no
    // operator named "admin" and an operator with code ADMIN named Boss, the second pass presets
    // Boss.
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.value(r, 1).toString().trimmed() == last) return last;
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.value(r, 0).toString().trimmed().compare(last, Qt::CaseInsensitive) == 0)
            return rows.value(r, 1).toString().trimmed();
    return QString();
}

LoginService::Result LoginService::login(const QString& name, const QString& password) {
    const QString user = name.trimmed();
    // The typed password is trimmed, so leading or trailing spaces never count, as where new
    // passwords are trimmed before storing.
    const QString typed = password.trimmed();
    if (user.isEmpty()) {
        ShowInfo(nameEmptyText());
        return Result::NameEmpty;
    }
    LoginThrottle& throttle = dm_.loginThrottle();
    // A non-zero wait refuses before any database work, so the password is not checked at all.
    if (const int wait = throttle.secondsToWait(user)) {
        ShowInfo(tooSoonText(wait));
        return Result::TooSoon;
    }
    try {
        WaitScope wait{QString(), QString()};
        const DataSet rows = dm_.query(
            QStringLiteral("SELECT USERCODE, USERPASSWORD FROM ZLUSERINFO WHERE USERNAME=:sName AND USESTATE=1"),
            {{QStringLiteral("sName"), user}});
        // Several operators in use may share a name; the first whose stored form verifies logs in,
        // and its code becomes the session's.
        for (int r = 0; r < rows.rowCount(); ++r) {
            QString stored = rows.value(r, 1).toString().trimmed();
            if (!PasswordHash::verify(stored, typed)) continue;
            const QString code = rows.value(r, 0).toString().trimmed();
            // Text stored before hashing (or a weaker hash) gives way to a hash now.
            if (PasswordHash::needsRehash(stored)) stored = operator_secrets::storePassword(dm_, code, typed);
            session_.CurUserName = user;
            session_.CurUserCode = code;
            // The session keeps the stored form, which is the new hash after a rehash, never the
            // typed text.
            session_.CurUserPassWord = stored;
            session_.LastLoginUser = user;
            // Only the LastLoginUser key is written to the SysSet file.
            session_.saveKey(session_.sysSetPath(), QStringLiteral("LastLoginUser"));
            throttle.noteSuccess(user);
            return Result::LoggedIn;
        }
    } catch (const std::exception& e) {
        ShowError(failedPrefix() + FailureText(e));
        return Result::Failed;
    }
    // Reached when no row verifies, an unknown name included; noteFailure returns the wait the
    // next try must observe, and the message shows it.
    ShowInfo(refusedText() + QLatin1Char('\n') + waitText(throttle.noteFailure(user)));
    return Result::Refused;
}

namespace {

const QString kTipSection = QStringLiteral("EmptyPasswordTip");

// One key per account set and operator: an operator code is unique within its account set only.
QString tipKey(const SessionState& s) {
    return s.CurDBName.trimmed() + QLatin1Char('/') + s.CurUserCode.trimmed();
}

}  // namespace

bool LoginService::offerPasswordSetup() {
    const bool builtIn = operator_rules::isBuiltInCode(session_.CurUserCode);
    bool silenced = false;
    bool agreed = false;
    // For the built-in operator the stored opt-out is not read and the plain yes/no box has no
    // tick, so silenced stays false.
    if (builtIn) {
        agreed = AskYesNo(setupQuestion());
    } else {
        if (SysSetIni(session_.sysSetPath()).readBool(kTipSection, tipKey(session_), false)) return false;
        agreed = prompter().askYesNoOptOut(setupQuestion(), silenced);
    }
    // A failed write only means the question comes again next time.
    if (silenced)
        SysSetIni::writeValue(session_.sysSetPath(), kTipSection, tipKey(session_), QStringLiteral("1"));
    if (!agreed) return false;
    QString password;
    // Cancelling either password box ends the offer with nothing stored.
    if (!NewPasswordPrompt(setupCaption()).ask(password)) return false;
    try {
        // The session takes the stored form returned by storePassword, so the screen lock checks
        // against the new password at once.
        session_.CurUserPassWord = operator_secrets::storePassword(dm_, session_.CurUserCode, password);
    } catch (const std::exception& e) {
        ShowError(setupFailedPrefix() + FailureText(e));
        return false;
    }
    ShowInfo(setupDoneText());
    return true;
}
