#include "app/close_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfrmClose::TfrmClose(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmClose"));
    setWindowTitle(QStringLiteral("退出系统"));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("退出系统"), this);
    SpeedButton1 = new QPushButton(QStringLiteral("X"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFixedWidth(28);
    top->addWidget(title);
    top->addStretch();
    top->addWidget(SpeedButton1);
    layout->addLayout(top);

    auto* buttons = new QHBoxLayout;
    SpeedButton2 = new QPushButton(QStringLiteral("直接退出"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton3 = new QPushButton(QStringLiteral("备份退出"), this);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton3);
    layout->addLayout(buttons);

    lbBackupNote = new QLabel(QStringLiteral("正在备份...请不要执行任何操作"), this);
    ProgressBar = new QProgressBar(this);
    lbBackupNote->hide();
    ProgressBar->hide();
    layout->addWidget(lbBackupNote);
    layout->addWidget(ProgressBar);

    connect(SpeedButton2, &QPushButton::clicked, this, [this] {
        choice_ = Choice::Exit;
        accept();
    });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] {
        choice_ = Choice::BackupAndExit;
        accept();
    });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        choice_ = Choice::Stay;
        reject();
    });
}
