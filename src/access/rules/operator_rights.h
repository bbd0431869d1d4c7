#pragma once

#include <QSet>
#include <QString>
#include <QVector>
#include <optional>

class DataSet;
class Tdm;

// The logged-in operator's rights as the menu and the pages apply them, without widgets.
//
// The rows are read once per login into the data module's in-memory rights table (shared query
// "FDMemRight") and looked up from there; the table remembers for which operator code it was read,
// so a page opened before the main window applied the menu still finds the right rows.
class OperatorRights {
public:
    struct Row {
        int mainKey = 0;
        int upKey = 0;
        QString enName;
        bool canPop = false;
        int ifForm = 0;
    };

    // The name of the in-memory rights table among the data module's shared queries.
    static QString tableName();  // FDMemRight

    // Reads the rights rows of the session's operator into the in-memory table when it holds no
    // rows read for that operator yet. fb::Error passes.
    static const DataSet& ensureLoaded(Tdm& dm);
    // Reads them again (MenuPop at the creation of the main window).
    static const DataSet& reload(Tdm& dm);

    explicit OperatorRights(const DataSet& rows);

    // The state a main-menu item takes: the CanPop of the last IFFORM 1 row whose ModuleEnName
    // equals the item name without regard to case; nullopt (designed state) when none.
    std::optional<bool> menuItemEnabled(const QString& itemName) const;
    // The page's key: MAINKEY of the first row named like the module, 0 when none (the top-level
    // rows then stand for the page's controls).
    int pageKey(const QString& moduleName) const;
    // Lower-cased names of the controls a page must disable: rows under the page's key (any
    // IFFORM) with CanPop 0.
    QSet<QString> withheldControls(const QString& moduleName) const;

    const QVector<Row>& rows() const { return rows_; }

private:
    QVector<Row> rows_;
};
