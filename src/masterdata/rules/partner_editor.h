#pragma once

#include <QString>
#include <optional>

#include "framework/rules/op_type.h"

class Tdm;

// What the trading-unit input page holds, as typed (the editor trims).
struct PartnerRecord {
    QString code;
    QString name;
    QString imCode;
    QString classRef;  // category reference "ID)name"
    QString state;     // "启用" or "停用"
    QString man;
    QString phone;
    QString addr;
    QString fax;
    QString email;
    QString url;
    QString bank;
    QString acc;
    QString tax;
    QString note;
};

// The input of TfrmEditCustom that the page focuses after a failed check.
enum class PartnerInput { None, Code, Name, State, Class };

// The save rules of the trading-unit input page without a window: the checks in their order,
// the insert and the update of one row, and the code change that moves the bills along.
class PartnerEditor {
public:
    explicit PartnerEditor(Tdm& dm) : dm_(dm) {}

    // CheckInput: nullopt when the save may go on; otherwise the input to focus after the warning
    // (None when the operator declined the question about stopping the unit).
    std::optional<PartnerInput> CheckInput(const PartnerRecord& r, TOpType mode);

    // SaveNewRecord: with autoCode a fresh code is taken (the one stored goes into r.code).
    // False after "提示：" + message, or after the code message of the data module.
    bool SaveNew(PartnerRecord& r, bool autoCode);
    // SaveChangedRecord of the row of originalCode. False after "提示：" + message.
    bool SaveChanged(const QString& originalCode, const PartnerRecord& r);
    // The stored row of a code as the page shows it; nullopt when there is none.
    std::optional<PartnerRecord> Load(const QString& code);

    // "修改编码" with the answer of the input box. Changed: the code moved, in bills too.
    enum class CodeChange { Nothing, Refused, Changed, Failed };
    CodeChange ChangeCode(const QString& oldCode, const QString& answer);

    static QString StateInUse() { return QStringLiteral("启用"); }
    static QString StateStopped() { return QStringLiteral("停用"); }

private:
    Tdm& dm_;
};
