#pragma once

#include "masterdata/excel_import_page.h"

// The three spreadsheet import pages, opened modally from the "导入" button of their list pages.

// "从EXCEL中导入商品信息": goods into ZLSPINFO.
class TfrmExcelToSp2 : public TfrmExcelImport {
    Q_OBJECT
public:
    explicit TfrmExcelToSp2(Tdm& dm, QWidget* parent = nullptr)
        : TfrmExcelImport(dm, ImportTarget::Goods(), parent) {}
};

// "往来单位信息导入": trading units into ZLCUSTOM.
class TfrmExcelToCustom2 : public TfrmExcelImport {
    Q_OBJECT
public:
    explicit TfrmExcelToCustom2(Tdm& dm, QWidget* parent = nullptr)
        : TfrmExcelImport(dm, ImportTarget::Units(), parent) {}
};

// "职员信息导入": employees into ZLEMPLOYEE.
class TfrmExcelToEmp2 : public TfrmExcelImport {
    Q_OBJECT
public:
    explicit TfrmExcelToEmp2(Tdm& dm, QWidget* parent = nullptr)
        : TfrmExcelImport(dm, ImportTarget::Employees(), parent) {}
};
