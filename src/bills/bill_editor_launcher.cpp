#include "bills/bill_editor_launcher.h"

#include "core/prompter.h"

bool OpenBillEditor(Tdm& dm, BillKind kind, BillEditMode mode, const QString& billCode, QWidget* parent) {
    Q_UNUSED(dm);
    Q_UNUSED(kind);
    Q_UNUSED(mode);
    Q_UNUSED(billCode);
    Q_UNUSED(parent);
    ShowInfo(QStringLiteral("单据编辑窗口在此版本中尚未提供。"));
    return false;
}
