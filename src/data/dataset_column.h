#pragma once

#include <QString>

// The kind of value a DataSet column holds; each maps to one QVariant type.
enum class FieldType {
    Unknown,   // no value seen yet (e.g. a NULL-typed expression)
    Integer,   // SMALLINT, INTEGER                          -> int
    BigInt,    // BIGINT                                     -> qint64
    Decimal,   // NUMERIC/DECIMAL of any scale (4 decimals)  -> Decimal
    Double,    // FLOAT, DOUBLE PRECISION                    -> double
    Boolean,   // BOOLEAN                                    -> bool
    Date,      // DATE                                       -> QDate
    Time,      // TIME                                       -> QTime
    DateTime,  // TIMESTAMP                                  -> QDateTime (local time)
    String,    // CHAR (trimmed of pad), VARCHAR             -> QString
    Memo,      // BLOB SUB_TYPE TEXT                         -> QString
    Blob,      // BLOB (binary), CHAR/VARCHAR of OCTETS      -> QByteArray
};

// One column of a DataSet.
struct DataSetColumn {
    QString name;            // as the statement names it (alias), matched without regard to case
    FieldType type = FieldType::Unknown;
    int size = 0;            // declared length in characters for text columns, else 0
    QString displayFormat;   // see DataSet::displayText
    bool computed = false;   // filled by a callback, not read from the database
};
