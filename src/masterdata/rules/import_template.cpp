/*
 * Builds an Excel 97-2003 import template for an import target: a header row from the captions of
 * the target's fields, then two sample rows picked by the target's table. Each sample text becomes
 * a cell by the field's kind. The writer is called in a fixed order: setTextColumns, begin, addRow
 * for each sample, then finish. Once a step fails, the later writer calls are skipped.
 */
#include "masterdata/rules/import_template.h"

#include <QDir>
#include <QSet>
#include <QVector>
#include <memory>

#include "core/spreadsheet/sheet_writer.h"
#include "masterdata/rules/import_target.h"

namespace {

// Two sample rows per table, cells in the order of the target's fields.
QVector<QStringList> samplesOf(const QString& table) {
    if (table == QLatin1String("ZLSPINFO")) {
        return {{"0001", "可口可乐 330ml", "可口可乐", "红色", "330ml", "6901234567892", "瓶", "2.5", "3.5",
                 "样例，导入前请删除", "10", "200"},
                {"0002", "A4复印纸 70g", "得力", "白色", "A4 70g", "6909876543210", "包", "18", "25", "", "5",
                 "100"}};
    }
    if (table == QLatin1String("ZLCUSTOM")) {
        return {{"0001", "北京华联商贸有限公司", "张经理", "中国工商银行北京分行", "北京市朝阳区建国路88号",
                 "010-65001234", "sales@example.com", "010-65001235", "www.example.com", "样例，导入前请删除",
                 "6222020200001234567", "91110105MA01234567"},
                {"0002", "上海宏达电子有限公司", "李女士", "中国建设银行上海分行",
                 "上海市浦东新区世纪大道100号", "021-58881234", "", "", "", "", "6227001234567890123", ""}};
    }
    // Any table other than the two above gets these six-cell samples.
    return {{"0001", "张三", "2024-03-01", "北京市海淀区中关村大街1号", "13800138000", "样例，导入前请删除"},
            {"0002", "李四", "2023-11-15", "北京市朝阳区望京街10号", "13900139000", ""}};
}

SheetCell cellOf(const ImportField& field, const QString& text) {
    if (text.isEmpty()) return SheetCell::empty();
    if (field.kind == ImportValueKind::Price || field.kind == ImportValueKind::Quantity) {
        return SheetCell::ofNumber(text.toDouble());
    }
    return SheetCell::ofText(text);
}

}  // namespace

bool WriteImportTemplate(const ImportTarget& target, const QString& folder, QString* error) {
    std::unique_ptr<SheetWriter> writer = SheetWriter::create(SpreadsheetFormat::Xls);
    QStringList header;
    QSet<int> textColumns;
    for (int i = 0; i < target.fields.size(); ++i) {
        const ImportField& f = target.fields.at(i);
        header.append(f.caption);
        if (f.kind == ImportValueKind::Text || f.kind == ImportValueKind::Date) textColumns.insert(i);
    }
    writer->setTextColumns(textColumns);
    const QString path = QDir(folder).filePath(target.templateFile);
    bool ok = writer->begin(path, QStringLiteral("Sheet1"), header);
    for (const QStringList& sample : samplesOf(target.table)) {
        QVector<SheetCell> cells;
        for (int i = 0; i < target.fields.size(); ++i)
            cells.append(cellOf(target.fields.at(i), sample.value(i)));
        ok = ok && writer->addRow(cells);
    }
    ok = ok && writer->finish();
    // The error is filled only when the caller passed a pointer.
    if (!ok && error) *error = writer->error();
    return ok;
}
