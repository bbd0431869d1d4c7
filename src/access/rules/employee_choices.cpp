/*
 * Reads the employees with EMPSTATE true, ordered by code, and returns each as a trimmed code and
 * name pair; a query error is not caught.
 */
#include "access/rules/employee_choices.h"

#include "data/data_module.h"

QList<EmployeeChoices::Employee> EmployeeChoices::inService() {
    const DataSet rows =
        dm_.query(QStringLiteral("SELECT EMPCODE, EMPNAME FROM ZLEMPLOYEE WHERE EMPSTATE=TRUE ORDER BY EMPCODE"));
    QList<Employee> employees;
    employees.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r)
        employees.append({rows.value(r, 0).toString().trimmed(), rows.value(r, 1).toString().trimmed()});
    return employees;
}
