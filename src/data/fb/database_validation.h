#pragma once

#include <QString>

namespace fb {

// Validates a local database file fully through the embedded engine's service manager, the way
// "gfix -v -full -n" does: every page, every record and every index is read and checked, nothing is
// changed. Throws fb::Error with the engine's summary (e.g. "Number of index page errors : 3") when
// the file is damaged or is no database. The file must not be open in another process.
void validateDatabase(const QString& file);

}  // namespace fb
