#pragma once

#include <QColor>
#include <QString>

class DataSet;

// Text colours of list rows.
namespace row_colors {

// Red for a row whose IsSH column holds false (an unapproved bill); invalid (the grid's own
// colour) when the set has no IsSH column or the value is true or NULL.
QColor Unapproved(const DataSet& data, int row);

// Grey (128, 128, 128) for a row whose state column holds false (a stopped goods item, a
// trading unit no longer used, an employee who left); invalid otherwise.
QColor Stopped(const DataSet& data, int row, const QString& stateField);

}  // namespace row_colors
