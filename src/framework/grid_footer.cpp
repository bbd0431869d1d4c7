#include "framework/grid_footer.h"

#include <QHeaderView>
#include <QPainter>

GridFooter::GridFooter(QHeaderView* header, QWidget* parent) : QWidget(parent), header_(header) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xEE, 0xEE, 0xEE));
    setPalette(pal);
}

void GridFooter::setTexts(const QHash<int, QString>& bySection) {
    texts_ = bySection;
    update();
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColor(0xC8, 0xC8, 0xC8));
    p.drawLine(0, 0, width(), 0);
    for (int visual = 0; visual < header_->count(); ++visual) {
        const int section = header_->logicalIndex(visual);
        if (header_->isSectionHidden(section)) continue;
        const int x = header_->sectionViewportPosition(section);
        const int w = header_->sectionSize(section);
        if (x + w < 0 || x > width()) continue;
        p.setPen(QColor(0xC8, 0xC8, 0xC8));
        p.drawLine(x + w - 1, 0, x + w - 1, height());
        const QString t = texts_.value(section);
        if (t.isEmpty()) continue;
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(x + 2, 1, w - 6, height() - 1), Qt::AlignRight | Qt::AlignVCenter, t);
    }
}
