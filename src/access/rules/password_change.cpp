/*
 * Saves the logged-in operator's own new password. It checks, in order, that the shown operator is
 * not empty, that the old password verifies against the session's CurUserPassWord, and that both
 * new entries agree; it then stores the hash and updates the session. Each refusal shows its own
 * warning and returns its own Outcome. Exceptions during storing become Failed, with the error
 * text after failedPrefix.
 */
#include "access/rules/password_change.h"

#include <stdexcept>

#include "access/rules/failure_text.h"
#include "access/rules/new_password_prompt.h"
#include "access/rules/operator_rules.h"
#include "access/rules/operator_secrets.h"
#include "core/password_hash.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"

PasswordChange::PasswordChange(Tdm& dm) : dm_(dm), session_(dm.session()) {}

QString PasswordChange::operatorEmptyText() { return QStringLiteral("当前操作员不能为空。"); }
QString PasswordChange::oldWrongText() { return QStringLiteral("旧密码不正确。"); }
QString PasswordChange::mismatchText() { return QStringLiteral("两次输入的新密码不一致，请重新输入。"); }
QString PasswordChange::changedText() { return QStringLiteral("已成功修改当前用户密码，请您记住新密码。"); }
QString PasswordChange::failedPrefix() { return QStringLiteral("修改失败，错误信息："); }

QString PasswordChange::currentOperator() const { return session_.CurUserName.trimmed(); }

PasswordChange::Outcome PasswordChange::save(const QString& shownOperator, const QString& oldPassword,
                                             const QString& newPassword, const QString& newPassword2) {
    if (shownOperator.trimmed().isEmpty()) {
        ShowWarning(operatorEmptyText());
        return Outcome::OperatorEmpty;
    }
    // Both sides are trimmed. The typed text is verified against the stored form the session
    // holds, so the session must always carry the form last written.
    if (!PasswordHash::verify(session_.CurUserPassWord.trimmed(), oldPassword.trimmed())) {
        ShowWarning(oldWrongText());
        return Outcome::OldWrong;
    }
    const QString fresh = newPassword.trimmed();
    if (fresh != newPassword2.trimmed()) {
        ShowWarning(mismatchText());
        return Outcome::Mismatch;
    }
    try {
        // The password boxes hold at most 20 characters; a longer one is refused as the column of
        // the plain password used to refuse it.
        if (fresh.size() > operator_rules::kMaxPasswordLength)
            throw std::length_error(NewPasswordPrompt::tooLongText().toStdString());
        // CurUserPassWord is replaced only after storePassword returns. On a throw, the session
        // keeps the old stored form, which matches the unchanged row.
        session_.CurUserPassWord = operator_secrets::storePassword(dm_, session_.CurUserCode.trimmed(), fresh);
    } catch (const std::exception& e) {
        ShowError(failedPrefix() + FailureText(e));
        return Outcome::Failed;
    }
    ShowInfo(changedText());
    return Outcome::Changed;
}
