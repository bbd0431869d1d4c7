#pragma once

#include "framework/base_window.h"

class AccountSetRegistry;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "新建账套": name and note of a new account set, made from the template by the registry.
// Enter moves to the next control, in the note as well (Shift+Enter starts a new line there);
// on a button Enter presses it.
class TfrmAddDB : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmAddDB(AccountSetRegistry& registry, QWidget* parent = nullptr);

    QLineEdit* edtName = nullptr;
    QPlainTextEdit* mmNote = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnYesClick();

    AccountSetRegistry& registry_;
};
