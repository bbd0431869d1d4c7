/*
 * Loops over two password prompts until a first entry passes the empty, length and character
 * checks and a second entry matches it. Each failed check warns and starts again from the first
 * box. A cancel in either box returns false and leaves password untouched. Example: entering " abc
 * " and then "abc" gives "abc".
 */
#include "access/rules/new_password_prompt.h"

#include "access/rules/operator_rules.h"
#include "core/prompter.h"

QString NewPasswordPrompt::firstLabel() { return QStringLiteral("请输入新密码："); }
QString NewPasswordPrompt::secondLabel() { return QStringLiteral("请再次输入新密码："); }
QString NewPasswordPrompt::emptyText() { return QStringLiteral("新密码不能为空。"); }
QString NewPasswordPrompt::tooLongText() {
    return QStringLiteral("密码不能超过%1个字符。").arg(operator_rules::kMaxPasswordLength);
}
QString NewPasswordPrompt::mismatchText() { return QStringLiteral("两次输入的新密码不一致，请重新输入。"); }

bool NewPasswordPrompt::ask(QString& password) const {
    for (;;) {
        QString first;
        if (!prompter().inputPassword(caption_, firstLabel(), first)) return false;
        first = first.trimmed();
        if (first.isEmpty()) {
            ShowWarning(emptyText());
            continue;
        }
        if (first.size() > operator_rules::kMaxPasswordLength) {
            ShowWarning(tooLongText());
            continue;
        }
        if (!operator_rules::isPasswordText(first)) {
            ShowWarning(operator_rules::illegalPasswordCharText());
            continue;
        }
        QString second;
        if (!prompter().inputPassword(caption_, secondLabel(), second)) return false;
        // The second entry is trimmed before the comparison, so "abc " matches a first entry of
        // "abc".
        if (second.trimmed() != first) {
            ShowWarning(mismatchText());
            continue;
        }
        password = first;
        return true;
    }
}
