#pragma once

#include <QComboBox>

#include "framework/base_window.h"
#include "settings/rules/sys_set_rules.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class Tdm;

// The input-method list: filled with the input methods of this computer when it drops down.
class ImeComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
    // Fills the list and selects its first entry.
    void fillInstalled();
};

// "系统设置" (TfrmSysSet): company record, decimals and the options of SysSet.ini on three tabs.
// Each tab is loaded whenever it becomes active; "保存(&S)" saves only the tab in front.
class TfrmSysSet : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmSysSet(Tdm& dm, QWidget* parent = nullptr);

    QTabWidget* MainPage = nullptr;
    QWidget* tbCompany = nullptr;
    QWidget* tbFloat = nullptr;
    QWidget* tbSysSet = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

    // 公司信息
    QLineEdit* edtName = nullptr;
    QLineEdit* edtAddr = nullptr;
    QLineEdit* edtMan = nullptr;
    QLineEdit* edtPhone = nullptr;
    QLineEdit* edtFax = nullptr;
    QLineEdit* edtEmail = nullptr;
    QLineEdit* edtYB = nullptr;
    QLineEdit* edtURL = nullptr;
    QLineEdit* edtNote = nullptr;

    // 小数点设置
    QComboBox* cbbPrice = nullptr;
    QComboBox* cbbCnt = nullptr;
    QComboBox* cbbMoney = nullptr;

    // 系统参数
    QCheckBox* btnUpUser = nullptr;
    QComboBox* cbbFontSize = nullptr;
    QCheckBox* btnSpAutoCode = nullptr;
    QCheckBox* btnCusAutoCode = nullptr;
    QCheckBox* btnEmpAutoCode = nullptr;
    ImeComboBox* cbbIme = nullptr;
    QLineEdit* edtAutoDir = nullptr;
    QPushButton* btnAutoDir = nullptr;
    QCheckBox* btnSavedPopPrint = nullptr;
    QCheckBox* btnSaveAndSh = nullptr;
    QCheckBox* btnOpMan = nullptr;
    QCheckBox* btnOutPriceInCos = nullptr;
    QCheckBox* btnInPriceInCos = nullptr;
    QCheckBox* btnStockTip = nullptr;
    QCheckBox* btnShowZero = nullptr;
    QCheckBox* btnShowWarning = nullptr;
    QCheckBox* btnPage = nullptr;
    QComboBox* cbbPage = nullptr;
    QComboBox* cbbDefaultUI = nullptr;
    QCheckBox* btnState = nullptr;
    QCheckBox* btnSameKg = nullptr;
    QCheckBox* btnSameName = nullptr;

    // "保存(&S)".
    void save();

private:
    QWidget* buildCompanyTab();
    QWidget* buildFloatTab();
    QWidget* buildSysSetTab();
    void loadTab(int index);
    void loadCompany();
    void loadFloat();
    void loadSysSet();
    bool saveCompany();
    void saveFloat();
    void saveSysSet();
    void chooseAutoDir();

    Tdm& dm_;
    SysSetRules rules_;
};
