#include "bills/bill_editor_pickers.h"

#include "bills/source_bill_picker.h"
#include "bills/bill_editor_row_chooser.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"

namespace {

QString billType(BillKind kind) { return kind == BillKind::Issue ? QStringLiteral("CK") : QStringLiteral("RK"); }

}  // namespace

DialogBillEditorChoosers::DialogBillEditorChoosers(Tdm& dm, QWidget* parent) : dm_(dm), parent_(parent) {}

QVector<GoodsChoice> DialogBillEditorChoosers::chooseGoods(BillKind kind, const QString& warehouse,
                                                           const DataSet* found) {
    Q_UNUSED(kind);
    DataSet goods;
    if (found) {
        goods = *found;
    } else {
        goods = dm_.query(QStringLiteral(
                              "select a.*, COALESCE(b.spqty, 0) as spqty, COALESCE(b.spprice,0) as spprice, "
                              "COALESCE(b.ckname,'') as ckname from zlspinfo a left join stockinfo b on "
                              "a.spcode=b.spcode and b.ckname=:sCk WHERE a.SPSTATE=TRUE ORDER BY a.SPCODE"),
                          {{QStringLiteral("sCk"), warehouse.trimmed()}});
    }
    BillRowChooser chooser(QStringLiteral("商品选择"), goods,
                           {{QStringLiteral("SPCODE"), QStringLiteral("商品编码")},
                            {QStringLiteral("SPNAME"), QStringLiteral("商品名称")},
                            {QStringLiteral("SPKG"), QStringLiteral("规格型号")},
                            {QStringLiteral("SPDW"), QStringLiteral("单位")},
                            {QStringLiteral("SPSN"), QStringLiteral("条形码")},
                            {QStringLiteral("SPPINPAI"), QStringLiteral("品牌")},
                            {QStringLiteral("SPCOLOR"), QStringLiteral("颜色")},
                            {QStringLiteral("SPQTY"), QStringLiteral("库存数量")},
                            {QStringLiteral("SPOUTPRICE"), QStringLiteral("出库价")},
                            {QStringLiteral("SPINPRICE"), QStringLiteral("入库价")}},
                           true, parent_);
    QVector<GoodsChoice> chosen;
    for (int row : chooser.choose()) chosen.append(GoodsChoice::fromRow(goods, row));
    return chosen;
}

std::optional<UnitChoice> DialogBillEditorChoosers::chooseUnit() {
    const DataSet units = dm_.query(QStringLiteral(
        "SELECT CUSCODE, CUSNAME, CUSMAN, CUSPHONE, CUSADDR FROM ZLCUSTOM WHERE CUSSTATE IS NOT FALSE ORDER BY CUSCODE"));
    BillRowChooser chooser(QStringLiteral("往来单位选择"), units,
                           {{QStringLiteral("CUSCODE"), QStringLiteral("单位编码")},
                            {QStringLiteral("CUSNAME"), QStringLiteral("单位名称")},
                            {QStringLiteral("CUSMAN"), QStringLiteral("联系人")},
                            {QStringLiteral("CUSPHONE"), QStringLiteral("联系电话")},
                            {QStringLiteral("CUSADDR"), QStringLiteral("联系地址")}},
                           false, parent_);
    const QList<int> rows = chooser.choose();
    if (rows.isEmpty()) return std::nullopt;
    const int r = rows.first();
    auto text = [&](const char* c) { return units.value(r, QLatin1String(c)).toString().trimmed(); };
    return UnitChoice{text("CUSCODE"), text("CUSNAME"), text("CUSADDR"), text("CUSPHONE"), text("CUSMAN")};
}

QString DialogBillEditorChoosers::chooseEmployee() {
    const DataSet emps = dm_.query(
        QStringLiteral("SELECT EMPCODE, EMPNAME, EMPPHONE FROM ZLEMPLOYEE WHERE EMPSTATE IS NOT FALSE ORDER BY EMPCODE"));
    BillRowChooser chooser(QStringLiteral("员工选择"), emps,
                           {{QStringLiteral("EMPCODE"), QStringLiteral("员工编码")},
                            {QStringLiteral("EMPNAME"), QStringLiteral("员工姓名")},
                            {QStringLiteral("EMPPHONE"), QStringLiteral("联系电话")}},
                           false, parent_);
    const QList<int> rows = chooser.choose();
    return rows.isEmpty() ? QString() : emps.value(rows.first(), QStringLiteral("EMPNAME")).toString().trimmed();
}

QString DialogBillEditorChoosers::chooseType(int typeCode) {
    const DataSet types = dm_.query(QStringLiteral("SELECT TYPENAME FROM ZLTYPE WHERE TYPE=:t ORDER BY ID"),
                                    {{QStringLiteral("t"), typeCode}});
    const QString caption = typeCode == 7    ? QStringLiteral("结算方式管理")
                            : typeCode == 10 ? QStringLiteral("入库类型管理")
                                             : QStringLiteral("出库类型管理");
    BillRowChooser chooser(caption, types, {{QStringLiteral("TYPENAME"), QStringLiteral("名称")}}, false, parent_);
    const QList<int> rows = chooser.choose();
    return rows.isEmpty() ? QString() : types.value(rows.first(), 0).toString().trimmed();
}

QString DialogBillEditorChoosers::choosePrice(const QString& sql, const QString& where) {
    Q_UNUSED(where);
    const QDate today = dm_.now().date();
    const DataSet prices = dm_.query(sql, {{QStringLiteral("dt1"), QDate(today.year(), today.month(), 1)},
                                           {QStringLiteral("dt2"), QDate(today.year(), today.month(), today.daysInMonth())}});
    BillRowChooser chooser(QStringLiteral("近期价格比较"), prices,
                           {{QStringLiteral("BILLCODE"), QStringLiteral("单据编号")},
                            {QStringLiteral("DDATE"), QStringLiteral("业务日期")},
                            {QStringLiteral("BILLMAN"), QStringLiteral("经手人")},
                            {QStringLiteral("SPPRICE"), QStringLiteral("单价")}},
                           false, parent_);
    const QList<int> rows = chooser.choose();
    if (rows.isEmpty()) return QString();
    const QVariant v = prices.value(rows.first(), QStringLiteral("SPPRICE"));
    return v.isValid() ? v.value<Decimal>().format(dm_.session().PriceSet) : QString();
}

QVector<BillLine> DialogBillEditorChoosers::chooseSourceLines(BillKind sourceKind) {
    TfrmSelectDBill picker(dm_, parent_);
    picker.FstrBillType = billType(sourceKind);
    picker.exec();
    return picker.FIsSelect ? picker.selectedLines() : QVector<BillLine>();
}

void DialogBillEditorChoosers::addWarehouse() {
    QString name;
    if (!prompter().inputText(QStringLiteral("新增仓库"), QStringLiteral("仓库名称"), name)) return;
    name = name.trimmed();
    if (name.isEmpty()) return;
    try {
        dm_.execute(QStringLiteral("INSERT INTO ZLCKINFO(CKNAME, CKSTATE, OPERMAN, INPUTDATE, LASTDATE) "
                                   "VALUES(:n, TRUE, :m, :t, :t)"),
                    {{QStringLiteral("n"), name},
                     {QStringLiteral("m"), dm_.session().CurUserName.trimmed()},
                     {QStringLiteral("t"), dm_.now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))}});
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("仓库保存失败：") + QString::fromUtf8(e.what()));
    }
}
