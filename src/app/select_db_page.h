#pragma once

#include "framework/base_window.h"

class AccountSetRegistry;
class QPushButton;
class QTableWidget;
struct SessionState;

// "账套文件管理": the account-set page of start-up. Lists the account sets of the registry and
// lets the operator enter one; in standalone mode also create, delete and re-protect them.
// A view over AccountSetRegistry, which runs every rule and shows every message.
class TfrmSelectDB : public TfrmBase {
    Q_OBJECT
public:
    TfrmSelectDB(AccountSetRegistry& registry, SessionState& session, QWidget* parent = nullptr);

    // Opens the registry of the connection kind and loads the list. False when the program must
    // end: the messages (and for a server kind the server settings dialog) have been shown.
    bool FormCreate();
    // Reads the list again and shows it; false when reading failed (the error was shown).
    bool LoadMultiDB();

    // True once an account set was entered; the session then names it.
    bool CanLogin() const;
    // The grid row the operator has selected, -1 when none.
    int selectedRow() const;
    void selectRow(int row);

    QTableWidget* DBGrid = nullptr;
    QPushButton* btnIn = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnMod = nullptr;
    QPushButton* btnNetSet = nullptr;

    // Grid columns: ID hidden, then name, date and note.
    enum Column { ColId, ColName, ColDate, ColNote, ColumnCount };

public slots:
    void done(int result) override;

private:
    void btnInClick();
    void btnNewClick();
    void btnDelClick();
    void btnModClick();
    void btnNetSetClick();
    void fillGrid();
    void showServerSettings(bool cloud);

    AccountSetRegistry& registry_;
    SessionState& session_;
};
