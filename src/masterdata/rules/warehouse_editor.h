#pragma once

#include <QString>
#include <optional>

#include "framework/rules/op_type.h"

class Tdm;

// What the warehouse input page holds, as typed (the editor trims).
struct WarehouseRecord {
    QString name;
    QString addr;
    QString man;  // keeper, an employee's name
    QString phone;
    QString note;
    QString state;             // "启用" or "停用"
    bool makeDefault = false;  // "设为默认仓库"
};

// The input of TfrmEditCkInfo that the page focuses after a failed check.
enum class WarehouseInput { Name, Man, State };

// The save rules of the warehouse input page without a window: the checks, the insert and update
// of one row, the default warehouse (loaded option and SysSet.ini) and the rename that moves
// bills and stock rows along in the same transaction.
class WarehouseEditor {
public:
    explicit WarehouseEditor(Tdm& dm) : dm_(dm) {}

    std::optional<WarehouseInput> CheckInput(const WarehouseRecord& r, TOpType mode);
    // SaveNewRecord; false after "提示：" + message.
    bool SaveNew(const WarehouseRecord& r);
    // SaveChangedRecord of the row of originalName; false after its message.
    bool SaveChanged(const QString& originalName, const WarehouseRecord& r);
    std::optional<WarehouseRecord> Load(const QString& name);

    // "修改名称" with the answer of the input box. makeDefault is the page's "设为默认仓库";
    // a warehouse that was the default stays the default under its new name either way.
    enum class Rename { Nothing, Refused, Renamed, Failed };
    Rename RenameWarehouse(const QString& oldName, const QString& answer, bool makeDefault);

    // True when the loaded default warehouse is this name (both trimmed).
    bool IsDefault(const QString& name) const;

    static QString StateInUse() { return QStringLiteral("启用"); }
    static QString StateStopped() { return QStringLiteral("停用"); }

private:
    // SetDefault: the name becomes the loaded default and is written to SysSet.ini.
    void SetDefault(const QString& name);

    Tdm& dm_;
};
