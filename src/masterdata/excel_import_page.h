#pragma once

#include <QHash>
#include <QString>

#include "framework/base_window.h"
#include "masterdata/rules/import_rows.h"
#include "masterdata/rules/import_sheet.h"
#include "masterdata/rules/import_target.h"
#include "masterdata/rules/import_workbook.h"

class DataGrid;
class PickerComboBox;
class QComboBox;
class QPushButton;
class Tdm;

// The spreadsheet import page shared by goods, trading units and employees, a thin view over the
// import rules: step one loads a sheet into the preview grid, step two maps sheet columns to the
// fields of the target and fixes the category and the choices for all rows; "开始导入" runs the
// import and closes the page when it succeeds; "打开模板" opens the target's template file.
//
// Both load buttons read the file through the program's own readers (.xls and .xlsx, whichever
// the content is); they differ only in the mode they remember and the wording of a failure. A
// failed load empties the preview and the mapping, so that no rows of an earlier file are left
// ready to import.
class TfrmExcelImport : public TfrmBase {
    Q_OBJECT
public:
    enum Mode { Fast = 1, Compatible = 2 };

    TfrmExcelImport(Tdm& dm, const ImportTarget& target, QWidget* parent = nullptr);
    ~TfrmExcelImport() override;

    // A load button: asks for a file and loads it.
    void LoadExcel(Mode mode);
    // Opens the file and shows its first sheet; false after the failure message.
    bool LoadFile(const QString& path, Mode mode);
    // Shows another sheet of the open file (the sheet list does so when it changes).
    bool LoadSheet(int index);
    // "开始导入". True when the rows were imported (the page then closes).
    bool StartImport();
    // "打开模板".
    void OpenTemplate();

    // The box of an object name (mapping, choice or category box), nullptr when none.
    QComboBox* box(const QString& objectName) const;
    // Chooses a sheet column for a mapping box ("" clears it); false when the column is unknown.
    bool mapColumn(const QString& boxName, const QString& column);
    void setCategory(const QString& reference);

    const ImportSheet& preview() const { return preview_; }
    // The mode of the last load (Fast or Compatible) and the file it opened (empty after a failure).
    int iType() const { return iType_; }
    const QString& strExcel() const { return strExcel_; }
    const ImportTarget& target() const { return target_; }

    QPushButton* btnFast;
    QPushButton* btnCompatible;
    QPushButton* btnImport;
    QPushButton* btnTemplate;
    QPushButton* btnClose;
    QComboBox* cbbSheet;
    DataGrid* DBGrid;

private:
    void buildControls();
    QWidget* buildStepOne();
    QWidget* buildStepTwo();
    void showPreview(ImportSheet sheet);
    void clearPreview();
    void loadFailed(Mode mode, const QString& reason);
    ImportSelection selection() const;
    QString pickCategory();

    Tdm& dm_;
    const ImportTarget& target_;
    ImportWorkbook workbook_;
    ImportSheet preview_;
    QHash<QString, QComboBox*> fieldBoxes_;   // by target column
    QHash<QString, QComboBox*> choiceBoxes_;  // by object name
    PickerComboBox* categoryBox_ = nullptr;
    int iType_ = 0;
    QString strExcel_;
};
