#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Small rules about operators shared by the login, the password dialogs and the rights pages.
namespace operator_rules {

// Longest password an operator may type (the boxes hold at most this many characters).
inline constexpr int kMaxPasswordLength = 20;

// The built-in operator: code "admin" compared without regard to case after trimming.
bool isBuiltInCode(const QString& code);
// The name reserved for the built-in operator.
QString builtInName();  // 管理员

// Characters a password box of the operator input page accepts: the digits, ASCII letters, "!",
// ".", "_" and "~". (Backspace, Tab and Enter are keys, not characters, and always pass.)
bool isPasswordChar(QChar c);
// True when every character of the text is a password character.
bool isPasswordText(const QString& text);
QString illegalPasswordCharText();  // 非法的密码字符。

// The suggested recovery questions of the question boxes.
QStringList recoveryQuestions();

// State texts of an operator row.
QString stateInUseText();   // 使用
QString stateStoppedText(); // 停用

}  // namespace operator_rules
