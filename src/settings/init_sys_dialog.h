#pragma once

#include <QVector>

#include "framework/base_window.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class Tdm;

// "系统初始化" (TfrmInitSys): empties chosen tables of the open account set. The short form shows
// only the choices; "高级选项>>" shows the table list with its check boxes and status column.
class TfrmInitSys : public TfrmBase {
    Q_OBJECT
public:
    static constexpr int kShortHeight = 198;
    static constexpr int kFullHeight = 603;

    explicit TfrmInitSys(Tdm& dm, QWidget* parent = nullptr);

    // Check states and status texts of the list, in list order.
    QVector<bool> checkedTables() const;
    void setCheckedTables(const QVector<bool>& checked);
    QString statusOf(int row) const;
    bool isFullForm() const;

    QRadioButton* rbAll = nullptr;       // 全选
    QRadioButton* rbNone = nullptr;      // 全不选
    QRadioButton* rbBusiness = nullptr;  // 清空业务数据，保留基础资料
    QRadioButton* rbSystem = nullptr;    // 清空系统所有数据
    QPushButton* btnAdvanced = nullptr;  // 高级选项>>
    QTreeWidget* lvTables = nullptr;
    QPushButton* btnOK = nullptr;  // 开始清除(&Y)
    QPushButton* btnClose = nullptr;

    // "开始清除(&Y)".
    void startClearing();
    // "高级选项>>".
    void toggleForm();

private:
    void setFullForm(bool full);

    Tdm& dm_;
};
