/*
 * Maps the menu entry mmSpInfo to a new goods list page; any other entry gives nullptr.
 */
#include "masterdata/goods_pages.h"

#include "masterdata/goods_list_page.h"

QWidget* createGoodsPage(const QString& entryName, Tdm& dm) {
    if (entryName == QLatin1String("mmSpInfo")) return new TfrmZlSp(dm);
    return nullptr;
}
