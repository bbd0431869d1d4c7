#pragma once

#include <QStringList>

namespace fb {
class Connection;
}

// The tables and columns that make a database an account set of this program: every table of the
// schema with every column the program reads or writes. A database without one of them (another
// program's database, an account set cut down by hand) is refused where a whole account set is needed.
class AccountSetShape {
public:
    // The "TABLE.COLUMN" parts missing from the database, empty when it has them all. Throws
    // fb::Error when the system tables cannot be read.
    static QStringList missingParts(fb::Connection& con);
};
