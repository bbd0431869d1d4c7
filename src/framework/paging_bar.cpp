/*
 * Builds the paging bar. It has three labels on the left (page size, page number, rows loaded), a
 * stretch, and three buttons on the right. The labels start with these texts until the paging code
 * rewrites them.
 */
#include "framework/paging_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

template <typename T>
T* named(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace

PagingBar::PagingBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlPage"));
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(4, 2, 4, 2);
    lbTotal = named(new QLabel(QStringLiteral("每页50条"), this), "lbTotal");
    lbPage = named(new QLabel(QStringLiteral("第1页"), this), "lbPage");
    lbCount = named(new QLabel(QStringLiteral("当前0条"), this), "lbCount");
    btnUpPage = named(new QPushButton(QStringLiteral("<<上一页"), this), "btnUpPage");
    btnNextPage = named(new QPushButton(QStringLiteral("下一页>>"), this), "btnNextPage");
    btnModPage = named(new QPushButton(QStringLiteral("修改每页行数"), this), "btnModPage");
    // The buttons never become a default button, so Enter in the page does not press them.
    for (QPushButton* b : {btnUpPage, btnNextPage, btnModPage}) b->setAutoDefault(false);
    box->addWidget(lbTotal);
    box->addSpacing(12);
    box->addWidget(lbPage);
    box->addSpacing(12);
    box->addWidget(lbCount);
    box->addStretch(1);
    box->addWidget(btnUpPage);
    box->addWidget(btnNextPage);
    box->addWidget(btnModPage);
}
