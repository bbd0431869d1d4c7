/*
 * Builds the stock reminder panel: a pale yellow boxed frame with a bold title and a close button
 * on the first grid row. Below come three rows, each with a heading, a red count and advice, and a
 * scope note on the last row. The panel starts hidden. showCounts fills the labels and resizes the
 * panel, and the owner places and shows it. The close button only hides it, so the same panel is
 * shown again next time.
 */
#include "reports/stock_tip_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

StockTipPanel::StockTipPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlTip"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE8));
    setPalette(pal);

    auto* grid = new QGridLayout(this);
    auto* title = new QLabel(QStringLiteral("当前库存信息提醒"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    btnTipClose = new QPushButton(QStringLiteral("X"), this);
    btnTipClose->setObjectName(QStringLiteral("btnTipClose"));
    btnTipClose->setFixedWidth(24);
    grid->addWidget(title, 0, 0, 1, 2);
    grid->addWidget(btnTipClose, 0, 2, Qt::AlignRight);

    // Row i of headings, values and names belong together: below zero, above high, below low.
    const char* const headings[][2] = {{"库存数量小于0的记录", "请及时补货入库"},
                                       {"库存数量超出库存上限的记录", "请及时出库避免积压"},
                                       {"库存数量低于库存下限的记录", "请及时补货入库"}};
    QLabel** values[] = {&lbBelowZero, &lbAboveHigh, &lbBelowLow};
    const char* const names[] = {"lbBelowZero", "lbAboveHigh", "lbBelowLow"};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(headings[i][0]), this), i + 1, 0);
        *values[i] = new QLabel(QStringLiteral("0 条"), this);
        (*values[i])->setObjectName(QString::fromLatin1(names[i]));
        (*values[i])->setStyleSheet(QStringLiteral("color: #c00000;"));
        grid->addWidget(*values[i], i + 1, 1);
        grid->addWidget(new QLabel(QString::fromUtf8(headings[i][1]), this), i + 1, 2);
    }
    lbScope = new QLabel(this);
    lbScope->setObjectName(QStringLiteral("lbScope"));
    grid->addWidget(lbScope, 4, 0, 1, 3);
    // Hides rather than deletes, so the owner's pnlTip pointer stays usable.
    connect(btnTipClose, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

void StockTipPanel::showCounts(const StockReminderCounts& counts) {
    lbBelowZero->setText(QStringLiteral("%1 条").arg(counts.belowZero));
    lbAboveHigh->setText(QStringLiteral("%1 条").arg(counts.aboveHigh));
    lbBelowLow->setText(QStringLiteral("%1 条").arg(counts.belowLow));
    lbScope->setText(QStringLiteral("（统计范围：当前页已载入的 %1 条库存记录）").arg(counts.rows));
    // Resizes to fit the new texts before the caller clamps the panel's position by its width and
    // height.
    adjustSize();
}
