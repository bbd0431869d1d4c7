/*
 * Holds the main menu as a static table of top menus and entries, built once on the first call of
 * table() and searched by object name with find(). The local helpers fill an Entry for one kind
 * each and set only the fields that kind uses. build() lists the top menus in menu order, and the
 * submenus nest Page entries. find() walks every top menu and descends depth-first into children,
 * returning a pointer into the static table, which lives for the whole run.
 */
#include "app/rules/main_menu_table.h"

namespace main_menu {

namespace {

// Page entries carry their own tab text, which can differ from the menu caption: mmCustom, for
// example, has one text in the menu and another on its tab.
Entry page(const char* name, const char* caption, const char* pageCaption, bool separatorBefore = false) {
    Entry e;
    e.name = QString::fromUtf8(name);
    e.caption = QString::fromUtf8(caption);
    e.kind = EntryKind::Page;
    e.pageCaption = QString::fromUtf8(pageCaption);
    e.separatorBefore = separatorBefore;
    return e;
}

// typeCode defaults to 0, and only the type-list entries of the 基础资料 menu pass a code. Because the
// arguments are positional, separatorBefore must be written out to reach typeCode.
Entry modal(const char* name, const char* caption, bool separatorBefore = false, int typeCode = 0) {
    Entry e;
    e.name = QString::fromUtf8(name);
    e.caption = QString::fromUtf8(caption);
    e.kind = EntryKind::Modal;
    e.typeCode = typeCode;
    e.separatorBefore = separatorBefore;
    return e;
}

// Commands carry neither a page caption nor a type code; their kind alone marks them as commands
// of the main window.
Entry command(const char* name, const char* caption, bool separatorBefore = false) {
    Entry e;
    e.name = QString::fromUtf8(name);
    e.caption = QString::fromUtf8(caption);
    e.kind = EntryKind::Command;
    e.separatorBefore = separatorBefore;
    return e;
}

// The children are moved in. The submenu's own name is found by find() like any entry, and its
// children are reached through the recursion in findIn.
Entry submenu(const char* name, const char* caption, QList<Entry> children, bool separatorBefore = false) {
    Entry e;
    e.name = QString::fromUtf8(name);
    e.caption = QString::fromUtf8(caption);
    e.kind = EntryKind::Submenu;
    e.children = std::move(children);
    e.separatorBefore = separatorBefore;
    return e;
}

// The order of the appends is the order of the menu bar, and the order within each list is the
// order of the items in that menu.
QList<TopMenu> build() {
    QList<TopMenu> menus;
    menus.append({QStringLiteral("mmSystem"), QStringLiteral("系统管理"),
                  {modal("mmSysSet", "系统参数设置"),
                   page("mmOperMan", "操作员管理", "操作员权限管理"),
                   modal("mmModWenTi", "修改密码提示问题"),
                   modal("mmModPas", "修改我的登陆密码"),
                   command("mmBackup", "备份当前账套", true),
                   command("mmRest", "恢复旧的账套"),
                   modal("mmSQL", "SQL脚本维护工具", true),
                   modal("mmClean", "清除系统数据"),
                   command("mmClose", "关闭所有页面"),
                   command("N9", "重启软件", true),
                   modal("mmLock", "锁定系统"),
                   command("mmOut", "退出系统")}});
    menus.append({QStringLiteral("mmBaseInfo"), QStringLiteral("基础资料"),
                  {page("mmSpInfo", "商品资料管理", "商品资料管理"),
                   page("mmCustom", "客户资料管理", "往来单位资料管理"),
                   page("mmEmp", "员工资料管理", "员工资料管理"),
                   page("mmCkInfo", "仓库设置管理", "仓库设置"),
                   modal("mmColor", "商品颜色管理", true, 1),
                   modal("mmPinPai", "商品品牌管理", false, 2),
                   modal("mmSpKG", "规格型号管理", false, 3),
                   modal("mmDW", "计量单位管理", false, 6),
                   modal("mmMoneyType", "结算方式管理", false, 7),
                   modal("mmOutType", "出库类型管理", true, 11),
                   modal("mmInType", "入库类型管理", false, 10)}});
    menus.append({QStringLiteral("mmStock"), QStringLiteral("出入库管理"),
                  {page("mmCKJH", "入库单据管理", "入库单据管理"),
                   page("mmSXCH", "出库单据管理", "出库单据管理"),
                   page("mmViewStock", "查看商品库存", "库存查看", true),
                   page("mmJXCSUM", "进出存汇总表", "进出存汇总"),
                   page("mmJXCDetail", "库存出入明细表", "库存出入明细报表"),
                   page("mmInOutDetailByUnit", "往来单位出入明细", "往来单位出入库明细")}});
    menus.append({QStringLiteral("mmAnalysis"), QStringLiteral("对账分析"),
                  {page("mmCKJHDetail", "入库单明细表", "入库单明细表"),
                   page("mmCKCount", "入库单据统计", "入库单统计表"),
                   page("mmSXCHDetail", "出库单明细表", "出库单明细表"),
                   page("mmXSCount", "出库单据统计", "出库单统计报表"),
                   page("mmYs", "应收款项统计", "应收款统计", true),
                   page("mmYf", "应付款项统计", "应付款统计"),
                   page("mmSpLR", "出库商品利润明细", "商品利润明细", true),
                   page("mmBillLR", "整张出库单利润统计", "整张出库单利润统计"),
                   submenu("mmDaySaleReport", "每日商品出库统计",
                           {page("N2", "按整单统计", "每日商品送货统计"), page("N5", "按商品统计", "每日商品出库统计")},
                           true),
                   submenu("mmMonthSaleReport", "每月商品出库统计",
                           {page("N6", "按整单统计", "每月商品送货统计"), page("N10", "按商品统计", "每月商品出库统计")}),
                   submenu("mmYearSaleReport", "年终商品出库统计",
                           {page("N13", "按整单统计", "年终销售报表"), page("N14", "按商品统计", "年终出库报表")}),
                   page("mmkhsum", "按往来单位统计出库", "按往来单位统计出库", true),
                   page("mmEmpSum", "按经手人统计出库", "按经手人统计报表")}});
    // The help menu holds a single command entry.
    menus.append({QStringLiteral("mmHelp"), QStringLiteral("系统帮助"), {command("mmAbout", "关于...")}});
    return menus;
}

// Depth-first: each entry is compared before its children, and the first match in menu order wins.
// A name repeated in the table would therefore always resolve to its first occurrence. Leaf
// entries have empty children, which end the recursion.
const Entry* findIn(const QList<Entry>& entries, const QString& name) {
    for (const Entry& e : entries) {
        if (e.name == name) return &e;
        if (const Entry* child = findIn(e.children, name)) return child;
    }
    return nullptr;
}

}  // namespace

// A function-local static is built on the first call and returned unchanged afterwards, so
// pointers from find() stay valid.
const QList<TopMenu>& table() {
    static const QList<TopMenu> menus = build();
    return menus;
}

// Only entries are matched, never the top menus themselves: find("mmSystem") returns nullptr while
// find("N2") returns the submenu item.
const Entry* find(const QString& name) {
    for (const TopMenu& menu : table())
        if (const Entry* e = findIn(menu.entries, name)) return e;
    return nullptr;
}

}  // namespace main_menu
