#pragma once

#include <QString>
#include <exception>

#include "data/fb/error.h"

// The text of a caught failure as the access messages append it: the database's own text for a
// database error, the exception's text otherwise.
inline QString FailureText(const std::exception& e) {
    if (const auto* db = dynamic_cast<const fb::Error*>(&e)) return db->message();
    return QString::fromUtf8(e.what());
}
