/*
 * Runs a full, read-only validation of a database file through the engine's service manager. Two
 * parameter blocks are built first: one attaches to the service manager as SYSDBA, and one starts
 * the repair action with the validate, full and check options. Xpb disposes each builder when it
 * leaves scope. The service is attached through the dispatcher, started, then polled until its
 * output ends. The service and the dispatcher are let go on both the error path and the normal
 * path.
 */
#include "data/fb/database_validation.h"

#include "data/fb/fb_api.h"

namespace fb {

using namespace Firebird;
using detail::call;

namespace {

// Owns an XPB builder for the length of one call.
class Xpb {
public:
    explicit Xpb(unsigned kind)
        : builder_(call([kind](ThrowStatusWrapper* st) {
              return detail::util()->getXpbBuilder(st, kind, nullptr, 0);
          })) {}
    ~Xpb() { builder_->dispose(); }
    Xpb(const Xpb&) = delete;
    Xpb& operator=(const Xpb&) = delete;
    IXpbBuilder* operator->() const { return builder_; }
    QByteArray bytes() const {
        return call([this](ThrowStatusWrapper* st) {
            return QByteArray(reinterpret_cast<const char*>(builder_->getBuffer(st)),
                              static_cast<int>(builder_->getBufferLength(st)));
        });
    }

private:
    IXpbBuilder* builder_;
};

const unsigned char* bytesOf(const QByteArray& b) {
    return reinterpret_cast<const unsigned char*>(b.constData());
}

// Reads the service's output until it is done; the engine reports validation errors as the status of
// this wait, which call() turns into fb::Error.
void waitForService(IService* service) {
    const unsigned char items[] = {isc_info_svc_line};
    unsigned char buffer[4096];
    for (;;) {
        call([&](ThrowStatusWrapper* st) {
            service->query(st, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
        });
        // A reply that does not start with the line item carries no output line, so there is
        // nothing more to wait for.
        if (buffer[0] != isc_info_svc_line) return;
        // The length is two bytes, low byte first: for example 0x2C then 0x01 gives 300.
        const int length = buffer[1] | (buffer[2] << 8);  // little-endian, as every length in a reply
        if (length == 0) return;                          // no more output: the action has finished
    }
}

}  // namespace

void validateDatabase(const QString& file) {
    Xpb attach(IXpbBuilder::SPB_ATTACH);
    call([&](ThrowStatusWrapper* st) {
        attach->insertTag(st, isc_spb_utf8_filename);
        attach->insertString(st, isc_spb_user_name, "SYSDBA");
    });
    Xpb start(IXpbBuilder::SPB_START);
    const QByteArray path = file.toUtf8();
    call([&](ThrowStatusWrapper* st) {
        start->insertTag(st, isc_action_svc_repair);
        start->insertString(st, isc_spb_dbname, path.constData());
        start->insertInt(st, isc_spb_options,
                         isc_spb_rpr_validate_db | isc_spb_rpr_full | isc_spb_rpr_check_db);
    });
    const QByteArray attachBytes = attach.bytes();
    const QByteArray startBytes = start.bytes();

    IProvider* dispatcher = detail::master()->getDispatcher();
    IService* service = nullptr;
    try {
        service = call([&](ThrowStatusWrapper* st) {
            return dispatcher->attachServiceManager(
                st, "service_mgr", static_cast<unsigned>(attachBytes.size()), bytesOf(attachBytes));
        });
        call([&](ThrowStatusWrapper* st) {
            service->start(st, static_cast<unsigned>(startBytes.size()), bytesOf(startBytes));
        });
        waitForService(service);
    } catch (...) {
        // A failed detach leaves the object unreleased, so it is released here instead. A detach
        // that succeeds releases it itself.
        if (service && !detail::quietly([&](ThrowStatusWrapper* st) { service->detach(st); }))
            service->release();
        dispatcher->release();
        throw;
    }
    // Same teardown as the error path above, after the service has reported that it finished.
    if (!detail::quietly([&](ThrowStatusWrapper* st) { service->detach(st); })) service->release();
    dispatcher->release();
}

}  // namespace fb
