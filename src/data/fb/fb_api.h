#pragma once

// Internal to the Firebird wrapper: the only header that sees the Firebird OO API.
#include <firebird/Interface.h>

#include <QString>
#include <set>

#include "data/fb/call_watch.h"
#include "data/fb/connect_params.h"
#include "data/fb/error.h"

namespace fb::detail {

Firebird::IMaster* master();
Firebird::IUtil* util();

// Throws fb::Error built from a failed status: the engine's formatted text and its codes. Inside a
// CallScope whose connection was cut for waiting too long, the error is Error::serverTimeout.
[[noreturn]] void throwStatus(const Firebird::IStatus* status);
// Throws fb::Error raised by the wrapper itself, with one gds code to classify it.
[[noreturn]] void throwOwn(const QString& message, long gdsCode = 0);

// The one place every status is checked: runs f with a ThrowStatusWrapper and turns the
// engine's exception into fb::Error.
template <typename F>
auto call(F&& f) -> decltype(f(static_cast<Firebird::ThrowStatusWrapper*>(nullptr))) {
    Firebird::ThrowStatusWrapper status(master()->getStatus());
    struct Dispose {
        Firebird::ThrowStatusWrapper& s;
        ~Dispose() { s.dispose(); }
    } dispose{status};
    try {
        return f(&status);
    } catch (const Firebird::FbException& e) {
        throwStatus(e.getStatus());
    }
}

// As call(), for clean-up paths: swallows every failure and reports it as false.
template <typename F>
bool quietly(F&& f) noexcept {
    try {
        call(f);
        return true;
    } catch (...) {
        return false;
    }
}

struct TransactionCore;
struct StatementCore;

struct AttachmentCore {
    Firebird::IAttachment* att = nullptr;
    ConnectParams params;
    std::set<TransactionCore*> transactions;  // live transactions started on this attachment
    std::set<StatementCore*> statements;      // live prepared statements
    std::shared_ptr<CallWatch> watch;         // server attachments: the deadline watchdog's handle

    ~AttachmentCore() { close(); }
    void requireOpen() const;
    // Ends transactions (rollback), frees statements and detaches; never throws.
    void close() noexcept;
};

struct TransactionCore {
    std::shared_ptr<AttachmentCore> attachment;
    Firebird::ITransaction* tra = nullptr;
    std::set<StatementCore*> statements;  // statements prepared on this transaction

    ~TransactionCore() { end(false); }
    void requireActive() const;
    // Closes the statements' cursors, then commits or rolls back. Commit failures throw
    // (the transaction stays active); rollback never throws.
    void end(bool commit);
};

// Closes a statement's open cursor (used before its transaction ends).
void closeStatementCursor(StatementCore* statement) noexcept;
// Frees a statement's handle (used before its attachment detaches).
void freeStatementHandle(StatementCore* statement) noexcept;

// Converts between QString and the bytes the engine gets (UTF-8 for lc_ctype UTF8/UNICODE_FSS).
inline QByteArray toEngineText(const QString& text) { return text.toUtf8(); }
inline QString fromEngineText(const char* data, int size) { return QString::fromUtf8(data, size); }

}  // namespace fb::detail
