#pragma once

#include <QLineEdit>

// An edit with a button at its right end ("..."), for values picked from a list (category,
// unit, colour). Clearing an input page leaves such edits alone.
class ButtonEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ButtonEdit(QWidget* parent = nullptr);

signals:
    void buttonClicked();
};
