#pragma once

#include <QString>

class Tdm;
struct SessionState;

// What the operator input page holds.
struct OperatorInput {
    QString code;       // FCode: the operator code (the employee's code in add mode)
    QString name;       // the operator name (the employee's name)
    QString password1;  // empty in edit mode: the stored password is never shown
    QString password2;
    QString state;      // 使用 / 停用
    QString question;
    QString answer;
    QString note;
};

// The rules of the operator input page TfrmEditUser: its two modes, the checks of "保存(&S)" and
// the saving of a new or changed operator. Passwords and answers are stored as hashes. Only the
// built-in operator adds operators and changes other operators.
class OperatorEditor {
public:
    enum class Mode { None, Add, Edit };
    // The field a refusal concerns (the page focuses it).
    enum class Field { None, Name, Password1, Password2, Question, Answer, State };

    explicit OperatorEditor(Tdm& dm);

    Mode mode() const { return mode_; }
    const QString& code() const { return code_; }  // FCode

    // AddUser: every field empty, state 使用.
    OperatorInput startAdd();
    // EditUser(code): the operator's name, state and description; passwords, question and answer
    // stay empty. fb::Error passes; std::runtime_error when no operator has that code.
    OperatorInput startEdit(const QString& code);

    // Sets FCode and the name from the employee chosen in the picker (the code only in add mode).
    void takeEmployee(OperatorInput& input, const QString& empCode, const QString& empName) const;

    // The checks of the input in order; the first refusal is shown, refusedField() names its
    // field, and the answer is false.
    bool check(const OperatorInput& input);

    // "保存(&S)": rights, checks and the save with its messages. True when the page closes.
    bool save(const OperatorInput& input);
    // The field the last refused check or save concerns.
    Field refusedField() const { return refusedField_; }

private:
    bool mayWrite() const;
    bool saveNew(const OperatorInput& input);
    bool saveChanged(const OperatorInput& input);

    Tdm& dm_;
    SessionState& session_;
    Mode mode_ = Mode::None;
    QString code_;
    Field refusedField_ = Field::None;
};
