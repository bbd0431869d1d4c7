#pragma once

#include <QString>

#include "masterdata/rules/record_editor.h"
#include "masterdata/rules/record_list_rules.h"

// A warehouse as its input page holds it, typed (the editor trims). The name is the key that
// bills and stock rows carry.
struct WarehouseRecord {
    QString name;
    QString addr;
    QString man;  // keeper, an employee's name
    QString phone;
    QString note;
    QString state;             // "启用" or "停用"
    bool makeDefault = false;  // "设为默认仓库"

    // The input of TfrmEditCkInfo the page focuses after a failed check.
    enum class Input { Name, Man, State };

    static const RecordDescription& Description();
    RecordValues values() const;
    static WarehouseRecord FromValues(const RecordValues& v);
    static Input InputOf(const QString& column);
};

using WarehouseInput = WarehouseRecord::Input;
// The save rules of the warehouse input page: the default warehouse (loaded option and
// SysSet.ini), and ChangeKey, "修改名称", which moves bills and stock rows along in the same
// transaction.
using WarehouseEditor = RecordEditorOf<WarehouseRecord>;
// The list operations of the warehouse page: neither a bill nor a stock row may be left pointing
// at a warehouse that no longer exists; deleting the default warehouse empties the loaded default.
using WarehouseListRules = RecordListRulesOf<WarehouseRecord>;
