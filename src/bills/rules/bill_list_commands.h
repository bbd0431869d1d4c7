#pragma once

#include <QString>
#include <optional>

class Tdm;
struct BillListKind;

// The bill a list's command acts on: the selected row of the header grid.
struct BillListSelection {
    bool hasCurrentBill = false;  // the header data set is open and not empty
    QString billCode;             // trimmed
    bool isSh = false;            // ISSH as the list shows it
};

// The checks in front of the bill lists' commands, with their messages. Each returns true when
// the command may go on.
class BillListCommands {
public:
    BillListCommands(Tdm& dm, const BillListKind& kind);

    bool mayCopy(const BillListSelection& bill) const;
    // An approved bill is never opened for editing: its stock is posted. The stored state decides
    // (another workstation may have approved it since the list was loaded); *storedIsSh receives it.
    bool mayEdit(const BillListSelection& bill, std::optional<bool>* storedIsSh = nullptr) const;
    bool mayView(const BillListSelection& bill) const;
    bool mayPrint(const BillListSelection& bill) const;

    // ISSH of the stored bill, nullopt when it is no longer stored. fb::Error passes.
    std::optional<bool> storedApproval(const QString& billCode) const;

private:
    bool hasBill(const BillListSelection& bill) const;

    Tdm& dm_;
    const BillListKind& kind_;
};
