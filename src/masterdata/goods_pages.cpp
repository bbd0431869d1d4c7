#include "masterdata/goods_pages.h"

QWidget* createGoodsPage(const QString& entryName, Tdm& dm) {
    Q_UNUSED(entryName);
    Q_UNUSED(dm);
    return nullptr;
}
