#pragma once

#include <QComboBox>

// The warehouse box of the bill editors (cbbStock): its list is read again each time it drops
// down; typing is not possible.
class WarehouseBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
    // Shows the name even when the list does not hold it (a stopped warehouse of a stored bill).
    void setWarehouse(const QString& name);
    QString warehouse() const;

signals:
    void aboutToDropDown();
};
