#pragma once

#include <QComboBox>

#include "framework/rules/search_condition.h"

// The search-field box cbbField: a drop-down list that cannot be typed into, emptied and refilled
// by the page each time it drops down. Each item carries one TFieldObj of the page's own list.
class SearchFieldBox : public QComboBox {
    Q_OBJECT
public:
    explicit SearchFieldBox(QWidget* parent = nullptr);

    void clearFields();
    // Adds an entry; a column name that is no plain column name is refused.
    bool addField(const QString& enName, const QString& chName);
    const SearchFieldList& fields() const { return fields_; }
    // The chosen entry, nullptr when none is chosen.
    const TFieldObj* currentField() const;

    void showPopup() override;

signals:
    // The list is about to drop down: the page fills it now.
    void refillRequested();

private:
    SearchFieldList fields_;
};
