#pragma once

#include <QLineEdit>

// An edit with a button at its right end ("..."), for values picked from a list (category,
// unit, colour). F4 and Alt+Down press the button as a click does; a box whose text only the
// picker fills can also open it on the first typed character. Clearing an input page leaves
// such edits alone.
class ButtonEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ButtonEdit(QWidget* parent = nullptr);

    // Typing a character into the read-only box opens the picker instead of being ignored.
    void setOpensOnTyping(bool on) { opensOnTyping_ = on; }

signals:
    void buttonClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool opensOnTyping_ = false;
};
