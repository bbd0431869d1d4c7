/*
 * Backs the dialog for changing the logged-in operator's recovery question. currentQuestion reads
 * the stored question for CurUserCode. save checks the shown operator, reads that operator's row,
 * and requires the password, old question and old answer to match before writing the new question
 * and hashed answer. The question is compared as plain trimmed text; the password and answer are
 * checked through PasswordHash::verify. Errors while reading or writing are shown after
 * failedPrefix and return Failed.
 */
#include "access/rules/question_change.h"

#include "access/rules/failure_text.h"
#include "core/password_hash.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"

QuestionChange::QuestionChange(Tdm& dm) : dm_(dm), session_(dm.session()) {}

QString QuestionChange::operatorEmptyText() {
    return QStringLiteral("当前的操作员为空，不能操作，请关闭该窗口或退出软件重新登陆再重试。");
}
QString QuestionChange::noMatchText() { return QStringLiteral("密码或密码提示问题错误，请重新输入。"); }
QString QuestionChange::changedText() { return QStringLiteral("新的密码提示问题修改成功，请您记住新的内容。"); }
QString QuestionChange::failedPrefix() { return QStringLiteral("修改失败，错误信息："); }

// Unlike PasswordChange::currentOperator, this is not trimmed; save trims it only to test for
// emptiness.
QString QuestionChange::currentOperator() const { return session_.CurUserName; }

QString QuestionChange::currentQuestion() {
    try {
        const DataSet rows = dm_.query(QStringLiteral("SELECT UserWenTi FROM ZlUserInfo WHERE USERCODE=:sCode"),
                                       {{QStringLiteral("sCode"), session_.CurUserCode.trimmed()}});
        return rows.isEmpty() ? QString() : rows.value(0, 0).toString().trimmed();
    } catch (const std::exception&) {
        return QString();
    }
}

QuestionChange::Outcome QuestionChange::save(const QString& shownOperator, const QString& password,
                                             const QString& oldQuestion, const QString& oldAnswer,
                                             const QString& newQuestion, const QString& newAnswer) {
    if (shownOperator.trimmed().isEmpty()) {
        ShowWarning(operatorEmptyText());
        return Outcome::OperatorEmpty;
    }
    // The row is chosen by the session's code; the shown operator text is only tested for
    // emptiness.
    const QString code = session_.CurUserCode.trimmed();
    try {
        const DataSet rows = dm_.query(
            QStringLiteral("SELECT USERPASSWORD, USERWENTI, USERDAAN FROM ZLUSERINFO WHERE USERCODE=:sCode"),
            {{QStringLiteral("sCode"), code}});
        // A missing row counts as NoMatch, the same as a wrong entry. The && chain stops at the
        // first failed test, so later hash checks run only when needed.
        const bool match = !rows.isEmpty() &&
                           PasswordHash::verify(rows.value(0, 0).toString().trimmed(), password.trimmed()) &&
                           rows.value(0, 1).toString().trimmed() == oldQuestion.trimmed() &&
                           PasswordHash::verify(rows.value(0, 2).toString().trimmed(), oldAnswer.trimmed());
        if (!match) {
            ShowWarning(noMatchText());
            return Outcome::NoMatch;
        }
        // The new question and answer are not tested for emptiness; an empty answer is hashed as
        // given.
        const QString storedAnswer = PasswordHash::make(newAnswer.trimmed());
        dm_.execute(QStringLiteral("UPDATE ZLUSERINFO SET USERWENTI=:sWenTi, USERDAAN=:sDaan WHERE USERCODE=:sCode"),
                    {{QStringLiteral("sWenTi"), newQuestion.trimmed()},
                     {QStringLiteral("sDaan"), storedAnswer},
                     {QStringLiteral("sCode"), code}});
    } catch (const std::exception& e) {
        ShowError(failedPrefix() + FailureText(e));
        return Outcome::Failed;
    }
    ShowInfo(changedText());
    return Outcome::Changed;
}
