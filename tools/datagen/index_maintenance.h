#pragma once

#include <QString>
#include <QStringList>

namespace fb {
class Connection;
}

// Index upkeep of a generated account set.
namespace index_maintenance {

// Runs the CREATE INDEX statements of a schema file whose index does not exist yet (an older
// template may lack a newer index file). Returns the names of the indexes created.
QStringList applyMissingIndexes(fb::Connection& con, const QString& sqlFile);

// Recomputes the selectivity of every user index, as a maintained database has it after a
// backup and restore; the template's indexes were measured on empty tables.
int recomputeStatistics(fb::Connection& con);

}  // namespace index_maintenance
