#pragma once

#include <QString>

struct SessionState;

// Unlocking the locked screen: the typed password (trimmed) must match the logged-in operator's
// stored password form kept in CurUserPassWord, exactly (the hash decides, case included).
class ScreenLock {
public:
    explicit ScreenLock(const SessionState& session) : session_(session) {}

    // True when the password unlocks; otherwise shows the warning and answers false.
    bool unlock(const QString& typed) const;

    static QString wrongText();       // 当前用户密码错误，不能解锁，请输入正确的密码！
    static QString exitQuestion();    // 退出系统吗？
    static QString refuseCloseText(); // 请输入正确的密码解锁。

private:
    const SessionState& session_;
};
