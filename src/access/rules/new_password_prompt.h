#pragma once

#include <QString>
#include <utility>

// Asks for a new password in two password boxes (typed, then typed again) until both agree and
// the password is acceptable, or the operator cancels. Used where no dialog of its own exists:
// after a login with an empty password and at the end of a password recovery.
//
// A password is acceptable when it is not empty, has at most 20 characters and uses only the
// characters of the operator input page. Each refusal is a warning and the boxes come again.
class NewPasswordPrompt {
public:
    explicit NewPasswordPrompt(QString caption) : caption_(std::move(caption)) {}

    // The trimmed new password; false when the operator cancelled either box.
    bool ask(QString& password) const;

    static QString firstLabel();   // 请输入新密码：
    static QString secondLabel();  // 请再次输入新密码：
    static QString emptyText();    // 新密码不能为空。
    static QString tooLongText();  // 密码不能超过20个字符。
    static QString mismatchText(); // 两次输入的新密码不一致，请重新输入。

private:
    QString caption_;
};
