#pragma once

#include <QDialog>

// The base of every window of the program: modal editors and dialogs run it with exec(), pages of
// the main window embed it as a plain widget. Buttons show the hand-point cursor; Enter that the
// focused control leaves alone moves the focus to the next control in tab order. A window that
// gives Enter a meaning of its own turns this off with setEnterMovesFocus(false).
class TfrmBase : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBase(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    bool enterMovesFocus() const { return enterMovesFocus_; }
    void setEnterMovesFocus(bool on) { enterMovesFocus_ = on; }

    // Gives every push and tool button below root the hand-point cursor.
    static void applyHandCursor(QWidget* root);
    // A combo box whose longest item is wider than a third of the screen stops growing with its
    // items, so a long name in a list never widens its window past the screen.
    static void limitComboWidths(QWidget* root);
    // Moves the focus to the next control of this window in tab order, wrapping at the end.
    bool focusNextControl();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool enterMovesFocus_ = true;
};
