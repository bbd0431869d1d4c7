#pragma once

#include <QList>
#include <QString>

class Tdm;

// The employees an operator can be linked to: those in service, by code. Read for the plain
// employee list of the operator input page.
class EmployeeChoices {
public:
    struct Employee {
        QString code;  // trimmed
        QString name;  // trimmed
    };

    explicit EmployeeChoices(Tdm& dm) : dm_(dm) {}

    // The employees in service ordered by code; a database error passes to the caller.
    QList<Employee> inService();

private:
    Tdm& dm_;
};
