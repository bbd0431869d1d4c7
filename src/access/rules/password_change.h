#pragma once

#include <QString>

class Tdm;
struct SessionState;

// Changing the logged-in operator's own password. The old password is verified against the
// stored form the session keeps (CurUserPassWord); the new one is stored as a hash for the
// session's operator code, and CurUserPassWord follows so that the screen lock and a second
// change in the same run use the new password. An empty new password is accepted.
class PasswordChange {
public:
    enum class Outcome { Changed, OperatorEmpty, OldWrong, Mismatch, Failed };

    explicit PasswordChange(Tdm& dm);

    // The operator shown in the dialog: the trimmed CurUserName.
    QString currentOperator() const;

    Outcome save(const QString& shownOperator, const QString& oldPassword, const QString& newPassword,
                 const QString& newPassword2);

    static QString operatorEmptyText();  // 当前操作员不能为空。
    static QString oldWrongText();       // 旧密码不正确。
    static QString mismatchText();       // 两次输入的新密码不一致，请重新输入。
    static QString changedText();        // 已成功修改当前用户密码，请您记住新密码。
    static QString failedPrefix();       // 修改失败，错误信息：

private:
    Tdm& dm_;
    SessionState& session_;
};
