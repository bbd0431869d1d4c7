#include "masterdata/partner_pages.h"

QWidget* createPartnerPage(const QString& entryName, Tdm& dm) {
    Q_UNUSED(entryName);
    Q_UNUSED(dm);
    return nullptr;
}

bool runTypeListDialog(int typeCode, const QString& caption, Tdm& dm, QWidget* parent) {
    Q_UNUSED(typeCode);
    Q_UNUSED(caption);
    Q_UNUSED(dm);
    Q_UNUSED(parent);
    return false;
}
