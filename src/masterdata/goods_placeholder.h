#pragma once

#include <QString>

#include "core/prompter.h"

// The goods import is not part of this build yet: its button says so.
inline void ShowGoodsPlaceholder(const QString& feature) {
    ShowInfo(QStringLiteral("“") + feature + QStringLiteral("”功能暂未开放，敬请期待。"));
}
