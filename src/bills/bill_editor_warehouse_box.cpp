#include "bills/bill_editor_warehouse_box.h"

// Provides a warehouse combo box that emits aboutToDropDown() just before its list opens, so a
// listener can refill the list first. setWarehouse() selects a name without emitting change
// signals and adds the name when the list lacks it.
WarehouseBox::WarehouseBox(QWidget* parent) : QComboBox(parent) {
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
}

void WarehouseBox::showPopup() {
    emit aboutToDropDown();
    QComboBox::showPopup();
}

void WarehouseBox::setWarehouse(const QString& name) {
    // Programmatic selection emits no index or text change signals.
    const QSignalBlocker block(this);
    if (name.trimmed().isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    int i = findText(name.trimmed());
    if (i < 0) {
        addItem(name.trimmed());
        i = count() - 1;
    }
    setCurrentIndex(i);
}

// Index 0 reads as no warehouse, like -1.
QString WarehouseBox::warehouse() const { return currentIndex() > 0 ? currentText().trimmed() : QString(); }
