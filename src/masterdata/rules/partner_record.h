#pragma once

#include <QString>

#include "masterdata/rules/record_editor.h"
#include "masterdata/rules/record_list_rules.h"

// A trading partner (往来单位, customer or supplier) as its input page holds it, typed (the editor
// trims).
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

    // The input of TfrmEditCustom the page focuses after a failed check.
    enum class Input { None, Code, Name, State, Class };

    static const RecordDescription& Description();
    RecordValues values() const;
    static PartnerRecord FromValues(const RecordValues& v);
    static Input InputOf(const QString& column);
};

using PartnerInput = PartnerRecord::Input;
// The save rules of the trading-partner input page; ChangeKey is "修改编码", which moves the
// bills along.
using PartnerEditor = RecordEditorOf<PartnerRecord>;
// The list operations of the trading-partner page; a partner that a bill names is never deleted.
using PartnerListRules = RecordListRulesOf<PartnerRecord>;
