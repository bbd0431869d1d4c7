#pragma once

#include <QString>

// Switches synchronous page writes of a local database file on or off (the database header flag
// that gfix -write sync|async sets). Bulk filling runs with them off and switches them back on.
// Throws std::runtime_error with the engine's text.
void SetForcedWrites(const QString& databaseFile, bool on);
