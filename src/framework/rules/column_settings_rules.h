#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Rules of the two column-settings pages that need no widgets.
namespace column_settings {

// The flag under which a page stores its column titles: "SXCH" for the issue bill list
// (frmSXCH), "CKJH" for the receipt bill list (frmCKJH), otherwise empty. Both bill lists show
// the same table, the flag keeps their titles apart.
QString pageFlag(const QString& pageName);

// The table whose display names a grid shows: the first table after the first FROM of its
// statement, upper case without quotes; empty when there is none (no statement, a derived table).
QString baseTableOf(const QString& sql);

// ---- the bill editors' line grid ----
// Width that marks a hidden column of the line grid, and the width a column gets when it is
// shown again.
inline constexpr int kHiddenWidth = -1;
inline constexpr int kShownAgainWidth = 70;

struct LineGridRow {
    QString title;  // trimmed header text
    bool shown = true;
};

// One row per column from the second on whose trimmed header is not empty, in column order,
// shown when its width is not kHiddenWidth.
QList<LineGridRow> lineGridRows(const QStringList& headers, const QList<int>& widths);

// The widths after the choice: every column from the second on whose trimmed header equals a
// row's title becomes hidden when the row is unchecked, and gets kShownAgainWidth when the row is
// checked and the column is hidden; a visible checked column keeps its width.
QList<int> applyLineGridRows(const QStringList& headers, QList<int> widths, const QList<LineGridRow>& rows);

}  // namespace column_settings
