/*
 * Handles the forgotten-password dialog. questionFor shows the question for a name. submit checks
 * the three trimmed fields, finds a row whose name and question match and whose stored answer
 * verifies, asks for a new password and writes it. The password and answer are written together in
 * one transaction; the column is widened before that transaction, outside it. Refusals warn and
 * return their Outcome, and exceptions inside the try become Failed with the error text.
 */
#include "access/rules/password_recovery.h"

#include "access/rules/failure_text.h"
#include "access/rules/new_password_prompt.h"
#include "access/rules/operator_secrets.h"
#include "core/password_hash.h"
#include "core/prompter.h"
#include "data/data_module.h"
#include "data/fb/transaction.h"

QString PasswordRecovery::nameEmptyText() { return QStringLiteral("请输入操作员。"); }
QString PasswordRecovery::questionEmptyText() { return QStringLiteral("请输入密码提示问题。"); }
QString PasswordRecovery::answerEmptyText() { return QStringLiteral("请输入密码提示答案。"); }
QString PasswordRecovery::noMatchText() { return QStringLiteral("密码找回失败，请正确填入您的信息。"); }
QString PasswordRecovery::caption() { return QStringLiteral("找回密码"); }
QString PasswordRecovery::recoveredText() {
    return QStringLiteral("恭喜您！密码已找回成功，新密码已设置，请记住新密码。");
}
QString PasswordRecovery::notChangedText() { return QStringLiteral("未设置新密码，原密码保持不变。"); }
QString PasswordRecovery::failedPrefix() { return QStringLiteral("找回失败："); }

QString PasswordRecovery::questionFor(const QString& name) {
    const QString user = name.trimmed();
    // An empty name returns without querying. Query errors are not caught here and pass to the
    // caller.
    if (user.isEmpty()) return QString();
    const DataSet rows = dm_.query(QStringLiteral("SELECT UserWenTi FROM ZlUserInfo WHERE UserName=:sCode"),
                                   {{QStringLiteral("sCode"), user}});
    // When several operators share the name, only the first row's question is shown.
    return rows.isEmpty() ? QString() : rows.value(0, 0).toString().trimmed();
}

PasswordRecovery::Outcome PasswordRecovery::submit(const QString& name, const QString& question,
                                                   const QString& answer) {
    const QString user = name.trimmed();
    const QString wenTi = question.trimmed();
    const QString daan = answer.trimmed();
    if (user.isEmpty()) {
        ShowWarning(nameEmptyText());
        return Outcome::NameEmpty;
    }
    if (wenTi.isEmpty()) {
        ShowWarning(questionEmptyText());
        return Outcome::QuestionEmpty;
    }
    if (daan.isEmpty()) {
        ShowWarning(answerEmptyText());
        return Outcome::AnswerEmpty;
    }
    try {
        const DataSet rows = dm_.query(
            QStringLiteral("SELECT USERCODE, USERDAAN FROM ZLUSERINFO WHERE USERNAME=:sCode AND USERWENTI=:sWenTi"),
            {{QStringLiteral("sCode"), user}, {QStringLiteral("sWenTi"), wenTi}});
        int match = -1;
        // Several rows can match name and question, so each stored answer is verified in turn. The
        // first one that verifies is taken, and the match < 0 condition ends the loop.
        for (int r = 0; r < rows.rowCount() && match < 0; ++r)
            if (PasswordHash::verify(rows.value(r, 1).toString().trimmed(), daan)) match = r;
        if (match < 0) {
            ShowWarning(noMatchText());
            return Outcome::NoMatch;
        }
        QString password;
        // The prompt runs only after the answer has verified. Cancelling it writes nothing and is
        // reported as information, not as a failure.
        if (!NewPasswordPrompt(caption()).ask(password)) {
            ShowInfo(notChangedText());
            return Outcome::NotChanged;
        }
        const QString code = rows.value(match, 0).toString().trimmed();
        const QString storedAnswer = rows.value(match, 1).toString().trimmed();
        // An answer whose stored form needs rehashing is rehashed from the typed answer, which has
        // just verified against it. Any other stored answer is written back unchanged.
        const QString newAnswer = PasswordHash::needsRehash(storedAnswer) ? PasswordHash::make(daan) : storedAnswer;
        const QString newPassword = PasswordHash::make(password);
        // The widening runs before inTransaction because writeStoredPassword needs the wide column
        // inside the transaction.
        operator_secrets::ensurePasswordColumn(dm_);
        dm_.inTransaction([&](fb::Transaction& tx) {
            // writeStoredPassword throws when the code's row is gone, so the answer update below
            // does not run.
            operator_secrets::writeStoredPassword(tx, code, newPassword);
            tx.execute(QStringLiteral("UPDATE ZLUSERINFO SET USERDAAN=:sDaan WHERE USERCODE=:sCode"),
                       {{QStringLiteral("sDaan"), newAnswer}, {QStringLiteral("sCode"), code}});
        });
    } catch (const std::exception& e) {
        ShowError(failedPrefix() + FailureText(e));
        return Outcome::Failed;
    }
    ShowInfo(recoveredText());
    return Outcome::Recovered;
}
