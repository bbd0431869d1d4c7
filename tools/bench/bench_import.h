#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include "bench_table.h"

class Tdm;
namespace raw {
class Attachment;
}

// The spreadsheet import of goods, end to end: a 20 000-row .xlsx as an operator would fill the
// goods template, read into the preview, checked, and inserted with the mnemonic codes
// (ImportWorkbook + SheetImport, as the import page runs them). The floor is the same
// parameter-array insert of the same rows on the bare API in one transaction. The imported rows
// are deleted again after each run (not timed).
class ImportBench {
public:
    static constexpr int kRows = 20000;

    ImportBench(Tdm& dm, raw::Attachment& floor, BenchTable& table, int runs);
    void run();

private:
    void writeFile();
    void removeImported();

    Tdm& dm_;
    raw::Attachment& floor_;
    BenchTable& table_;
    int runs_;
    QTemporaryDir dir_;
    QString file_;
    QVector<QStringList> cells_;  // the rows of the file, as written
};
