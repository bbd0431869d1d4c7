#pragma once

#include <optional>

#include "framework/base_info_manager_page.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class SearchFieldBox;
struct TFieldObj;

// The master-data list with the search panel on the left (TfrmBaseBaseInfoLeftManager) and
// room below it for the page's category tree (leftLayout()). The search builds its condition
// from the page's own field list; the key goes in only as a quoted literal.
class TfrmBaseBaseInfoLeftManager : public TfrmBaseBaseInfoManager {
    Q_OBJECT
public:
    explicit TfrmBaseBaseInfoLeftManager(Tdm& dm, QWidget* parent = nullptr);

    // Fills the search-field box with AddSearchField; runs at every drop-down. Empty here.
    virtual void LoadSearchFields() {}
    // The condition for a field, a key and the exact flag; nullopt after its own message when
    // the search must not run (a date field with a key that is no date).
    virtual std::optional<QString> BuildSearchWhere(const TFieldObj& field, const QString& key, bool exact);

    void AddSearchField(const QString& enName, const QString& chName);
    // "查找(&S)".
    void SearchClick();

    QFrame* pnlLeft;
    SearchFieldBox* cbbField;
    QLineEdit* edtKey;
    QCheckBox* cbxLike;
    QPushButton* btnSearch;

protected:
    // Below the search controls: the page puts its category tree here.
    QVBoxLayout* leftLayout() const { return leftLayout_; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVBoxLayout* leftLayout_;
};
