#pragma once

#include <QObject>
#include <thread>

class QSocketNotifier;

// SIGTERM (logout, `kill`), SIGINT (Ctrl+C in the terminal) and SIGHUP (the terminal closed),
// delivered through the event loop: the handler only writes the signal number into a socket pair,
// and a QSocketNotifier reads it on the user-interface thread, where received() is emitted.
//
// The user-interface thread may be waiting for a database server that does not answer. A helper
// thread therefore hears the signal too: it cuts every server call that is waiting (and refuses new
// ones), so the thread gets back to its event loop at once; and should the program still be running
// kForcedEndSeconds later, it ends the process there (exit code 0), so that a signal always ends
// the program within seconds. Uncommitted work is then rolled back by the database.
//
// The embedded database engine installs its own handlers for SIGINT and SIGTERM when the first
// database is attached in the process, replacing whatever was there (and then ignoring the
// signals). install() therefore belongs after that first attach; later attaches leave the
// handlers alone. One object at a time per process.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    static constexpr int kForcedEndSeconds = 8;

    explicit TerminationSignals(QObject* parent = nullptr);
    // Puts back the handlers that were there before install().
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Installs the handlers with sigaction; false when the socket pair or a handler could not be
    // set up (the signals then keep their previous handling).
    bool install();
    bool isInstalled() const { return notifier_ != nullptr; }

signals:
    void received(int signalNumber);

private:
    void readPending();
    void stopGuard();

    QSocketNotifier* notifier_ = nullptr;
    std::thread guard_;
};
