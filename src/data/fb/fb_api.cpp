#include "data/fb/fb_api.h"


#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QVector>
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <unistd.h>

namespace fb::detail {

using namespace Firebird;

namespace {

// Database file names travel as UTF-8 and the engine turns them into the system's character
// set through the C locale. Under the bare "C" locale a name such as "/home/张三/账套.FDB"
// cannot be converted, so a non-UTF-8 LC_CTYPE is switched to C.UTF-8 (as Qt does at start).
void ensureUtf8FileNames() {
    const char* codeset = nl_langinfo(CODESET);
    if (codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0)) return;
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C.utf8");
}

// The embedded engine keeps its lock files in /tmp/firebird unless FIREBIRD_LOCK names another
// folder. The system Firebird server makes that folder firebird:firebird 0770 (and without the
// server, the first user who runs an engine owns it): any other user then opens no database at
// all ("operating system directive access failed"). Such a user gets a lock folder of his own.
// This is safe because an engine in the default ServerMode Super refuses a file that another
// engine instance holds, whatever lock folder either uses.
void useOwnLockFolderWhenSharedIsClosed() {
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) return;
    const char* shared = "/tmp/firebird";
    if (::access(shared, F_OK) != 0 || ::access(shared, R_OK | W_OK | X_OK) == 0) return;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) return;
    const QString own = runtime + QStringLiteral("/ximo-firebird");
    if (QDir().mkpath(own)) qputenv("FIREBIRD_LOCK", QFile::encodeName(own));
}

}  // namespace

IMaster* master() {
    static IMaster* const instance = [] {
        ensureUtf8FileNames();
        useOwnLockFolderWhenSharedIsClosed();
        return fb_get_master_interface();
    }();
    return instance;
}

IUtil* util() {
    static IUtil* const instance = master()->getUtilInterface();
    return instance;
}

void throwStatus(const IStatus* status) {
    IStatus* s = const_cast<IStatus*>(status);  // formatStatus takes a non-const pointer
    char buffer[4096];
    const unsigned length = util()->formatStatus(buffer, sizeof buffer, s);
    QString message = QString::fromUtf8(buffer, static_cast<int>(qMin<unsigned>(length, sizeof buffer))).trimmed();

    const intptr_t* vector = s->getErrors();
    QVector<long> codes;
    for (const intptr_t* p = vector; *p != isc_arg_end;) {
        if (*p == isc_arg_gds) {
            codes.append(static_cast<long>(p[1]));
            p += 2;
        } else if (*p == isc_arg_cstring) {
            p += 3;
        } else {
            p += 2;
        }
    }
    const int sqlCode = static_cast<int>(isc_sqlcode(vector));
    char state[6] = {};
    fb_sqlstate(state, vector);
    if (message.isEmpty()) message = QStringLiteral("数据库错误（代码 %1）").arg(codes.value(0));
    if (const CallWatch* watch = currentCallWatch(); watch && watch->wasCut())
        throw Error::serverTimeout(cutCallText(*watch, message), codes);
    throw Error(message, sqlCode, codes, QString::fromLatin1(state));
}

void throwOwn(const QString& message, long gdsCode) {
    throw Error(message, 0, gdsCode != 0 ? QVector<long>{gdsCode} : QVector<long>{});
}

void AttachmentCore::requireOpen() const {
    if (att == nullptr) throwOwn(QStringLiteral("数据库连接已关闭。"), isc_bad_db_handle);
}

void AttachmentCore::close() noexcept {
    // Copies: end() and free() unregister themselves from the sets.
    const std::set<TransactionCore*> openTransactions = transactions;
    for (TransactionCore* t : openTransactions) t->end(false);
    const std::set<StatementCore*> prepared = statements;
    for (StatementCore* s : prepared) freeStatementHandle(s);
    if (att == nullptr) return;
    IAttachment* a = att;
    bool detached = false;
    {
        const CallScope scope(*this);
        detached = quietly([&](ThrowStatusWrapper* st) { a->detach(st); });
    }
    att = nullptr;
    if (watch) watch->forget();
    watch.reset();
    if (!detached) a->release();
}

void TransactionCore::requireActive() const {
    if (attachment == nullptr || attachment->att == nullptr)
        throwOwn(QStringLiteral("数据库连接已关闭。"), isc_bad_db_handle);
    if (tra == nullptr) throwOwn(QStringLiteral("事务已经结束。"));
}

void TransactionCore::end(bool commit) {
    if (tra == nullptr) return;
    const CallScope scope(*attachment);
    for (StatementCore* s : statements) closeStatementCursor(s);
    if (commit) {
        call([&](ThrowStatusWrapper* st) { tra->commit(st); });  // releases the object on success
    } else {
        ITransaction* t = tra;
        if (!quietly([&](ThrowStatusWrapper* st) { t->rollback(st); })) t->release();
    }
    tra = nullptr;
    if (attachment) attachment->transactions.erase(this);
}

}  // namespace fb::detail
