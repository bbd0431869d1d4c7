#pragma once

class DataSet;
class Tdm;

// The stock-limit check of the stock warnings (Tdm.IfShowStockWarning): fills the data module's
// shared query fdShowWarning with the stock rows of goods in use whose quantity (NULL as 0) is below
// the goods' lower or above its upper limit (a limit of 0 or NULL is none), by warehouse and goods
// code, quantities in the quantity format. True when there is at least one such row. fb::Error passes.
bool IfShowStockWarning(Tdm& dm);
// The rows of the last check (the shared query fdShowWarning).
DataSet& StockWarningRows(Tdm& dm);
