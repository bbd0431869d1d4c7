#pragma once

#include <QList>
#include <QString>

#include "framework/base_window.h"

class QListWidget;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabBar;
class TfrmMain;

// The home page "软件首页": a navigation board of four button groups and a report list. Every
// button runs a main-menu entry exactly as the menu does, and only while that entry is enabled
// (the operator's rights switch entries off). The page cannot be closed.
class TfrmUI : public TfrmBase {
    Q_OBJECT
public:
    TfrmUI(TfrmMain& main, int iDefaultUI, QWidget* parent = nullptr);

    static QString noRightText();           // the common refusal
    static QString noWarehouseRightText();  // the warehouse buttons' own wording

    // Runs the main-menu entry when it is enabled, otherwise shows the refusal.
    void actOn(const QString& entryName);
    // A click on row `row` of the report list.
    void reportRowClicked(int row);

    // The button of a group by its text; nullptr if none.
    QPushButton* button(const QString& text) const;

    QTabBar* navPage = nullptr;
    QStackedWidget* UIPage = nullptr;
    QListWidget* tvSXCH = nullptr;
    QMenu* pmTypes = nullptr;     // "类型设置"
    QMenu* pmQuery = nullptr;     // "查询统计"
    QMenu* pmSalePeriod = nullptr;  // rows 6 to 8 of the report list

    // The entries the last pop-up of the report list offered (for rows 6 to 8).
    QStringList lastPeriodEntries;

public slots:
    void reject() override;  // Esc does not close the home page

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Seam: where a pop-up menu appears (at the mouse position).
    virtual void popupAtMouse(QMenu* menu);

private:
    struct ButtonSpec {
        QString text;
        QString entry;  // empty: the button opens a pop-up instead
    };
    QWidget* buildGroup(const QList<QPair<QString, QList<ButtonSpec>>>& sections);
    QPushButton* addButton(QWidget* parent, const ButtonSpec& spec);
    void buildPopups();
    void buildReportList();
    void placeGroups();

    TfrmMain& main_;
    QList<QWidget*> groups_;
    QList<QPushButton*> buttons_;
};
