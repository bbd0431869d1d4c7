/*
 * Checks the typed password, trimmed, against the session's stored CurUserPassWord; a failure
 * shows wrongText and leaves the screen locked.
 */
#include "access/rules/screen_lock.h"

#include "core/password_hash.h"
#include "core/prompter.h"
#include "core/session_state.h"

QString ScreenLock::wrongText() { return QStringLiteral("当前用户密码错误，不能解锁，请输入正确的密码！"); }
QString ScreenLock::exitQuestion() { return QStringLiteral("退出系统吗？"); }
QString ScreenLock::refuseCloseText() { return QStringLiteral("请输入正确的密码解锁。"); }

bool ScreenLock::unlock(const QString& typed) const {
    if (PasswordHash::verify(session_.CurUserPassWord.trimmed(), typed.trimmed())) return true;
    ShowWarning(wrongText());
    return false;
}
