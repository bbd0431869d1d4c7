/*
 * Turns each preview record into one map of insert parameters keyed by target column, ready for
 * the statement InsertSql builds from the same column list. Build first pairs every field with its
 * sheet column through mapping. It then fills one shared map with the choices, the category ID,
 * the constants and the audit values. For each record it copies that map, converts each mapped
 * cell through convert, checks code and name, and adds the mnemonic code. The first refusal ends
 * the run and leaves the caller's batch untouched.
 */
#include "masterdata/rules/import_rows.h"

#include <QRegularExpression>

#include "core/date_utils.h"
#include "core/decimal.h"
#include "core/pinyin_code.h"
#include "masterdata/rules/goods_input_rules.h"
#include "masterdata/rules/import_sheet.h"

namespace {

// The longest text the target tables' VARCHAR columns hold.
constexpr int kMaxTextLength = 1000;

// A date as spreadsheets and people write it: 2024-03-01, 2024/3/1, 2024.3.1 or 2024年3月1日,
// with or without a time after it (the time is dropped).
QDate cellDate(const QString& text) {
    // The regex is static, so it is compiled once. Each separator is matched on its own, so mixed
    // forms such as "2024-3.1" also match. For "2024/3/1 10:30" the captures are 2024, 3 and 1,
    // and the time is matched but discarded.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})\\s*[-/.年]\\s*(\\d{1,2})\\s*[-/"
                       ".月]\\s*(\\d{1,2})\\s*日?(?:[\\sT]+\\d{1,2}:\\d{1,2}(?::\\d{1,2})?)?$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch()) return QDate();
    // A match with impossible parts, such as month 13 or 2023-02-30, yields an invalid QDate;
    // convert turns that into a refusal.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

ImportRefusal refusal(ImportRefusal::Kind kind, const QString& text) { return ImportRefusal{kind, text}; }

// "EXCEL文件第5行“进价”列" - where a cell is, as the operator finds it in the file.
QString place(const ImportSheet& sheet, int record, int column) {
    // Uses the sheet's own row number and the preview column's header, so the operator can find
    // the cell in the file.
    return QStringLiteral("EXCEL文件第%1行“%2”列")
        .arg(sheet.sheetRow(record))
        .arg(sheet.table().column(column).name);
}

QString quoted(const QString& text) {
    constexpr int kShown = 30;
    // Long texts are cut so messages stay readable: a 40-character cell shows its first 30
    // characters followed by the ellipsis.
    return QStringLiteral("“%1”").arg(text.size() > kShown ? text.left(kShown) + QStringLiteral("……") : text);
}

}  // namespace

ImportRows::ImportRows(const ImportTarget& target, const ImportSelection& selection, ImportContext context)
    : target_(target), selection_(selection), context_(std::move(context)) {}

// The order is fields, choices, CLASSID, constants, IMCODE, then the audit columns. Every name
// here must also be a key in each row map Build produces, because each becomes a bound parameter.
QStringList ImportRows::columns() const {
    QStringList names;
    for (const ImportField& f : target_.fields) names.append(f.column);
    for (const ImportChoice& c : target_.choices) names.append(c.column);
    names.append(QStringLiteral("CLASSID"));
    for (const auto& constant : target_.constants) names.append(constant.first);
    names << QStringLiteral("IMCODE") << QStringLiteral("INPUTDATE") << QStringLiteral("LASTDATE")
          << QStringLiteral("OPERMAN");
    return names;
}

QString ImportRows::InsertSql() const {
    const QStringList names = columns();
    QStringList params;
    // Each parameter is named after its column (SPCODE becomes :SPCODE), so the row maps keyed by
    // column bind directly.
    for (const QString& name : names) params.append(QLatin1Char(':') + name);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(target_.table, names.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
}

QVector<ImportRows::Mapped> ImportRows::mapping(const ImportSheet& sheet) const {
    QVector<Mapped> mapped;
    for (const ImportField& f : target_.fields) {
        const QString name = selection_.columns.value(f.column).trimmed();
        // A field with no chosen preview column, or only a blank one, gets -1.
        mapped.append({&f, name.isEmpty() ? -1 : sheet.columnIndex(name)});
    }
    return mapped;
}

std::optional<ImportRefusal> ImportRows::convert(const ImportSheet& sheet, int record, const Mapped& m,
                                                 QVariant& value) const {
    // An unmapped field reads as an empty cell, so it gets the same default as a blank cell.
    const QString raw = m.sheetColumn < 0 ? QString() : sheet.cell(record, m.sheetColumn);
    const QString text = raw.trimmed();
    const ImportField& f = *m.field;
    switch (f.kind) {
        case ImportValueKind::Text:
            // The length is counted after trimming, in QString characters.
            if (text.size() > kMaxTextLength) {
                return refusal(
                    ImportRefusal::Kind::Error,
                    QStringLiteral("导入资料失败：%1的内容有%2个字符，超过了“%3”最多%4个字符的限制。")
                        .arg(place(sheet, record, m.sheetColumn))
                        .arg(text.size())
                        .arg(f.caption)
                        .arg(kMaxTextLength));
            }
            value = text;
            return std::nullopt;
        case ImportValueKind::Price:
        case ImportValueKind::Quantity: {
            const QString& format =
                f.kind == ImportValueKind::Price ? context_.priceFormat : context_.quantityFormat;
            // The same cell can be stored differently for prices and for limits, because each uses
            // its own format from the context.
            const std::optional<Decimal> number = StoredNumber(text, format);
            if (!number) {
                return refusal(ImportRefusal::Kind::Error,
                               QStringLiteral("导入资料失败：%1的内容%2不是有效的数字，不能作为“%3”导入。")
                                   .arg(place(sheet, record, m.sheetColumn), quoted(text), f.caption));
            }
            value = QVariant::fromValue(*number);
            return std::nullopt;
        }
        case ImportValueKind::Date: {
            if (text.isEmpty()) {
                // An empty or unmapped date is today's date from the context, not a refusal.
                value = context_.today;
                return std::nullopt;
            }
            const QDate date = cellDate(text);
            if (!date.isValid()) {
                return refusal(
                    ImportRefusal::Kind::Error,
                    QStringLiteral(
                        "导入资料失败：%1的内容%2不是有效的日期（例如2024-03-01），不能作为“%3”导入。")
                        .arg(place(sheet, record, m.sheetColumn), quoted(text), f.caption));
            }
            value = date;
            return std::nullopt;
        }
    }
    // Reached only for a kind outside the enum; value is then left unchanged.
    return std::nullopt;
}

std::optional<ImportRefusal> ImportRows::Build(const ImportSheet& sheet, ImportBatch& batch,
                                               const std::function<void(int)>& step) const {
    const QVector<Mapped> mapped = mapping(sheet);
    // The values every row shares.
    QVariantMap shared;
    for (const ImportChoice& c : target_.choices)
        shared.insert(c.column, c.valueOf(selection_.choices.value(c.box)));
    shared.insert(QStringLiteral("CLASSID"), ClassIdOf(selection_.category));
    for (const auto& constant : target_.constants) shared.insert(constant.first, constant.second);
    shared.insert(QStringLiteral("INPUTDATE"), context_.auditTime);
    shared.insert(QStringLiteral("LASTDATE"), context_.auditTime);
    shared.insert(QStringLiteral("OPERMAN"), context_.operatorName);

    const auto rowNote = [&](int record) {
        // Appended to the code and name messages, which, unlike convert's messages, do not name
        // the cell themselves.
        return QStringLiteral("\n\n（EXCEL文件第%1行）").arg(sheet.sheetRow(record));
    };
    ImportBatch result;
    const int records = sheet.recordCount();
    result.rows.reserve(records);
    for (int record = 0; record < records; ++record) {
        QVariantMap row = shared;
        QString code;
        QString name;
        // The code and the name (the first two fields) are looked at before the other cells.
        for (int i = 0; i < mapped.size(); ++i) {
            QVariant value;
            // A refused cell stops the whole build; rows already built are dropped with result.
            if (auto refused = convert(sheet, record, mapped.at(i), value)) return refused;
            row.insert(mapped.at(i).field->column, value);
            if (i == 0) code = value.toString();
            if (i != 1) continue;
            name = value.toString();
            // These checks run only after both the code and the name are converted, so a too-long
            // code text is refused first. An empty code (Info) wins over an empty name (Warning).
            // The later fields of that record are never converted.
            if (code.isEmpty())
                return refusal(ImportRefusal::Kind::Info, ImportEmptyCodeText() + rowNote(record));
            if (name.isEmpty())
                return refusal(ImportRefusal::Kind::Warning, target_.emptyNameText + rowNote(record));
        }
        // Built from the trimmed name.
        row.insert(QStringLiteral("IMCODE"), PinyinCode(name));
        result.rows.append(row);
        result.codes.append(code);
        result.sheetRows.append(sheet.sheetRow(record));
        // Reports counts of done records at each multiple of kStepRecords: 450 records give
        // step(200) and step(400), with no call for the final 50.
        if (step && (record + 1) % kStepRecords == 0) step(record + 1);
    }
    // The caller's batch is replaced only when every record passed.
    batch = std::move(result);
    return std::nullopt;
}
