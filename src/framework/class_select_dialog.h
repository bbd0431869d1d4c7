#pragma once

#include "framework/base_window.h"

class QPushButton;
class QTreeWidget;
class Tdm;

// The category page TfrmClassSelect ("选择"): manager and picker over one class table. ShowMe
// loads the tree and shows the page modally; GetClass then answers the chosen category reference
// text "ID)name", or empty when the page closed without a choice. After every category operation
// the tree is loaded again, so it always shows what is stored.
class TfrmClassSelect : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmClassSelect(Tdm& dm, QWidget* parent = nullptr);

    void ShowMe(const QString& classTable);
    // Stores the table name and loads the tree, without showing the page.
    void LoadTable(const QString& classTable);
    QString GetClass() const { return chosen_; }

    // The buttons' commands.
    void SelectClick();
    void AddSiblingClick();
    void AddChildClick();
    void RenameClick();
    void DeleteClick();

    QTreeWidget* TreeView1;
    QPushButton* btnSelect;
    QPushButton* btnAddSibling;
    QPushButton* btnAddChild;
    QPushButton* btnRename;
    QPushButton* btnDelete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reload();

    Tdm& dm_;
    QString table_;
    QString chosen_;
};
