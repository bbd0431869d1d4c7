#pragma once

#include <QString>
#include <QStringList>

class Tdm;
struct SessionState;

// The rules of the login page: which operators are offered, which one is preset, and the check
// of name and password. On success the session holds the operator's code and name, and in
// CurUserPassWord the operator's stored password form (a hash, or empty for an empty password),
// never the typed text: the screen lock and the password change verify against it.
class LoginService {
public:
    enum class Result {
        LoggedIn,
        NameEmpty,  // "操作员名称不能为空。" was shown
        Refused,    // "操作员或密码不正确。" and the wait before the next try were shown
        TooSoon,    // the wait after a failed try is not over: said so, the password was not checked
        Failed,     // a database error was shown
    };

    explicit LoginService(Tdm& dm);

    // Names of the operators in use, trimmed, in the order the database returns them.
    QStringList operatorNames();
    // The name to preset: the trimmed LastLoginUser when an operator in use has that name; else
    // the name of the operator in use whose code is that text (without regard to case), so that
    // the default "admin" presets the built-in operator; else empty.
    QString presetName(const QString& lastLoginUser);

    // Checks the trimmed name and password under the wait panel. A stored password from before
    // hashing is replaced by its hash on the way. Writes the name to LastLoginUser on success.
    // Every failed try makes the next one for that name wait longer (the data module's
    // LoginThrottle); a try before the wait is over is refused unchecked.
    Result login(const QString& name, const QString& password);

    // After a login with an empty password: asks whether to set one now and, when the operator
    // agrees, takes it in two password boxes and stores it. True when a password was set. An
    // operator may tick "不再提示" (kept per account set and operator in SysSet.ini, section
    // [EmptyPasswordTip]) and is then not asked again; the built-in operator admin is asked at
    // every login until he has a password.
    bool offerPasswordSetup();

    static QString nameEmptyText();   // 操作员名称不能为空。
    static QString refusedText();     // 操作员或密码不正确。
    static QString waitText(int seconds);     // 为了安全，N 秒后才能再次登陆。
    static QString tooSoonText(int seconds);  // 登陆失败次数过多，请 N 秒后再登陆。
    static QString failedPrefix();    // 登陆失败，错误信息：
    static QString setupQuestion();   // 您的登陆密码为空 ... 现在设置吗？
    static QString setupCaption();    // 设置登陆密码
    static QString setupDoneText();   // 已成功设置登陆密码，请您记住新密码。
    static QString setupFailedPrefix(); // 设置密码失败，错误信息：

private:
    Tdm& dm_;
    SessionState& session_;
};
