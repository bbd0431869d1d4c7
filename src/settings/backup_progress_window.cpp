#include "settings/backup_progress_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <climits>

BackupProgressWindow::BackupProgressWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBackupProgress"));
    setWindowTitle(QStringLiteral("备份退出"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    lbBackupNote = new QLabel(this);
    lbBackupNote->setObjectName(QStringLiteral("lbBackupNote"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setMinimumWidth(360);
    layout->addWidget(lbBackupNote);
    layout->addWidget(ProgressBar);
}

void BackupProgressWindow::showProgress(const QString& note) {
    lbBackupNote->setText(note);
    ProgressBar->setRange(0, 0);
    show();
    QCoreApplication::processEvents();
}

void BackupProgressWindow::setMaximum(qint64 maximum) {
    scale_ = maximum > INT_MAX ? 1024 : 1;
    ProgressBar->setRange(0, int(maximum / scale_));
    QCoreApplication::processEvents();
}

void BackupProgressWindow::setValue(qint64 value) {
    ProgressBar->setValue(int(value / scale_));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BackupProgressWindow::hideProgress() { hide(); }
