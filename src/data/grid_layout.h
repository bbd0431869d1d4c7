#pragma once

#include <QString>
#include <QVector>
#include <optional>

// The stored layout of one grid: its columns in display order, each with the field it shows, its
// place, width and visibility. The grid classes turn it into and from their columns; this value
// knows no widgets.
struct GridColumnLayout {
    QString fieldName;  // matched without regard to case
    int position = 0;   // place in display order, from 0
    int width = 100;
    bool visible = true;
};

struct GridLayout {
    QVector<GridColumnLayout> columns;

    // Index of the column showing the field (without regard to case), -1 when none.
    int indexOf(const QString& fieldName) const;
    // Sorts the columns by position and numbers the positions 0, 1, 2, ... again.
    void normalizePositions();
};

// Layout files GridDB/<name>.db beside the program: an INI-style text file with one section
// [DBGridParams]:
//   Count=<number of columns>
//   Field<i>=<field name>   Position<i>=<place>   Width<i>=<pixels>   Visible<i>=<0|1>
// for i from 0. <name> is the name of the page that owns the grid ("_2" appended for its second grid).
class GridLayoutFile {
public:
    static constexpr int kDefaultWidth = 100;
    // Stored widths above this come back as kDefaultWidth (a column once dragged wide).
    static constexpr int kMaxRestoredWidth = 800;

    // The file of a layout name in a layout folder; empty when the name could leave the folder
    // (separators, "..") or is empty.
    static QString pathFor(const QString& layoutDir, const QString& name);

    // Writes the layout, creating the folder when needed and replacing an older file whole.
    static bool save(const QString& path, const GridLayout& layout);
    // The stored layout; nullopt when the file does not exist or holds no column.
    static std::optional<GridLayout> load(const QString& path);

    // The layout a grid gets when it opens: `current` (the grid's columns as built) rearranged by
    // the stored one: stored columns take their stored order, width and visibility; columns the
    // file does not know follow in their current order. Afterwards every width above 800 becomes 100.
    // Without a stored layout every width becomes 100.
    static GridLayout restore(const GridLayout& current, const std::optional<GridLayout>& stored);
};
