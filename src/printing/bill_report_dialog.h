#pragma once

#include <QDialog>
#include <functional>

class BillReportService;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// TfrmBillReport "单据格式管理": the template list of one document kind with preview, print,
// design and the list management. A thin view over BillReportService.
class TfrmBillReport : public QDialog {
    Q_OBJECT
public:
    TfrmBillReport(BillReportService& service, QWidget* parent = nullptr);

    void refreshList();

private:
    void selectRow(int row);
    void afterOutput(bool close);
    void updateVisibleButton();
    void fillPrinters();

    BillReportService& service_;
    QTableWidget* grid_;
    QLabel* emptyText_;
    QComboBox* cbbPrinter_;
    QCheckBox* chkShowHidden_;
    QCheckBox* chkKeepOpen_;
    QPushButton* btnVisible_;
};
