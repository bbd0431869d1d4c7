#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "framework/rules/op_type.h"

class Tdm;

// What the employee input page holds, as typed (the editor trims).
struct EmployeeRecord {
    QString code;
    QString name;
    QString imCode;
    QString sex;       // "男性" or "女性"
    QString state;     // "在职" or "离职"
    QString classRef;  // department reference "ID)name"
    QDate inDate;
    QString phone;
    QString addr;
    QString note;
    bool makeDefault = false;  // "设为单据的默认经手人"
};

// The input of TfrmEditEmployee that the page focuses after a failed check.
enum class EmployeeInput { Code, Name, Sex, Class, State };

// The save rules of the employee input page without a window: the checks in their order, the
// insert and the update of one row (the staff number may change in place), and the default
// handler kept in SysSet.ini.
class EmployeeEditor {
public:
    explicit EmployeeEditor(Tdm& dm) : dm_(dm) {}

    // CheckInput: nullopt when the save may go on, else the input to focus after the warning.
    std::optional<EmployeeInput> CheckInput(const EmployeeRecord& r, TOpType mode);

    // SaveNewRecord: with autoCode a fresh staff number is taken (stored into r.code). False
    // after "提示：" + message or after the code message of the data module.
    bool SaveNew(EmployeeRecord& r, bool autoCode);
    // SaveChangedRecord of the row of originalCode; a number that another employee has is
    // refused by the database and reported as "系统已存在相同工号，请重新输入。".
    bool SaveChanged(const QString& originalCode, const EmployeeRecord& r);
    std::optional<EmployeeRecord> Load(const QString& code);

    // True when the loaded default handler is this name (both trimmed).
    bool IsDefault(const QString& name) const;

    static QString StateEmployed() { return QStringLiteral("在职"); }
    static QString StateLeft() { return QStringLiteral("离职"); }

private:
    // SetDefaultEmp: the name becomes the loaded default and is written to SysSet.ini.
    void SetDefaultEmp(const EmployeeRecord& r);

    Tdm& dm_;
};
