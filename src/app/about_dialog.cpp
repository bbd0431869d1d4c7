/*
 * Shows a fixed title in a bold font four points larger, the version from GetFileVersion after a
 * "v", and an OK button that accepts the dialog.
 */
#include "app/about_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/file_version.h"

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于"));
    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(QStringLiteral("Ximo出入库管理软件"), this);
    QFont big = lbTitle->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    lbTitle->setFont(big);
    lbVersion = new QLabel(QStringLiteral("v") + GetFileVersion(), this);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    layout->addWidget(lbTitle);
    layout->addWidget(lbVersion);
    layout->addWidget(btnOK, 0, Qt::AlignRight);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}
