#pragma once

#include <QPointer>
#include <functional>

#include "framework/base_window.h"

class QLineEdit;
class QPushButton;
class Tdm;

// "系统锁定": hides the work until the logged-in operator types his password again: while it is
// up, an opaque cover (pnlLockCover) lies over the whole window it was opened on. It has no
// window buttons and refuses every other way of closing. "退出系统" ends the program at once,
// without the exit dialog and without a backup. Rules: ScreenLock.
class TfrmLockSys : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmLockSys(Tdm& dm, QWidget* parent = nullptr);

    // How the program ends after "退出系统" (default: leave every event loop with exit code 0).
    void setEndProgram(std::function<void()> end) { endProgram_ = std::move(end); }

    // "解锁" and "退出系统".
    void BitBtn1Click();
    void BitBtn2Click();
    // True after "退出系统" was confirmed.
    bool exitChosen() const { return exitChosen_; }

    QLineEdit* edtPWD = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

    void reject() override;

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Tdm& dm_;
    std::function<void()> endProgram_;
    bool leaving_ = false;
    bool exitChosen_ = false;
    QPointer<QWidget> cover_;
};
