/*
 * Shows the wait panel and sets the busy cursor on construction; the destructor restores the
 * cursor.
 */
#include "framework/busy_scope.h"

#include <QApplication>

BusyScope::BusyScope(const QString& text)
    : wait_(QStringLiteral("下载数据"), text.isEmpty() ? QStringLiteral("正在处理，请稍后......") : text) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyScope::~BusyScope() { QApplication::restoreOverrideCursor(); }
