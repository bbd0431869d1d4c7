#pragma once

#include "data/dataset.h"

// A data set counts as open once a statement has filled it (it has columns); closing it drops
// its rows but keeps its statement, row window, display formats and computed columns, so a
// shared query of the data module can be opened again as it was designed.
inline bool IsDataSetOpen(const DataSet& data) { return data.columnCount() > 0; }
inline bool HasRecords(const DataSet& data) { return IsDataSetOpen(data) && !data.isEmpty(); }
inline void CloseDataSet(DataSet& data) { data.clearRows(); }
