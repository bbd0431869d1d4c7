#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Keeps a second copy of the program from starting for the same user. The first start takes a
// lock file in the user's runtime folder and holds it for the whole run; a later start finds it
// taken. A lock left behind by a copy that crashed is recognised (its process is gone) and
// taken over, so a crash never blocks the next start.
class SingleInstanceGuard {
public:
    static const QString DefaultName;  // "xmIOApp"

    // dir empty: the user's runtime folder (XDG_RUNTIME_DIR, else a private folder Qt makes).
    explicit SingleInstanceGuard(const QString& name = DefaultName, const QString& dir = QString());
    ~SingleInstanceGuard();

    // True when this object now holds the guard (also when it held it already); false when
    // another running copy holds it or the lock cannot be made at all.
    bool tryAcquire();
    void release();
    bool isHeld() const;
    // Whether the last failed tryAcquire found another copy holding the guard (as opposed to
    // not being able to make the lock file at all).
    bool heldElsewhere() const { return heldElsewhere_; }

    QString lockFilePath() const { return path_; }

    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool heldElsewhere_ = false;
};
