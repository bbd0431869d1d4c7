/*
 * Creates the tab page for a main-menu entry name. The name must belong to a Page entry of the
 * menu table. With a database, the user manager check and then the goods, partner, bill and report
 * factories are tried in that order, and the first page returned wins.
 */
#include "app/page_registry.h"

#include "access/user_manager_page.h"
#include "app/placeholder_page.h"
#include "app/rules/main_menu_table.h"
#include "bills/bill_pages.h"
#include "masterdata/goods_pages.h"
#include "masterdata/partner_pages.h"
#include "reports/report_pages.h"

namespace page_registry {

QWidget* createPage(const QString& entryName, Tdm* dm) {
    const main_menu::Entry* entry = main_menu::find(entryName);
    // Modal, Command and Submenu entries and unknown names give nullptr, so only Page entries ever
    // produce a widget.
    if (!entry || entry->kind != main_menu::EntryKind::Page) return nullptr;
    if (dm) {
        if (entryName == QLatin1String("mmOperMan")) return new TfrmUserManager(*dm);
        if (QWidget* page = createGoodsPage(entryName, *dm)) return page;
        if (QWidget* page = createPartnerPage(entryName, *dm)) return page;
        if (QWidget* page = createBillPage(entryName, *dm)) return page;
        if (QWidget* page = createReportPage(entryName, *dm)) return page;
    }
    // Reached when dm is null or no factory claims the name; the placeholder shows the entry's tab
    // text.
    return new PlaceholderPage(entry->pageCaption);
}

}  // namespace page_registry
