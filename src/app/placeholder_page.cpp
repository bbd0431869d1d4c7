/*
 * Builds the placeholder tab page: the caption becomes the window title and a large centred
 * heading, with a fixed note below it.
 */
#include "app/placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString& caption, QWidget* parent) : TfrmBase(parent) {
    setObjectName(QStringLiteral("PlaceholderPage"));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(caption, this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    title->setFont(big);
    lbNote = new QLabel(QStringLiteral("此页面尚未提供。"), this);
    // The stretches above and below keep both labels in the vertical middle of the page.
    layout->addStretch();
    layout->addWidget(title, 0, Qt::AlignCenter);
    layout->addWidget(lbNote, 0, Qt::AlignCenter);
    layout->addStretch();
}
