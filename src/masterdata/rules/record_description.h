#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <cstddef>
#include <optional>

#include "core/sys_options.h"
#include "data/code_sequence.h"

// One column of a master row as its input page holds it.
struct RecordField {
    enum class Type {
        Text,      // stored trimmed
        State,     // a BOOLEAN column, shown as one of the two state texts
        ClassRef,  // CLASSID, shown as the category reference "ID)name"
        Date,      // a date without time
    };
    QString column;  // "CUSNAME"
    Type type = Type::Text;
};

// A check of the input page: an input empty after trimming stops the save with the warning,
// and the page focuses the input of the column.
struct RequiredField {
    QString column;
    QString warning;
};

// A column of another table that names master rows by their key: a named row is never deleted,
// and a key change moves the naming rows along in the same transaction.
struct KeyReference {
    QString table;
    QString column;
};

// A default kept in the session and in SysSet.ini (the default handler, the default warehouse).
struct DefaultSetting {
    QString SysOptions::*option = nullptr;  // nullptr: the kind keeps no default
    QString iniKey;                         // "DefaultEmp"
    QString column;                         // the value that becomes the default
    QString notWrittenWarning;              // SysSet.ini could not be written
    bool clearedOnDelete = false;           // deleting the row empties the loaded default
};

// What sets one kind of master row (trading partner, employee, warehouse) apart from the others:
// its table and key, the fields its input page edits, the checks, the rows that name it and
// every message its pages show. The editor, the list rules and the pages read it; none of them
// knows a kind by name.
struct RecordDescription {
    QString table;        // "ZLCUSTOM"
    QString keyColumn;    // "CUSCODE": the code, or the name for warehouses
    QString nameColumn;   // "CUSNAME"
    QString orderBy;      // order of the list, "CUSCODE ASC"
    QString stateColumn;  // "CUSSTATE"
    QStringList states;   // the state texts; the first means in use, "启用", "停用"
    QString classTable;   // category tree, "ZlCustomClass"; empty: no categories
    QString imColumn;     // mnemonic column, "IMCODE"; empty: none

    // The columns the input page edits, the key first, in the order of the insert. The audit
    // columns INPUTDATE, LASTDATE and OPERMAN are set by the editor.
    QVector<RecordField> fields;
    // Columns only a new row gets (the opening balances of a trading partner).
    QVariantMap insertExtras;
    // True when saving an edited row may change its key (the staff number); otherwise the key
    // changes only through ChangeKey.
    bool keyEditedInPlace = false;

    // Automatic codes: the kind of code and the option that turns them on.
    std::optional<CodeKind> codeKind;
    bool SysOptions::*autoCodeOption = nullptr;
    QString autoCodeIniKey;

    // The checks of the input page, in their order, then the duplicate key on add.
    QVector<RequiredField> required;
    QString duplicateWarning;
    // Asked before a row is saved stopped; empty: nothing is asked.
    QString stopQuestion;
    // An update refused for a duplicate key; empty: the engine's text after "提示：".
    QString updateDuplicateWarning;
    QString updateErrorPrefix;  // before the engine's text of another failed update

    QVector<KeyReference> references;
    QString keyTakenWarning;  // ChangeKey onto a stored key
    QString keyGoneError;     // ChangeKey of a row no longer stored; %1 is the key
    QString keyChangedInfo;

    DefaultSetting defaultSetting;

    // The list page.
    QString noRowsWarning;  // delete on an empty list
    QString noEditWarning;  // edit on an empty list
    QString usedWarning;    // delete of a row another table names
    QString deleteQuestion;
    QString noImRowsWarning;  // mnemonics of an empty list
    QString imDoneInfo;

    QString inUseState() const { return states.value(0); }
    QString stoppedState() const { return states.value(1); }
};

// The values of one master row as its input page holds them, by column: texts as typed, the
// state as its text, the category as its reference text, dates as QDate.
struct RecordValues {
    QVariantMap fields;
    bool makeDefault = false;  // "设为默认..." where the kind keeps a default

    QString text(const QString& column) const { return fields.value(column).toString(); }
};

// A text member of a kind's record struct and the column that stores it: the table the record
// struct converts itself to and from RecordValues with.
template <class Record>
struct RecordMember {
    const char* column;
    QString Record::*member;
    RecordField::Type type;
};

template <class Record, std::size_t N>
void AppendFields(QVector<RecordField>& fields, const RecordMember<Record> (&members)[N]) {
    for (const auto& m : members) fields.append({QString::fromLatin1(m.column), m.type});
}

template <class Record, std::size_t N>
void PutMembers(const Record& r, const RecordMember<Record> (&members)[N], RecordValues& v) {
    for (const auto& m : members) v.fields.insert(QString::fromLatin1(m.column), r.*m.member);
}

template <class Record, std::size_t N>
void TakeMembers(const RecordValues& v, const RecordMember<Record> (&members)[N], Record& r) {
    for (const auto& m : members) r.*m.member = v.text(QString::fromLatin1(m.column));
}
