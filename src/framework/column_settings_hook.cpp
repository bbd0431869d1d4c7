#include "framework/column_settings_hook.h"

#include "core/prompter.h"

namespace {

ColumnSettingsHandler& handler() {
    static ColumnSettingsHandler h;
    return h;
}

}  // namespace

void SetColumnSettingsHandler(ColumnSettingsHandler h) { handler() = std::move(h); }

bool ShowColumnSettings(DataGrid* grid, bool isEdit, const QString& pageName) {
    if (!handler()) {
        ShowInfo(QStringLiteral("表格列设置功能在本程序中不可用。"));
        return false;
    }
    handler()(grid, isEdit, pageName);
    return true;
}
