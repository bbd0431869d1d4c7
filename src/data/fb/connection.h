#pragma once

#include <QString>
#include <QVariantMap>
#include <memory>

#include "data/dataset.h"
#include "data/fb/connect_params.h"
#include "data/fb/error.h"

namespace fb {

// Where a statement wants its page window: right after one of its SELECT keywords, typically of
// a derived table that orders narrow keys before the wide columns are joined to the rows of the
// page. WindowedSql replaces it with "FIRST n SKIP m"; run without a window it is a comment.
inline constexpr char kPageWindowMarker[] = "/*XM:PAGE*/";

// The statement with a page window: the marker replaced, or without one the statement as a
// derived table "SELECT FIRST n SKIP m * FROM (<sql>)", which keeps its ORDER BY.
QString WindowedSql(const QString& sql, int skip, int maxRows);
// As WindowedSql with the window clause given as text (" FIRST (:n) SKIP (:m)").
QString WindowedSql(const QString& sql, const QString& window);

namespace detail {
struct AttachmentCore;
}

// One attachment to a Firebird database (RAII: the destructor detaches and never throws).
// Movable, not copyable. All methods throw fb::Error with the database's message text.
class Connection {
public:
    Connection();
    explicit Connection(const ConnectParams& params);  // opens at once
    ~Connection();
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Attaches (closing a previous attachment first).
    void open(const ConnectParams& params);
    // Rolls back transactions still open on this connection, then detaches. Statements and
    // transactions made from it become unusable (using them throws fb::Error).
    void close();
    bool isOpen() const;
    // The parameters of the last open(), for reconnecting.
    const ConnectParams& params() const;
    // True when the database still answers (false when the connection is lost or closed).
    bool ping();

    // Creates a database file (or, with "host/port:path", a database on a server) with the
    // given page size and default character set UNICODE_FSS, and detaches again.
    static void createDatabase(const ConnectParams& params, int pageSize = 16384);
    // Deletes the open database (its file) through the engine, which refuses while other
    // connections use it; the connection is closed afterwards either way.
    void dropDatabase();

    // Runs one statement with named parameters in its own transaction, committed on success
    // and rolled back on error. Returns the affected rows.
    qint64 execute(const QString& sql, const QVariantMap& params = {});
    // Runs a query in its own transaction and fetches its whole result. The DataSet remembers
    // sql and params as its source.
    DataSet query(const QString& sql, const QVariantMap& params = {});
    // As query(), but skips the first `skip` rows and returns at most `maxRows` rows
    // (maxRows < 0: no limit), the statement windowed by WindowedSql; a statement without the
    // window marker that cannot stand as a derived table (duplicate column names, WITH LOCK, ...)
    // runs as it is and the window is applied while fetching. The DataSet remembers source
    // and window.
    // Over a network, where every call is a round trip, pages are read in one read-only
    // transaction kept open for them (read committed: each page sees what is committed when it
    // is read, as in a transaction of its own; such a transaction holds back no garbage
    // collection), and a page of a statement seen before comes in one call (PackedPage).
    DataSet queryPage(const QString& sql, const QVariantMap& params, int skip, int maxRows);
    // Fetches set.sql() with set.params() and set's row window again and loads the result into
    // set (DataSet::reload: computed columns and display formats stay).
    void reopen(DataSet& set);

    // For Transaction and Statement.
    const std::shared_ptr<detail::AttachmentCore>& core() const { return core_; }

private:
    struct PageReading;

    std::shared_ptr<detail::AttachmentCore> core_;
    // Over a network: the transaction pages are read in and what is known of their statements.
    std::unique_ptr<PageReading> pages_;
};

}  // namespace fb
