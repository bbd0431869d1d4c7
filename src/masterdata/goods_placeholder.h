#pragma once

#include <QString>

#include "core/prompter.h"

// The goods import and the label printing are not part of this build yet: their buttons say so.
inline void ShowGoodsPlaceholder(const QString& feature) {
    ShowInfo(QStringLiteral("“") + feature + QStringLiteral("”功能暂未开放，敬请期待。"));
}
