#pragma once

#include <QString>
#include <exception>

#include "data/fb/error.h"
#include "data/write_conflict.h"

// The text of a caught failure as the messages show it: the database's own text for a database
// error (after a sentence saying so when another workstation held the rows), the exception's
// text otherwise.
inline QString ErrorText(const std::exception& e) {
    if (const auto* db = dynamic_cast<const fb::Error*>(&e)) {
        // A key stored twice is the operator's to mend (another code), not a matter of waiting.
        return isRowConflict(*db) ? conflictText(*db) : db->message();
    }
    return QString::fromUtf8(e.what());
}
