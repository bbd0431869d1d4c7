#pragma once

#include <QString>
#include <optional>

#include "framework/rules/op_type.h"
#include "masterdata/rules/record_description.h"

class Tdm;

// The outcome of a key change ("修改编码", "修改名称").
enum class KeyChange { Nothing, Refused, Changed, Failed };

// The save rules of a master-data input page without a window, driven by the record's
// description: the checks in their order, the insert and the update of one row, the key change
// that moves the naming rows along, and the default kept in SysSet.ini. Messages go through the
// prompter.
class RecordEditor {
public:
    RecordEditor(Tdm& dm, const RecordDescription& description) : dm_(dm), d_(description) {}

    const RecordDescription& description() const { return d_; }

    // CheckInput: nullopt when the save may go on; otherwise the column whose input the page
    // focuses after the warning (empty after the operator declined the question about stopping).
    std::optional<QString> CheckInput(const RecordValues& r, TOpType mode);

    // SaveNewRecord: with autoCode a fresh code is taken. The stored key goes into r. False after
    // "提示：" + message, or after the code message of the data module.
    bool SaveNew(RecordValues& r, bool autoCode);
    // SaveChangedRecord of the row of originalKey; false after its message.
    bool SaveChanged(const QString& originalKey, const RecordValues& r);
    // The stored row of a key as the page shows it; nullopt when there is none.
    std::optional<RecordValues> Load(const QString& key);

    // The key change with the answer of the input box. makeDefault is the page's default box;
    // a row that was the default stays the default under its new key either way.
    KeyChange ChangeKey(const QString& oldKey, const QString& answer, bool makeDefault = false);

    // True when the loaded default is this value (both trimmed).
    bool IsDefault(const QString& value) const;

private:
    QVariantMap boundFields(const RecordValues& r) const;
    void keepDefault(const RecordValues& r, const QString& storedKey);
    void setDefault(const QString& value);

    Tdm& dm_;
    const RecordDescription& d_;
};

// RecordEditor over a record struct of one kind. The record gives its description and its
// conversion: static Description(), values(), static FromValues(), the type Input of its inputs and
// static InputOf(column).
template <class Record>
class RecordEditorOf {
public:
    using Input = typename Record::Input;

    explicit RecordEditorOf(Tdm& dm) : editor_(dm, Record::Description()) {}

    std::optional<Input> CheckInput(const Record& r, TOpType mode) {
        const auto failed = editor_.CheckInput(r.values(), mode);
        if (!failed) return std::nullopt;
        return Record::InputOf(*failed);
    }
    bool SaveNew(Record& r, bool autoCode = false) {
        RecordValues v = r.values();
        if (!editor_.SaveNew(v, autoCode)) return false;
        r = Record::FromValues(v);
        return true;
    }
    // The same for a record whose stored key the caller does not need.
    bool SaveNew(const Record& r, bool autoCode = false) {
        Record stored = r;
        return SaveNew(stored, autoCode);
    }
    bool SaveChanged(const QString& originalKey, const Record& r) {
        return editor_.SaveChanged(originalKey, r.values());
    }
    std::optional<Record> Load(const QString& key) {
        const auto v = editor_.Load(key);
        if (!v) return std::nullopt;
        return Record::FromValues(*v);
    }
    KeyChange ChangeKey(const QString& oldKey, const QString& answer, bool makeDefault = false) {
        return editor_.ChangeKey(oldKey, answer, makeDefault);
    }
    bool IsDefault(const QString& value) const { return editor_.IsDefault(value); }

private:
    RecordEditor editor_;
};
