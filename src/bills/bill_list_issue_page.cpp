/*
 * Creates the bill list page configured with the issue-bill list kind; everything else comes from
 * the base page.
 */
#include "bills/bill_list_issue_page.h"

#include "bills/rules/bill_list_kind.h"

TfrmSXCH::TfrmSXCH(Tdm& dm, QWidget* parent) : TfrmBillList(dm, BillListKind::Issue(), parent) {}
