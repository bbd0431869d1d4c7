#pragma once

#include <QObject>

class QLineEdit;

// The password boxes of the operator input page accept only the password characters (digits,
// ASCII letters, "!", ".", "_", "~") besides Backspace, Tab and Enter; any other key is dropped
// with the warning "非法的密码字符。". Pasted text is held to the same characters by a validator.
class PasswordKeyFilter : public QObject {
    Q_OBJECT
public:
    // Installs itself on the box, which owns it.
    static void install(QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PasswordKeyFilter(QObject* parent) : QObject(parent) {}
};
