#pragma once

#include <QDate>
#include <QString>

#include "masterdata/rules/record_editor.h"
#include "masterdata/rules/record_list_rules.h"

// An employee as the input page holds it, typed (the editor trims).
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

    // The input of TfrmEditEmployee the page focuses after a failed check.
    enum class Input { Code, Name, Sex, Class, State };

    static const RecordDescription& Description();
    RecordValues values() const;
    static EmployeeRecord FromValues(const RecordValues& v);
    static Input InputOf(const QString& column);
};

using EmployeeInput = EmployeeRecord::Input;
// The save rules of the employee input page: the staff number may change in place (a number that
// another employee has is refused by the database), the default handler is kept in SysSet.ini.
using EmployeeEditor = RecordEditorOf<EmployeeRecord>;
// The list operations of the employee page: bills, warehouses and operators keep an employee's
// name as text, so nothing blocks the delete.
using EmployeeListRules = RecordListRulesOf<EmployeeRecord>;
