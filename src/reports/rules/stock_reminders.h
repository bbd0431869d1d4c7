#pragma once

class DataSet;

// The counts of the stock view's "库存汇总提醒" over the rows loaded (the current page). A row can
// count under more than one heading; a limit of 0 or NULL means the goods has no such limit.
struct StockReminderCounts {
    int belowZero = 0;  // SPQTY < 0
    int aboveHigh = 0;  // SPQTY > SPHI and SPHI <> 0
    int belowLow = 0;   // SPQTY < SPLOW and SPLOW <> 0
    int rows = 0;       // rows looked at

    static StockReminderCounts Count(const DataSet& stock);
};
