#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace fb {
class Connection;
class Error;
}  // namespace fb

// The kinds of generated codes and where each is stored (the code column is the table's key).
enum class CodeKind {
    IssueBill,    // "CK." + yyyymmdd + "-" + number, BUSBILL.BILLCODE
    ReceiptBill,  // "RK." + yyyymmdd + "-" + number, BUSBILL.BILLCODE
    Goods,        // "S" + number, ZLSPINFO.SPCODE
    TradingUnit,  // "K" + number, ZLCUSTOM.CUSCODE
    Employee,     // "E" + number, ZLEMPLOYEE.EMPCODE
};

struct CodeTarget {
    QString table;
    QString column;
    QString header;
    bool dated = false;  // bill codes carry the day between header and number

    static CodeTarget of(CodeKind kind);
};

// Next codes from the codes stored so far. A code is its prefix (header, plus the day for bill
// codes: "CK.20250506-") followed by a decimal number of at least five digits.
//
// The next number is one above the highest stored one. The highest is found two ways, and the
// larger wins: the text maximum of the codes starting with the header (as codes were always
// compared), read at the number's first five characters; and the numeric maximum of the codes that
// are exactly prefix + digits. The second keeps counting past 99 999, where six-digit numbers no
// longer sort last as text.
//
// Only codes longer than the text maximum (or than prefix + five digits) can hold a larger number:
// a code no longer than that sorts at or below the text maximum, so its number is at most the
// maximum's first five digits. The numeric search therefore looks at those longer codes alone,
// which keeps it from reading and sorting every code of the prefix.
class CodeSequence {
public:
    // Bill codes: header + day "yyyymmdd", then "-" and the number (header "CK." -> 17 characters).
    static QString billPrefix(const QString& header, const QDate& day);

    // The number at the fixed place of a text maximum, nullopt when it is not a decimal number:
    // characters 13..17 of a bill code, 2..6 of a master code (counting the header's length).
    static std::optional<qint64> numberAtFixedPlace(const QString& maxCode, int firstIndex);

    // "00001" style: at least five digits.
    static QString formatNumber(qint64 number);

    // Reads both maxima for codes of `column` in `table` that start with `textPrefix`, where the
    // number begins after `numberPrefix` (textPrefix for master codes, textPrefix + "-" for bills).
    struct Maxima {
        QString textMax;                     // trimmed MAX(column), empty when no code
        std::optional<qint64> numericMax;    // of the well-formed codes longer than longerThan()
    };
    static Maxima readMaxima(fb::Connection& con, const QString& table, const QString& column,
                             const QString& textPrefix, const QString& numberPrefix);

    // The two statements of readMaxima. The first takes :sPrefix; the second :iLen (longerThan) and
    // :sPattern (numberPattern), the number starting at character numberFrom.
    static QString textMaxSql(const QString& table, const QString& column);
    static QString topNumberSql(const QString& table, const QString& column, int numberFrom);
    static QString numberPattern(const QString& numberPrefix);
    static int longerThan(const QString& textMax, const QString& numberPrefix);

    // True when the error is a violation of a primary or unique key of `table`.
    static bool isUniqueViolationOn(const fb::Error& error, const QString& table);
};
