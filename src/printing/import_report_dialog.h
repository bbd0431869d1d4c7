#pragma once

#include <QDialog>

class QLineEdit;
class Tdm;

// TfrmImPortReport "导入报表格式": a name and a template file; accepted only when the name is
// new and the file exists.
class TfrmImPortReport : public QDialog {
    Q_OBJECT
public:
    TfrmImPortReport(Tdm& dm, QWidget* parent = nullptr);
    QString reportName() const;
    QString fileName() const;
    // "导入": the checks in their order; closes with acceptance when all pass.
    void tryImport();
    void chooseFile();

private:
    Tdm& dm_;
    QLineEdit* edtName_;
    QLineEdit* edtFileName_;
};
