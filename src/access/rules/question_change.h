#pragma once

#include <QString>

class Tdm;
struct SessionState;

// Changing the logged-in operator's recovery question and answer. Password, old question and old
// answer must match the operator's row (password and answer through their hashes); the new answer
// is stored as a hash.
class QuestionChange {
public:
    enum class Outcome { Changed, OperatorEmpty, NoMatch, Failed };

    explicit QuestionChange(Tdm& dm);

    // The operator shown in the dialog (CurUserName).
    QString currentOperator() const;
    // The trimmed stored question of the session's operator; empty when none or on an error.
    QString currentQuestion();

    Outcome save(const QString& shownOperator, const QString& password, const QString& oldQuestion,
                 const QString& oldAnswer, const QString& newQuestion, const QString& newAnswer);

    static QString operatorEmptyText();  // 当前的操作员为空，不能操作，请关闭该窗口或退出软件重新登陆再重试。
    static QString noMatchText();        // 密码或密码提示问题错误，请重新输入。
    static QString changedText();        // 新的密码提示问题修改成功，请您记住新的内容。
    static QString failedPrefix();       // 修改失败，错误信息：

private:
    Tdm& dm_;
    SessionState& session_;
};
