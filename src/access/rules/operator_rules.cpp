/*
 * Stateless helpers: the test for the built-in operator, the password character filter, and the
 * fixed texts and recovery questions used by the operator dialogs.
 */
#include "access/rules/operator_rules.h"

namespace operator_rules {

bool isBuiltInCode(const QString& code) {
    return code.trimmed().compare(QLatin1String("admin"), Qt::CaseInsensitive) == 0;
}

QString builtInName() { return QStringLiteral("管理员"); }

bool isPasswordChar(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return true;
    if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')) return true;
    // Only ASCII ranges are tested, so full-width digits or letters and any other Unicode
    // character are refused. For example, "ab_1" passes and "ab-1" fails at "-".
    return u == u'!' || u == u'.' || u == u'_' || u == u'~';
}

bool isPasswordText(const QString& text) {
    // An empty text has no characters to refuse and so counts as valid.
    for (QChar c : text)
        if (!isPasswordChar(c)) return false;
    return true;
}

QString illegalPasswordCharText() { return QStringLiteral("非法的密码字符。"); }

QStringList recoveryQuestions() {
    return {QStringLiteral("我最爱的人是谁"),     QStringLiteral("我爸爸的名字是什么"),
            QStringLiteral("我妈妈的名字是什么"), QStringLiteral("我的家乡在那里"),
            QStringLiteral("我的生日是多少"),     QStringLiteral("我小学的名字是什么"),
            QStringLiteral("我大学的名字是什么"), QStringLiteral("我配偶的名字是什么"),
            QStringLiteral("我的小学老师是谁"),   QStringLiteral("我的中学老师是谁")};
}

QString stateInUseText() { return QStringLiteral("使用"); }
QString stateStoppedText() { return QStringLiteral("停用"); }

}  // namespace operator_rules
