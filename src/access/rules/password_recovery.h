#pragma once

#include <QString>

class Tdm;

// Recovering a forgotten password through the recovery question. The stored password cannot be
// shown (only its hash is kept): when operator name, question and answer match, the operator sets
// a new password instead. The operator's USESTATE is not consulted.
class PasswordRecovery {
public:
    // Which field a refusal concerns (the dialog focuses it).
    enum class Outcome { Recovered, NameEmpty, QuestionEmpty, AnswerEmpty, NoMatch, NotChanged, Failed };

    explicit PasswordRecovery(Tdm& dm) : dm_(dm) {}

    // The trimmed recovery question of the first operator with that name; empty when none.
    QString questionFor(const QString& name);

    // Checks name, question and answer (trimmed) and, on a match, asks for the new password and
    // stores it (a stored answer from before hashing becomes a hash too).
    Outcome submit(const QString& name, const QString& question, const QString& answer);

    static QString nameEmptyText();     // 请输入操作员。
    static QString questionEmptyText(); // 请输入密码提示问题。
    static QString answerEmptyText();   // 请输入密码提示答案。
    static QString noMatchText();       // 密码找回失败，请正确填入您的信息。
    static QString caption();           // 找回密码
    static QString recoveredText();     // 恭喜您！密码已找回成功，新密码已设置，请记住新密码。
    static QString notChangedText();    // 未设置新密码，原密码保持不变。
    static QString failedPrefix();      // 找回失败：

private:
    Tdm& dm_;
};
