#pragma once

#include "bills/bill_list_page.h"

// 入库单据管理: the list of receipt bills (BILLTYPE "RK").
class TfrmCKJH : public TfrmBillList {
    Q_OBJECT
public:
    explicit TfrmCKJH(Tdm& dm, QWidget* parent = nullptr);

    // "复制新增", "批量结算表格中的单据", "批量反结算表格的单据".
    void N22Click() { CopyRecord(); }
    void N11Click() { BatchSettle(); }
    void N12Click() { BatchUnsettle(); }
};
