/*
 * Keeps a line edit to the password characters in two ways. An event filter drops each printable
 * key press that operator_rules rejects and shows the illegal-character warning. A
 * regular-expression validator holds pasted or set text to the same set. install puts both on the
 * box, which is their parent and so owns them.
 */
#include "access/password_key_filter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "access/rules/operator_rules.h"
#include "core/prompter.h"

void PasswordKeyFilter::install(QLineEdit* box) {
    // The box is the filter's parent, so the filter is deleted with the box and no pointer to it
    // is kept.
    box->installEventFilter(new PasswordKeyFilter(box));
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z!._~]*")), box));
}

bool PasswordKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys without text (arrows, Backspace as a key, Tab, Enter) and shortcuts pass.
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        // Only the first character decides whether the key counts as printable; a key with empty
        // text or a control character goes through unchecked.
        const bool printable = !text.isEmpty() && text.at(0).isPrint();
        if (printable && !shortcut && !operator_rules::isPasswordText(text)) {
            ShowWarning(operator_rules::illegalPasswordCharText());
            // Returning true consumes the key press, so the character never reaches the box.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
