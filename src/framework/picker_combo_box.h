#pragma once

#include <QComboBox>
#include <functional>

// A drop-down box whose list is a picker window (the category picker, for instance): opening it
// runs the picker, and a choice that is not empty becomes the box's only item. Nothing can be
// typed into it.
class PickerComboBox : public QComboBox {
    Q_OBJECT
public:
    using Picker = std::function<QString()>;

    explicit PickerComboBox(QWidget* parent = nullptr);

    void setPicker(Picker picker) { picker_ = std::move(picker); }
    void setChoice(const QString& text);
    QString choice() const { return currentText(); }

    void showPopup() override;

private:
    Picker picker_;
};
