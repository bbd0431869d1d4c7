/*
 * Maps main-menu entry names to the partner, employee and warehouse pages, and opens the ZLTYPE
 * type-list dialog TfrmGroup either as a plain dialog or as a picker.
 */
#include "masterdata/partner_pages.h"

#include "masterdata/employee_list_page.h"
#include "masterdata/partner_list_page.h"
#include "masterdata/rules/type_list_rules.h"
#include "masterdata/type_list_dialog.h"
#include "masterdata/warehouse_list_page.h"

QWidget* createPartnerPage(const QString& entryName, Tdm& dm) {
    // The pages are created without a parent, so the caller owns them; any unknown entry name
    // gives nullptr.
    if (entryName == QLatin1String("mmCustom")) return new TfrmZlCustom(dm);
    if (entryName == QLatin1String("mmEmp")) return new TfrmZlEmployee(dm);
    if (entryName == QLatin1String("mmCkInfo")) return new TfrmZlCkInfo(dm);
    return nullptr;
}

bool runTypeListDialog(int typeCode, const QString& caption, Tdm& dm, QWidget* parent) {
    Q_UNUSED(caption);  // the list's own caption is shown
    // An empty caption means this build has no list for the code, so no dialog is built.
    if (TypeListRules::CaptionOf(typeCode).isEmpty()) return false;
    TfrmGroup group(dm, parent);
    group.ShowME(typeCode);
    return true;
}

QString chooseTypeWord(int typeCode, Tdm& dm, QWidget* parent) {
    if (TypeListRules::CaptionOf(typeCode).isEmpty()) return QString();
    TfrmGroup group(dm, parent);
    // The dialog runs inside ShowME, and its return value is the chosen word.
    return group.ShowME(typeCode);
}
