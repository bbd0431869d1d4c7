/*
 * Shows a frameless exit dialog styled like the message dialogs, with its own title bar holding an
 * X button and two centred choice buttons. Each button stores a Choice before closing: direct exit
 * and backup-then-exit both accept, while X stores Stay and rejects, so the caller reads choice_
 * to tell the two exits apart. The backup note and progress bar are built hidden below the
 * buttons.
 */
#include "app/close_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/msg_dialog.h"

// Without the system frame, the Panel1 bar stands in for the title bar, and its X is the only
// close button drawn.
TfrmClose::TfrmClose(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmClose"));
    setWindowTitle(QStringLiteral("退出系统"));
    // The look of the message dialogs: white, bordered, with their title bar, so the choice is not
    // missed on a busy screen.
    setAttribute(Qt::WA_StyledBackground);
    setMinimumSize(TfrmMsgDialog::MinWidth, TfrmMsgDialog::MinHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 12);
    auto* titleBar = new QFrame(this);
    titleBar->setObjectName(QStringLiteral("Panel1"));
    titleBar->setFixedHeight(32);
    auto* top = new QHBoxLayout(titleBar);
    top->setContentsMargins(10, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("退出系统"), titleBar);
    title->setObjectName(QStringLiteral("lbTitle"));
    SpeedButton1 = new QPushButton(QStringLiteral("X"), titleBar);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFixedSize(32, 32);
    top->addWidget(title);
    top->addStretch();
    top->addWidget(SpeedButton1);
    layout->addWidget(titleBar);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    SpeedButton2 = new QPushButton(QStringLiteral("直接退出"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton3 = new QPushButton(QStringLiteral("备份退出"), this);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    // Both choice buttons share one fixed size, so they line up evenly between the stretches.
    for (QPushButton* b : {SpeedButton2, SpeedButton3}) b->setFixedSize(110, 32);
    buttons->addStretch();
    buttons->addWidget(SpeedButton2);
    buttons->addSpacing(10);
    buttons->addWidget(SpeedButton3);
    buttons->addStretch();
    layout->addLayout(buttons);

    lbBackupNote = new QLabel(QStringLiteral("正在备份...请不要执行任何操作"), this);
    lbBackupNote->setAlignment(Qt::AlignCenter);
    ProgressBar = new QProgressBar(this);
    // Both start hidden; nothing in this constructor shows them.
    lbBackupNote->hide();
    ProgressBar->hide();
    layout->addWidget(lbBackupNote);
    layout->addWidget(ProgressBar);
    layout->addStretch(1);

    // The sheet is built for this object name, with SpeedButton3 in the first list and
    // SpeedButton2 in the second.
    setStyleSheet(TfrmMsgDialog::LookSheet(objectName(), {QStringLiteral("SpeedButton3")},
                                           {QStringLiteral("SpeedButton2")}));

    connect(SpeedButton2, &QPushButton::clicked, this, [this] {
        choice_ = Choice::Exit;
        accept();
    });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] {
        choice_ = Choice::BackupAndExit;
        accept();
    });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        // Stay is stored before reject, so the X reads as a choice to remain rather than an exit.
        choice_ = Choice::Stay;
        reject();
    });
}
