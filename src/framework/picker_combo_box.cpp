/*
 * The combo box's popup is replaced by the picker callback: a non-empty result becomes the only
 * item, an empty result leaves the box unchanged, and without a picker nothing opens.
 */
#include "framework/picker_combo_box.h"

PickerComboBox::PickerComboBox(QWidget* parent) : QComboBox(parent) { setEditable(false); }

void PickerComboBox::setChoice(const QString& text) {
    clear();
    if (!text.isEmpty()) addItem(text);
}

void PickerComboBox::showPopup() {
    if (!picker_) return;
    const QString chosen = picker_();
    if (!chosen.isEmpty()) setChoice(chosen);
}
