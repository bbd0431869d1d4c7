#pragma once

#include <QString>

#include "core/prompter.h"

// The wait panel ("下载数据", "正在处理，请稍后......") and the busy cursor for the life of the
// object; both go away also when the work throws.
class BusyScope {
public:
    explicit BusyScope(const QString& text = QString());
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    WaitScope wait_;
};
