/*
 * An in-memory table of typed columns and rows with a cursor. Computed columns hold a function per
 * column that is run again for a row whenever one of its cells is written, and for every row on
 * reload. Rows are found and sorted through compareValues, which compares Decimal against other
 * numbers or numeric text by value. displayText and formatValue turn cells into text through
 * numeric, boolean and date formats. reload swaps in a freshly fetched result but keeps the
 * computed columns and display formats of the old one. setSource and setRowWindow only store the
 * statement, its parameters and the row window.
 */
#include "data/dataset.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/decimal.h"
#include "core/display_format.h"
#include "data/scaled_number.h"

namespace {

// Raised by requireColumn and so by every by-name accessor; the message names the missing column.
[[noreturn]] void noSuchColumn(const QString& name) {
    throw std::out_of_range(QStringLiteral("字段 %1 不存在。").arg(name).toStdString());
}

bool isDecimal(const QVariant& v) { return v.metaType() == QMetaType::fromType<Decimal>(); }

// A numeric display format: "0.00", "#,##0.00", "0.", "0", "0.####".
struct NumberFormat {
    // True when a comma appears before the decimal point, anywhere in the integer part.
    bool grouping = false;
    int minDecimals = 0;
    int maxDecimals = 0;
};

// After the first '.', each '0' counts as a required decimal and each '#' as an optional one,
// stopping at the first other character. For example, "#,##0.00##" gives grouping, min 2, max 4,
// while "0." and "0" both give 0 and 0.
NumberFormat parseNumberFormat(const QString& format) {
    NumberFormat f;
    const int point = format.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? format : format.left(point);
    f.grouping = intPart.contains(QLatin1Char(','));
    if (point >= 0) {
        for (int i = point + 1; i < format.size(); ++i) {
            if (format[i] == QLatin1Char('0')) {
                ++f.minDecimals;
                ++f.maxDecimals;
            } else if (format[i] == QLatin1Char('#')) {
                ++f.maxDecimals;
            } else {
                break;
            }
        }
    }
    // Caps the maximum decimals at 18 and keeps the minimum from exceeding the maximum.
    f.maxDecimals = qMin(f.maxDecimals, 18);
    f.minDecimals = qMin(f.minDecimals, f.maxDecimals);
    return f;
}

// Inserts a comma every three digits from the right of the integer part, leaving the sign and the
// fraction untouched. For example, "-1234567.5" gives "-1,234,567.5": commas go in at index 4 and
// then at index 1, and the loop stops before index 0, so no comma leads.
QString groupThousands(const QString& text) {
    const bool negative = text.startsWith(QLatin1Char('-'));
    QString digits = negative ? text.mid(1) : text;
    const int point = digits.indexOf(QLatin1Char('.'));
    QString intPart = point < 0 ? digits : digits.left(point);
    const QString rest = point < 0 ? QString() : digits.mid(point);
    for (int i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + intPart + rest;
}

// raw / 10^decimals shown with a numeric format; rounding half away from zero.
QString formatScaled(int64_t raw, int decimals, const QString& format) {
    // With no format, the text is left entirely to scaled::toText.
    if (format.isEmpty()) return scaled::toText(raw, decimals, true);
    const NumberFormat f = parseNumberFormat(format);
    scaled::Wide v = raw;
    int shown = decimals;
    // Rounds only when the format allows fewer decimals than the value carries. For example, raw
    // 12350 at 4 decimals with "0.00" is divided by 100 to give 123.5, which rounds away from zero
    // to 124 and shows as 1.24.
    if (f.maxDecimals < decimals) {
        v = scaled::divHalfAway(v, scaled::pow10(decimals - f.maxDecimals));
        shown = f.maxDecimals;
    }
    QString text;
    if (v > INT64_MAX || v < INT64_MIN) {
        text = QString::number(static_cast<double>(v), 'f', 0);  // cannot happen after dividing
    } else {
        text = scaled::toText(static_cast<int64_t>(v), shown, false);
    }
    // Pad to the minimum decimals, trim optional ones.
    int point = text.indexOf(QLatin1Char('.'));
    // The number of decimals the text now has, 0 when it has no point.
    int have = point < 0 ? 0 : text.size() - point - 1;
    // Trailing zeros are trimmed only down to the required decimals, so 1.5000 under "0.####"
    // becomes "1.5".
    while (have > f.minDecimals && text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
        --have;
    }
    // Drops a point left with nothing after it.
    if (have == 0 && point >= 0) text.chop(1);
    // Pads up to the required decimals. For example, integer 7 under "0.00" becomes "7" then "7."
    // then "7.00".
    if (have < f.minDecimals) {
        if (have == 0) text += QLatin1Char('.');
        text += QString(f.minDecimals - have, QLatin1Char('0'));
    }
    // A value that rounds to zero carries no minus sign.
    if (text.startsWith(QLatin1Char('-')) && !std::any_of(text.begin(), text.end(), [](QChar c) {
            return c >= QLatin1Char('1') && c <= QLatin1Char('9');
        }))
        text.remove(0, 1);
    return f.grouping ? groupThousands(text) : text;
}

// Only the listed built-in integer and floating types and Decimal count as numbers; text does not.
bool isNumber(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::Double:
        case QMetaType::Float: return true;
        default: return isDecimal(v);
    }
}

// A number as ten-thousandths (Decimal's own scale); false when it has no exact such form.
bool tenThousandthsOf(const QVariant& v, int64_t* raw) {
    // A Decimal gives its raw value directly. A double or float goes through 8-decimal text, so
    // parse decides whether the extra digits fit. Text is parsed as written, and any other type is
    // read as an integer and rescaled.
    if (isDecimal(v)) {
        *raw = v.value<Decimal>().raw();
        return true;
    }
    switch (v.metaType().id()) {
        case QMetaType::Double:
        case QMetaType::Float: return scaled::parse(QString::number(v.toDouble(), 'f', 8), Decimal::kDecimals, raw);
        case QMetaType::QString: return scaled::parse(v.toString(), Decimal::kDecimals, raw);
        default: return scaled::rescale(v.toLongLong(), 0, Decimal::kDecimals, raw);
    }
}

// Returns a negative, zero or positive value. Invalid values sort before all others, and two
// invalid values are equal.
int compareValues(const QVariant& a, const QVariant& b) {
    const bool an = !a.isValid(), bn = !b.isValid();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    // Against a Decimal, numbers and numeric text compare by value ("100" finds 100.0000).
    const auto numeric = [](const QVariant& v) { return isNumber(v) || v.metaType().id() == QMetaType::QString; };
    if ((isDecimal(a) || isDecimal(b)) && numeric(a) && numeric(b)) {
        int64_t x = 0, y = 0;
        // When either side cannot be converted to ten-thousandths, the numeric comparison is
        // skipped and the general rules below apply.
        if (tenThousandthsOf(a, &x) && tenThousandthsOf(b, &y)) return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.metaType().id() == QMetaType::QString && b.metaType().id() == QMetaType::QString)
        return QString::localeAwareCompare(a.toString(), b.toString());
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less) return -1;
    if (order == QPartialOrdering::Greater) return 1;
    if (order == QPartialOrdering::Equivalent) return 0;
    return QString::compare(a.toString(), b.toString());  // unrelated types: by their text
}

}  // namespace

// Throws out_of_range for an index outside the columns.
const DataSetColumn& DataSet::column(int col) const {
    checkColumn(col);
    return columns_[col];
}

// Matches names without regard to case and returns the first match, or -1 when none matches.
int DataSet::columnIndex(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int DataSet::requireColumn(const QString& name) const {
    const int col = columnIndex(name);
    if (col < 0) noSuchColumn(name);
    return col;
}

// Every existing row gets an empty cell, and compute_ gets an empty entry, so that both stay as
// wide as columns_.
int DataSet::addColumn(const QString& name, FieldType type, int size) {
    DataSetColumn c;
    c.name = name;
    c.type = type;
    c.size = size;
    columns_.append(c);
    compute_.append(ComputeFn());
    for (auto& row : rows_) row.append(QVariant());
    return columns_.size() - 1;
}

// A column already holding the name is turned into the computed column, and its stored values are
// overwritten. Every existing row is filled at once.
int DataSet::addComputedColumn(const QString& name, FieldType type, ComputeFn compute) {
    int col = columnIndex(name);
    if (col < 0) col = addColumn(name, type);
    columns_[col].type = type;
    columns_[col].computed = true;
    compute_[col] = std::move(compute);
    for (int r = 0; r < rows_.size(); ++r) rows_[r][col] = compute_[col](*this, r);
    return col;
}

void DataSet::setDisplayFormat(const QString& name, const QString& format) {
    columns_[requireColumn(name)].displayFormat = format;
}

QString DataSet::displayFormat(const QString& name) const { return columns_[requireColumn(name)].displayFormat; }

QVariant DataSet::value(int row, int col) const {
    checkRow(row);
    checkColumn(col);
    return rows_[row][col];
}

QVariant DataSet::value(int row, const QString& name) const { return value(row, requireColumn(name)); }

// Computed columns refuse direct writes. After a write, recompute(row) refreshes the row's
// computed cells so that they follow the new value.
void DataSet::setValue(int row, int col, const QVariant& v) {
    checkRow(row);
    checkColumn(col);
    if (columns_[col].computed)
        throw std::logic_error(QStringLiteral("计算字段 %1 不能直接赋值。").arg(columns_[col].name).toStdString());
    rows_[row][col] = v;
    recompute(row);
}

void DataSet::setValue(int row, const QString& name, const QVariant& v) { setValue(row, requireColumn(name), v); }

QVariantMap DataSet::rowMap(int row) const {
    checkRow(row);
    QVariantMap map;
    for (int c = 0; c < columns_.size(); ++c) map.insert(columns_[c].name, rows_[row][c]);
    return map;
}

// Missing values stay empty, and values beyond the column count are ignored. Computed slots are
// left empty here for recompute to fill.
QVector<QVariant> DataSet::makeRow(const QVariantList& values) const {
    QVector<QVariant> row(columns_.size());
    for (int c = 0; c < columns_.size() && c < values.size(); ++c) {
        if (!columns_[c].computed) row[c] = values[c];
    }
    return row;
}

int DataSet::appendRow(const QVariantList& values) {
    insertRow(rows_.size(), values);
    return rows_.size() - 1;
}

// An unknown key throws through requireColumn, and columns absent from the map stay empty.
int DataSet::appendRow(const QVariantMap& values) {
    QVariantList list;
    list.resize(columns_.size());
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) list[requireColumn(it.key())] = it.value();
    return appendRow(list);
}

// A row equal to the size appends. The new row becomes current and eof is cleared.
void DataSet::insertRow(int row, const QVariantList& values) {
    if (row < 0 || row > rows_.size()) throw std::out_of_range("row out of range");
    rows_.insert(row, makeRow(values));
    recompute(row);
    current_ = row;
    eof_ = false;
}

// A current row after the removed one shifts down by one so that it stays on the same data, then
// is bounded to the last row. For example, with five rows, current 3 and row 1 removed, current
// becomes 2.
void DataSet::removeRow(int row) {
    checkRow(row);
    rows_.removeAt(row);
    if (rows_.isEmpty()) {
        current_ = -1;
    } else {
        current_ = qBound(0, current_ > row ? current_ - 1 : current_, rows_.size() - 1);
    }
    eof_ = false;
}

void DataSet::clearRows() {
    rows_.clear();
    current_ = -1;
    eof_ = false;
}

// An invalid value matches only an invalid cell. Two strings compare under cs, and anything else
// goes through compareValues, so a Decimal cell of 100 matches "100". Returns the first matching
// row, or -1 when none matches.
int DataSet::locate(const QString& name, const QVariant& v, Qt::CaseSensitivity cs) const {
    const int col = requireColumn(name);
    for (int r = 0; r < rows_.size(); ++r) {
        const QVariant& cell = rows_[r][col];
        if (!cell.isValid() || !v.isValid()) {
            if (cell.isValid() == v.isValid()) return r;
        } else if (cell.metaType().id() == QMetaType::QString && v.metaType().id() == QMetaType::QString) {
            if (cell.toString().compare(v.toString(), cs) == 0) return r;
        } else if (compareValues(cell, v) == 0) {
            return r;
        }
    }
    return -1;
}

// The stable sort keeps equal rows in their previous order. The cursor moves to the first row
// afterwards.
void DataSet::sortByColumn(int col, Qt::SortOrder order) {
    checkColumn(col);
    std::stable_sort(rows_.begin(), rows_.end(), [&](const QVector<QVariant>& a, const QVector<QVariant>& b) {
        const int c = compareValues(a[col], b[col]);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    current_ = rows_.isEmpty() ? -1 : 0;
    eof_ = false;
}

void DataSet::setCurrentRow(int row) {
    checkRow(row);
    current_ = row;
    eof_ = false;
}

// first, prior and last clear eof, while only next sets it.
bool DataSet::first() {
    eof_ = false;
    if (rows_.isEmpty()) return false;
    current_ = 0;
    return true;
}

// At the last row, next sets eof and leaves the cursor on that row. On an empty set it returns
// false and leaves eof unchanged.
bool DataSet::next() {
    if (rows_.isEmpty()) return false;
    if (current_ + 1 >= rows_.size()) {
        eof_ = true;
        return false;
    }
    ++current_;
    return true;
}

bool DataSet::prior() {
    eof_ = false;
    if (current_ <= 0) return false;
    --current_;
    return true;
}

bool DataSet::last() {
    eof_ = false;
    if (rows_.isEmpty()) return false;
    current_ = rows_.size() - 1;
    return true;
}

// The name is checked before the cursor, so an unknown column throws even when there is no current
// row.
QVariant DataSet::value(const QString& name) const {
    const int col = requireColumn(name);
    if (current_ < 0) return QVariant();
    return rows_[current_][col];  // at eof() the last row stays current
}

void DataSet::setValue(const QString& name, const QVariant& v) {
    if (current_ < 0) throw std::out_of_range("no current row");
    setValue(current_, name, v);
}

// A boolean cell with no format of its own gets a default chosen from the column name.
QString DataSet::displayText(int row, int col) const {
    checkColumn(col);
    const QVariant v = value(row, col);
    QString format = columns_[col].displayFormat;
    if (format.isEmpty() && v.metaType().id() == QMetaType::Bool)
        format = defaultBooleanFormat(columns_[col].name);
    return formatValue(v, columns_[col].type, format);
}

// Names ending in STATE, in any case, get 启用;停用; every other name gets 是;否.
QString DataSet::defaultBooleanFormat(const QString& column) {
    // SPSTATE, CUSSTATE, EMPSTATE, CKSTATE: whether a master row is in use.
    return column.endsWith(QLatin1String("STATE"), Qt::CaseInsensitive) ? QStringLiteral("启用;停用")
                                                                        : QStringLiteral("是;否");
}

QString DataSet::displayText(int row, const QString& name) const { return displayText(row, requireColumn(name)); }

// Null or invalid values give empty text. A Decimal tries the program's DisplayFormat first and
// otherwise is formatted at Decimal's own scale.
QString DataSet::formatValue(const QVariant& v, FieldType type, const QString& format) {
    if (!v.isValid() || v.isNull()) return QString();
    if (isDecimal(v)) {
        const Decimal d = v.value<Decimal>();
        if (DisplayFormat::isValid(format)) return d.format(format);  // the program's own "0.00" formats
        return formatScaled(d.raw(), Decimal::kDecimals, format);
    }
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Long: return formatScaled(v.toLongLong(), 0, format);
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            // With no format, or a value that is not finite, the number is shown with 15
            // significant digits.
            if (format.isEmpty() || !std::isfinite(d)) return QString::number(d, 'g', 15);
            // Through decimal text, so that display rounding is half away from zero.
            int64_t raw = 0;
            // When the 8-decimal text cannot be parsed, the fallback is fixed notation with the
            // format's minimum decimals.
            if (scaled::parse(QString::number(d, 'f', 8), 8, &raw)) return formatScaled(raw, 8, format);
            return QString::number(d, 'f', parseNumberFormat(format).minDecimals);
        }
        case QMetaType::Bool: {
            // A format containing ';' is split into the true text and the false text; a missing
            // part gives empty text.
            const QStringList texts = (format.contains(QLatin1Char(';')) ? format : QStringLiteral("是;否"))
                                          .split(QLatin1Char(';'));
            return v.toBool() ? texts.value(0) : texts.value(1);
        }
        case QMetaType::QDate:
            return v.toDate().toString(format.isEmpty() ? QStringLiteral("yyyy-MM-dd") : format);
        case QMetaType::QTime: return v.toTime().toString(format.isEmpty() ? QStringLiteral("hh:mm:ss") : format);
        case QMetaType::QDateTime:
            return v.toDateTime().toString(format.isEmpty() ? QStringLiteral("yyyy-MM-dd hh:mm:ss") : format);
        case QMetaType::QByteArray:
            // A Blob column shows a placeholder unless it is empty; other byte arrays are decoded
            // as UTF-8.
            if (type == FieldType::Blob) return v.toByteArray().isEmpty() ? QString() : QStringLiteral("(BLOB)");
            return QString::fromUtf8(v.toByteArray());
        default: return v.toString();
    }
}

void DataSet::setSource(const QString& sql, const QVariantMap& params) {
    sql_ = sql;
    params_ = params;
}

// A negative skip becomes 0, and any negative maxRows becomes -1.
void DataSet::setRowWindow(int skip, int maxRows) {
    skip_ = qMax(0, skip);
    maxRows_ = maxRows < 0 ? -1 : maxRows;
}

// The columns and rows of fresh are taken over. Each old computed column is then attached again,
// either by taking over the same-named fresh column or by being appended. An old display format is
// copied only onto a same-named column that has none.
void DataSet::reload(const DataSet& fresh) {
    QVector<DataSetColumn> oldColumns = columns_;
    QVector<ComputeFn> oldCompute = compute_;
    columns_ = fresh.columns_;
    compute_ = fresh.compute_;
    rows_ = fresh.rows_;
    // Display formats by name; computed columns come back at the end, in their order.
    for (int i = 0; i < oldColumns.size(); ++i) {
        const DataSetColumn& old = oldColumns[i];
        if (old.computed) {
            int col = columnIndex(old.name);
            if (col < 0) {
                col = addColumn(old.name, old.type, old.size);
            }
            columns_[col].computed = true;
            columns_[col].type = old.type;
            compute_[col] = oldCompute[i];
        }
        const int col = columnIndex(old.name);
        if (col >= 0 && columns_[col].displayFormat.isEmpty()) columns_[col].displayFormat = old.displayFormat;
    }
    recomputeAll();
    current_ = rows_.isEmpty() ? -1 : 0;
    eof_ = false;
}

// Computed columns run in column order, so a computed function already sees refreshed values in
// computed columns to its left.
void DataSet::recompute(int row) {
    checkRow(row);
    for (int c = 0; c < columns_.size(); ++c) {
        if (columns_[c].computed && compute_[c]) rows_[row][c] = compute_[c](*this, row);
    }
}

void DataSet::recomputeAll() {
    for (int r = 0; r < rows_.size(); ++r) recompute(r);
}

// Messages count rows from 1, so row index 0 is reported as 第 1 行.
void DataSet::checkRow(int row) const {
    if (row < 0 || row >= rows_.size())
        throw std::out_of_range(QStringLiteral("第 %1 行不存在。").arg(row + 1).toStdString());
}

// Column messages also count from 1.
void DataSet::checkColumn(int col) const {
    if (col < 0 || col >= columns_.size())
        throw std::out_of_range(QStringLiteral("第 %1 列不存在。").arg(col + 1).toStdString());
}
