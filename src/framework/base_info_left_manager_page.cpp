/*
 * Builds the left search panel of master-data manager pages and runs searches from it. The
 * constructor lays out the field box, key edit, exact checkbox and search button above an area
 * whose layout, leftLayout_, takes the page's tree. It then places the panel first in the body.
 * SearchClick turns the chosen field, trimmed key and checkbox state into WHERE text through the
 * free BuildSearchWhere and passes it to RefreshRecord. eventFilter makes Enter move from the
 * field box to the key, and from the key start the search.
 */
#include "framework/base_info_left_manager_page.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/prompter.h"
#include "framework/rules/search_condition.h"
#include "framework/search_field_box.h"

TfrmBaseBaseInfoLeftManager::TfrmBaseBaseInfoLeftManager(Tdm& dm, QWidget* parent)
    : TfrmBaseBaseInfoManager(dm, parent) {
    pnlLeft = new QFrame(this);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    // The panel stays between 200 and 320 pixels wide, whatever the page's width.
    pnlLeft->setMinimumWidth(200);
    pnlLeft->setMaximumWidth(320);
    auto* box = new QVBoxLayout(pnlLeft);
    box->setContentsMargins(4, 4, 4, 4);
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("查询字段 "), pnlLeft), 0, 0);
    cbbField = new SearchFieldBox(pnlLeft);
    form->addWidget(cbbField, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("查询内容"), pnlLeft), 1, 0);
    edtKey = new QLineEdit(pnlLeft);
    edtKey->setObjectName(QStringLiteral("edtKey"));
    form->addWidget(edtKey, 1, 1);
    cbxLike = new QCheckBox(QStringLiteral("精确查询"), pnlLeft);
    cbxLike->setObjectName(QStringLiteral("cbxLike"));
    btnSearch = new QPushButton(QStringLiteral("查找(&S)"), pnlLeft);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    // Keeps the button from becoming the dialog's default one; Enter is handled by eventFilter
    // instead.
    btnSearch->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(cbxLike);
    row->addStretch(1);
    row->addWidget(btnSearch);
    form->addLayout(row, 2, 0, 1, 2);
    box->addLayout(form);
    // The page's tree fills the rest of the panel.
    auto* leftArea = new QWidget(pnlLeft);
    leftArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    leftLayout_ = new QVBoxLayout(leftArea);
    leftLayout_->setContentsMargins(0, 0, 0, 0);
    box->addWidget(leftArea, 1);
    // Index 0 places the panel before whatever the body layout already holds.
    bodyLayout()->insertWidget(0, pnlLeft);

    // Both boxes are watched so that Enter can move focus or start a search.
    cbbField->installEventFilter(this);
    edtKey->installEventFilter(this);
    // The list is cleared before reloading. catch (...) keeps any exception from leaving the slot.
    connect(cbbField, &SearchFieldBox::refillRequested, this, [this] {
        cbbField->clearFields();
        try {
            LoadSearchFields();
        } catch (...) {
            // The list stays as far as it came.
        }
    });
    connect(btnSearch, &QPushButton::clicked, this, &TfrmBaseBaseInfoLeftManager::SearchClick);
}

void TfrmBaseBaseInfoLeftManager::AddSearchField(const QString& enName, const QString& chName) {
    cbbField->addField(enName, chName);
}

std::optional<QString> TfrmBaseBaseInfoLeftManager::BuildSearchWhere(const TFieldObj& field,
                                                                     const QString& key, bool exact) {
    // The leading :: calls the free function of the same name, not this member.
    const SearchWhere where = ::BuildSearchWhere(field, key, exact);
    switch (where.status) {
        case SearchWhere::Status::Ok:
            return where.where;
        case SearchWhere::Status::InvalidDate:
            ShowWarning(QString::fromUtf8(kInvalidSearchDateText));
            return std::nullopt;
        case SearchWhere::Status::UnsafeField:
            ShowWarning(QStringLiteral("查询字段无效，请重新选择查询字段。"));
            return std::nullopt;
    }
    // Reached only by a status outside the enum, which is refused like a failure.
    return std::nullopt;
}

void TfrmBaseBaseInfoLeftManager::SearchClick() {
    const TFieldObj* field = cbbField->currentField();
    // With no field chosen, nothing is searched and the dropdown opens for a choice.
    if (!field) {
        ShowInfo(QStringLiteral("请选择查询字段。"));
        cbbField->showPopup();
        return;
    }
    const TFieldObj chosen = *field;
    const auto where = BuildSearchWhere(chosen, edtKey->text().trimmed(), cbxLike->isChecked());
    // A nullopt has already shown its warning, and the records stay as they were.
    if (where) RefreshRecord(*where);
}

bool TfrmBaseBaseInfoLeftManager::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Returning true consumes the key, so it reaches neither the widget nor the dialog. Every
        // other event goes on to the base class.
        if (enter && watched == cbbField) {
            edtKey->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (enter && watched == edtKey) {
            SearchClick();
            return true;
        }
    }
    return TfrmBaseBaseInfoManager::eventFilter(watched, event);
}
