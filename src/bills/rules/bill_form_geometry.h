#pragma once

#include <QSize>
#include <QString>
#include <QVector>

// The size of a bill editor and the widths of its grid columns 1..14, kept in
// GridDB/<window name>.ini beside the program: [FormXY] x (width), Y (height); [FormGrid] 1..14.
struct BillFormGeometry {
    static constexpr int kDefaultWidth = 916;
    static constexpr int kDefaultHeight = 599;
    static constexpr int kDefaultColumnWidth = 80;

    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool sizeStored = false;                                            // the file gave the size (read)
    QVector<int> columnWidths = QVector<int>(15, kDefaultColumnWidth);  // index 0 unused

    // The size to open with on a screen whose free area is `available`: the stored size, never
    // larger than that area; without one, nine tenths of the area but not less than the default
    // 916 x 599 where the area has room for it.
    QSize openingSize(const QSize& available) const;
    // The same geometry with the size cut down to the area (what is written back).
    BillFormGeometry fittedTo(const QSize& available) const;

    static QString filePath(const QString& gridLayoutDir, const QString& windowName);
    // Defaults for what the file lacks; nullopt-free: a missing file gives the defaults.
    static BillFormGeometry read(const QString& path);
    // Errors are ignored (the geometry is a convenience).
    static void write(const QString& path, const BillFormGeometry& geometry);
};
