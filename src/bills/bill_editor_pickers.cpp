/*
 * Implements the bill editors' chooser interface by opening one modal picker window per request.
 * Each picker is built on the stack, run, read, and destroyed before the call returns. A cancelled
 * or empty choice comes back as an empty vector, an empty string or nullopt. The bill kind reaches
 * the goods and source-bill pickers as a two-letter bill type.
 */
#include "bills/bill_editor_pickers.h"

#include "bills/source_bill_picker.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "masterdata/employee_picker_dialog.h"
#include "masterdata/goods_picker_page.h"
#include "masterdata/price_query_page.h"
#include "masterdata/type_list_dialog.h"
#include "masterdata/partner_picker_dialog.h"
#include "masterdata/warehouse_edit_page.h"

namespace {

// Issue maps to "CK"; every other kind maps to "RK".
QString billType(BillKind kind) {
    return kind == BillKind::Issue ? QStringLiteral("CK") : QStringLiteral("RK");
}

}  // namespace

DialogBillEditorChoosers::DialogBillEditorChoosers(Tdm& dm, QWidget* parent) : dm_(dm), parent_(parent) {}

QVector<GoodsChoice> DialogBillEditorChoosers::chooseGoods(BillKind kind, const QString& warehouse,
                                                           const DataSet* found) {
    TfrmSelectSp picker(dm_, warehouse.trimmed(), true, parent_);
    if (found) {
        // The rows a typed code or a bar code matched: the picker shows them instead of its list.
        if (found != &picker.data()) picker.data() = *found;
        // Switches the picker to showing the matched rows.
        picker.bIsSnScan = true;
    }
    QVector<GoodsChoice> chosen;
    // Rows are read only when ShowSpInfo reports a choice; each selected row map becomes one
    // GoodsChoice, in the order the picker returns them.
    if (picker.ShowSpInfo(billType(kind))) {
        for (const QVariantMap& row : picker.selectedRows()) chosen.append(GoodsChoice::fromMap(row));
    }
    // CloseData runs whether or not anything was chosen.
    picker.CloseData();
    return chosen;
}

std::optional<UnitChoice> DialogBillEditorChoosers::chooseUnit() {
    TfrmSelectCustom picker(dm_, parent_);
    // Being accepted is not enough: a dialog that closes with Accepted but has no selection also
    // yields nullopt.
    if (picker.exec() != QDialog::Accepted || !picker.isSelected()) return std::nullopt;
    auto text = [&](const char* column) {
        return picker.selectedValue(QLatin1String(column)).toString().trimmed();
    };
    // The address, phone and contact come from the selected row's columns, trimmed; the code and
    // name come from the picker's own accessors.
    return UnitChoice{picker.selectedCode(), picker.selectedName(), text("CUSADDR"), text("CUSPHONE"),
                      text("CUSMAN")};
}

QString DialogBillEditorChoosers::chooseEmployee() {
    TfrmSelectEmp picker(dm_, parent_);
    if (picker.exec() != QDialog::Accepted || !picker.isSelected()) return QString();
    return picker.selectedName();
}

QString DialogBillEditorChoosers::chooseType(int typeCode) {
    TfrmGroup group(dm_, parent_);
    return group.ShowME(typeCode).trimmed();
}

QString DialogBillEditorChoosers::choosePrice(const QString& sql, const QString& where) {
    TfrmQueryPrice prices(dm_, parent_);
    prices.Open(sql, where);
    prices.exec();
    const QString chosen = prices.FstrPrice.trimmed();
    // A dialog closed without a price leaves FstrPrice empty, which gives an empty result.
    if (chosen.isEmpty()) return QString();
    const std::optional<Decimal> price = Decimal::parse(chosen);
    // Parsable text is re-formatted with the session's PriceSet; text that does not parse is
    // returned as typed.
    return price ? price->format(dm_.session().PriceSet) : chosen;
}

QVector<BillLine> DialogBillEditorChoosers::chooseSourceLines(BillKind sourceKind) {
    TfrmSelectDBill picker(dm_, parent_);
    picker.FstrBillType = billType(sourceKind);
    picker.exec();
    // The dialog's exec result is ignored; only FIsSelect decides whether lines come back.
    return picker.FIsSelect ? picker.selectedLines() : QVector<BillLine>();
}

void DialogBillEditorChoosers::addWarehouse() {
    TfrmEditCkInfo editor(dm_, parent_);
    // Nothing about the edit's outcome is returned to the caller.
    editor.AddRecord();
}
