/*
 * Builds Error values and classifies them by searching for codes anywhere in the status vector's
 * gds codes, not only the primary one. serverTimeout puts isc_network_error first unless it is
 * already present, so such an error also counts as connection lost.
 */
#include "data/fb/error.h"

#include <ibase.h>

#include <utility>

namespace fb {

// what_ is declared after message_, so it is built from the message already moved in. Putting
// what_ first would read a member not yet constructed.
Error::Error(QString message, int sqlCode, QVector<long> gdsCodes, QString sqlState)
    : message_(std::move(message)),
      sqlCode_(sqlCode),
      gdsCodes_(std::move(gdsCodes)),
      sqlState_(std::move(sqlState)),
      what_(message_.toUtf8()) {}

Error Error::serverTimeout(QString message, QVector<long> gdsCodes) {
    if (!gdsCodes.contains(isc_network_error)) gdsCodes.prepend(isc_network_error);
    // SQL code -902 and SQLSTATE 08006 mark a connection failure.
    Error error(std::move(message), -902, std::move(gdsCodes), QStringLiteral("08006"));
    error.serverTimeout_ = true;
    return error;
}

bool Error::isConnectionLost() const {
    static const long lost[] = {isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
                                isc_conn_lost,     isc_shutdown,     isc_att_shutdown,  isc_bad_db_handle};
    for (long code : lost) {
        if (gdsCodes_.contains(code)) return true;
    }
    return false;
}

bool Error::isUpdateConflict() const {
    return gdsCodes_.contains(isc_update_conflict) || gdsCodes_.contains(isc_deadlock) ||
           gdsCodes_.contains(isc_lock_conflict);
}

bool Error::isLockTimeout() const { return gdsCodes_.contains(isc_lock_timeout); }

bool Error::isUniqueViolation() const {
    return gdsCodes_.contains(isc_unique_key_violation) || gdsCodes_.contains(isc_no_dup);
}

}  // namespace fb
