#include "bills/bill_pages.h"

QWidget* createBillPage(const QString& entryName, Tdm& dm) {
    Q_UNUSED(entryName);
    Q_UNUSED(dm);
    return nullptr;
}
