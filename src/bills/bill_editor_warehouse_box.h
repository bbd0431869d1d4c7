#pragma once

#include <QComboBox>

// The warehouse box of the bill editors (cbbStock): its list is read again each time it drops
// down; typing is not possible. Its width does not follow the longest name, so a long warehouse
// name cannot widen the editor.
class WarehouseBox : public QComboBox {
    Q_OBJECT
public:
    explicit WarehouseBox(QWidget* parent = nullptr);
    void showPopup() override;
    // Shows the name even when the list does not hold it (a stopped warehouse of a stored bill).
    void setWarehouse(const QString& name);
    QString warehouse() const;

signals:
    void aboutToDropDown();
};
