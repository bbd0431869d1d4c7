#include "framework/button_edit.h"

#include <QAction>
#include <QStyle>

ButtonEdit::ButtonEdit(QWidget* parent) : QLineEdit(parent) {
    QAction* pick =
        addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
    pick->setToolTip(QStringLiteral("选择"));
    connect(pick, &QAction::triggered, this, &ButtonEdit::buttonClicked);
}
