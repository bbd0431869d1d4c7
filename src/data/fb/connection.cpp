#include "data/fb/connection.h"

#include <QHash>
#include <QElapsedTimer>
#include <optional>

#include "data/fb/call_deadline.h"
#include "data/fb/fb_api.h"
#include "data/fb/packed_page.h"
#include "data/fb/statement.h"
#include "data/fb/transaction.h"

namespace fb {

using namespace Firebird;
using detail::call;

namespace {

const ConnectParams& emptyParams() {
    static const ConnectParams params;
    return params;
}

// Whole seconds the engine waits for a server to take up a new connection: the call deadline.
int connectTimeoutSeconds() {
    return int((serverCallDeadline().count() + 999) / 1000);
}

// Builds the attach/create parameter block.
QByteArray databaseParams(const ConnectParams& p, bool create, int pageSize) {
    IXpbBuilder* dpb = call([](ThrowStatusWrapper* st) {
        return detail::util()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
    });
    struct Dispose {
        IXpbBuilder* b;
        ~Dispose() { b->dispose(); }
    } dispose{dpb};
    return call([&](ThrowStatusWrapper* st) {
        dpb->insertTag(st, isc_dpb_utf8_filename);
        if (!p.user.isEmpty()) dpb->insertString(st, isc_dpb_user_name, p.user.toUtf8().constData());
        if (!p.password.isEmpty()) dpb->insertString(st, isc_dpb_password, p.password.toUtf8().constData());
        if (!p.role.isEmpty()) dpb->insertString(st, isc_dpb_sql_role_name, p.role.toUtf8().constData());
        const QString charset = p.charset.isEmpty() ? QStringLiteral("UNICODE_FSS") : p.charset;
        dpb->insertString(st, isc_dpb_lc_ctype, charset.toUtf8().constData());
        dpb->insertInt(st, isc_dpb_sql_dialect, 3);
        // A server that takes the TCP connection but never answers (stopped, hung) would keep the
        // attach waiting for good.
        if (p.isRemote()) dpb->insertInt(st, isc_dpb_connect_timeout, connectTimeoutSeconds());
        if (create) {
            dpb->insertInt(st, isc_dpb_page_size, pageSize);
            // Every account set stores its text as UNICODE_FSS.
            dpb->insertString(st, isc_dpb_set_db_charset, "UNICODE_FSS");
        }
        return QByteArray(reinterpret_cast<const char*>(dpb->getBuffer(st)),
                          static_cast<int>(dpb->getBufferLength(st)));
    });
}

// Attaches (or creates) through the dispatcher. Over a server the wait is bounded by the connect
// timeout: a server that did not answer within it fails as a call cut by the deadline would.
template <typename F>
IAttachment* withDispatcher(const ConnectParams& params, F&& f) {
    const bool remote = params.isRemote();
    if (remote && serverCallsAborted())
        throw Error::serverTimeout(QStringLiteral("程序正在退出，不再连接数据库服务器。"));
    IProvider* dispatcher = detail::master()->getDispatcher();
    struct Release {
        IProvider* p;
        ~Release() { p->release(); }
    } release{dispatcher};
    QElapsedTimer waited;
    waited.start();
    try {
        return f(dispatcher);
    } catch (const Error& e) {
        const int timeout = connectTimeoutSeconds();
        if (!remote || waited.elapsed() < qint64(timeout) * 1000 - 250) throw;
        throw Error::serverTimeout(
            QStringLiteral("数据库服务器超过 %1 秒没有应答，连接失败。\n%2").arg(timeout).arg(e.message()),
            e.gdsCodes());
    }
}

// A page through a cursor: the windowed statement, or the statement as it is with the window
// applied while fetching.
DataSet readThroughCursor(Transaction& transaction, const QString& sql, const QVariantMap& params, int skip,
                          int maxRows) {
    std::optional<Statement> windowed;
    if (skip > 0 || maxRows >= 0) {
        try {
            windowed.emplace(transaction, WindowedSql(sql, skip, maxRows));
        } catch (const Error& e) {
            // Not every statement can stand as a derived table; those get the window while
            // fetching. A lost connection is not such a case.
            if (e.isConnectionLost()) throw;
        }
    }
    if (windowed && windowed->isSelect()) {
        windowed->bind(params);
        return windowed->fetchDataSet();
    }
    windowed.reset();
    Statement plain(transaction, sql);
    plain.bind(params);
    return plain.fetchDataSet(skip, maxRows);
}

}  // namespace

struct Connection::PageReading {
    // Statements whose packed reader is kept (each holds a prepared block on the server); past
    // this many the list starts again.
    static constexpr int kMaxStatements = 64;

    std::optional<Transaction> reader;
    QHash<QString, std::shared_ptr<PackedPage>> packed;  // by the statement's text without its window

    Transaction& transaction(Connection& connection) {
        if (!reader || !reader->isActive()) reader.emplace(connection, Transaction::Access::ReadOnly);
        return *reader;
    }

    // The page packed when its statement allows, else nullopt.
    std::optional<DataSet> readPacked(Transaction& tx, const QString& sql, const QVariantMap& params,
                                      int skip, int maxRows) {
        if (maxRows < 0) return std::nullopt;  // a whole result may not fit one answer
        auto page = packed.find(sql);
        if (page == packed.end()) {
            if (packed.size() >= kMaxStatements) packed.clear();
            page = packed.insert(sql, std::make_shared<PackedPage>(tx, sql));
        }
        if (!(*page)->packable()) return std::nullopt;
        try {
            return (*page)->read(tx, params, skip, maxRows);
        } catch (const Error& e) {
            if (e.isConnectionLost()) throw;
            // The cursor gives the rows, or the error, as the statement has them.
            return std::nullopt;
        }
    }
};

QString WindowedSql(const QString& sql, int skip, int maxRows) {
    QString window;
    if (maxRows >= 0) window += QStringLiteral(" FIRST %1").arg(maxRows);
    if (skip > 0) window += QStringLiteral(" SKIP %1").arg(skip);
    return WindowedSql(sql, window);
}

QString WindowedSql(const QString& sql, const QString& window) {
    if (sql.contains(QLatin1String(kPageWindowMarker))) {
        QString placed = sql;
        return placed.replace(QLatin1String(kPageWindowMarker), window);
    }
    // "SELECT FIRST n SKIP m * FROM (<sql>)": the caller's text stays as it is inside.
    QString inner = sql.trimmed();
    while (inner.endsWith(QLatin1Char(';'))) inner = inner.chopped(1).trimmed();
    // The line breaks keep a trailing "--" comment of the caller from swallowing the ")".
    return QStringLiteral("SELECT") + window + QStringLiteral(" * FROM (\n") + inner + QStringLiteral("\n)");
}

Connection::Connection() : core_(std::make_shared<detail::AttachmentCore>()) {}

Connection::Connection(const ConnectParams& params) : Connection() { open(params); }

Connection::~Connection() { close(); }

Connection::Connection(Connection&&) noexcept = default;

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        close();
        core_ = std::move(other.core_);
        pages_ = std::move(other.pages_);
    }
    return *this;
}

void Connection::open(const ConnectParams& params) {
    close();
    const QByteArray dpb = databaseParams(params, false, 0);
    const QByteArray path = params.database.trimmed().toUtf8();
    core_->att = withDispatcher(params, [&](IProvider* provider) {
        return call([&](ThrowStatusWrapper* st) {
            return provider->attachDatabase(st, path.constData(), static_cast<unsigned>(dpb.size()),
                                            reinterpret_cast<const unsigned char*>(dpb.constData()));
        });
    });
    core_->params = params;
    if (params.isRemote()) core_->watch = detail::watchServerAttachment(core_->att);
}

void Connection::close() {
    pages_.reset();
    if (core_) core_->close();
}

bool Connection::isOpen() const { return core_ && core_->att != nullptr; }

const ConnectParams& Connection::params() const { return core_ ? core_->params : emptyParams(); }

bool Connection::ping() {
    if (!isOpen()) return false;
    const detail::CallScope scope(*core_);
    return detail::quietly([&](ThrowStatusWrapper* st) { core_->att->ping(st); });
}

void Connection::createDatabase(const ConnectParams& params, int pageSize) {
    const QByteArray dpb = databaseParams(params, true, pageSize);
    const QByteArray path = params.database.trimmed().toUtf8();
    IAttachment* att = withDispatcher(params, [&](IProvider* provider) {
        return call([&](ThrowStatusWrapper* st) {
            return provider->createDatabase(st, path.constData(), static_cast<unsigned>(dpb.size()),
                                            reinterpret_cast<const unsigned char*>(dpb.constData()));
        });
    });
    call([&](ThrowStatusWrapper* st) { att->detach(st); });
}

void Connection::dropDatabase() {
    core_->requireOpen();
    pages_.reset();
    // Transactions and statements of this connection go first; the engine drops only an idle one.
    const std::set<detail::TransactionCore*> open = core_->transactions;
    for (detail::TransactionCore* t : open) t->end(false);
    const std::set<detail::StatementCore*> prepared = core_->statements;
    for (detail::StatementCore* s : prepared) detail::freeStatementHandle(s);
    try {
        const detail::CallScope scope(*core_);
        call([&](ThrowStatusWrapper* st) { core_->att->dropDatabase(st); });  // releases the object
    } catch (const Error&) {
        close();
        throw;
    }
    core_->att = nullptr;
    if (core_->watch) core_->watch->forget();
    core_->watch.reset();
}

qint64 Connection::execute(const QString& sql, const QVariantMap& params) {
    Transaction transaction(*this);
    const qint64 affected = transaction.execute(sql, params);
    transaction.commit();
    return affected;
}

DataSet Connection::query(const QString& sql, const QVariantMap& params) {
    Transaction transaction(*this);
    DataSet set = transaction.query(sql, params);
    transaction.commit();
    return set;
}

DataSet Connection::queryPage(const QString& sql, const QVariantMap& params, int skip, int maxRows) {
    skip = qMax(0, skip);
    DataSet set;
    if (isOpen() && core_->params.isRemote()) {
        if (!pages_) pages_ = std::make_unique<PageReading>();
        try {
            Transaction& reader = pages_->transaction(*this);
            std::optional<DataSet> packed = pages_->readPacked(reader, sql, params, skip, maxRows);
            set = packed ? std::move(*packed) : readThroughCursor(reader, sql, params, skip, maxRows);
        } catch (const Error& e) {
            // After a failed page the next one starts a fresh reading transaction, in case the
            // failure was the transaction's own.
            if (e.isConnectionLost()) pages_.reset();
            else pages_->reader.reset();
            throw;
        }
    } else {
        Transaction transaction(*this);
        set = readThroughCursor(transaction, sql, params, skip, maxRows);
        transaction.commit();
    }
    set.setSource(sql, params);
    set.setRowWindow(skip, maxRows);
    return set;
}

void Connection::reopen(DataSet& set) {
    const DataSet fresh = queryPage(set.sql(), set.params(), set.skipRows(), set.maxRows());
    set.reload(fresh);
}

}  // namespace fb
