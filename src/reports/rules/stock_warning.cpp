/*
 * Runs the stock-limit query into the data module's shared query fdShowWarning and sets the
 * quantity format on its three quantity columns. StockWarningRows returns that same shared data
 * set, so a caller reads the rows of the last check.
 */
#include "reports/rules/stock_warning.h"

#include "core/session_state.h"
#include "data/data_module.h"

DataSet& StockWarningRows(Tdm& dm) { return dm.sharedQuery(QStringLiteral("fdShowWarning")); }

bool IfShowStockWarning(Tdm& dm) {
    DataSet& warning = StockWarningRows(dm);
    // Errors from open are not caught here; the stock view's N13Click catches and reports them.
    dm.open(
        warning,
        QStringLiteral(
            "SELECT b.SpCode, b.SpName, b.SpKg,b.SpDW, b.SpColor, b.SpPinPai, b.SpSn, a.SpLow, a.SpHi, "
            "b.ckname, b.SpQty FROM ZlSpInfo a, StockInfo b WHERE a.SpState=true and a.SpCode=b.SpCode and "
            "(((COALESCE(b.SpQty,0) < COALESCE(a.SpLow,0)) and (COALESCE(a.Splow,0)<>0)) OR "
            "((COALESCE(b.SpQty,0) > COALESCE(a.SpHi,0)) and (COALESCE(a.SpHI,0) <> 0))) "
            "ORDER BY b.CKNAME, b.SPCODE"));
    for (const char* field : {"SPQTY", "SPLOW", "SPHI"})
        warning.setDisplayFormat(QLatin1String(field), dm.session().CountSet);
    return !warning.isEmpty();
}
