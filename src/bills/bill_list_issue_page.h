#pragma once

#include "bills/bill_list_page.h"

// 出库单据管理: the list of issue bills (BILLTYPE "CK").
class TfrmSXCH : public TfrmBillList {
    Q_OBJECT
public:
    explicit TfrmSXCH(Tdm& dm, QWidget* parent = nullptr);

    // "复制新增", "批量结算表格中的单据", "批量反结算表格的单据".
    void N22Click() { CopyRecord(); }
    void N19Click() { BatchSettle(); }
    void N20Click() { BatchUnsettle(); }
};
