/*
 * Builds the three-tab system settings dialog and moves values between its widgets and
 * SysSetRules. Opening a tab reloads it from the database or SysSet.ini, so unsaved edits on a tab
 * are dropped when it is shown again. The save button gathers only the front tab's widgets, passes
 * them to the rules and then closes the dialog, unless the company name is missing. ImeComboBox
 * refills its list from the installed input methods each time it drops down.
 */
#include "settings/sys_set_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "data/fb/error.h"

namespace {

// Sets the object name and returns the same pointer, so creation, naming and assignment fit in one
// expression.
template <typename T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QComboBox* pickList(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(false);  // a value can only be picked
    box->addItems(items);
    return box;
}

// Returns an inclusive range as text: numbers(0, 4) gives "0" to "4", and numbers(100, 500, 50)
// gives nine entries, 100, 150, …, 500.
QStringList numbers(int from, int to, int step = 1) {
    QStringList list;
    for (int n = from; n <= to; n += step) list << QString::number(n);
    return list;
}

// Selects the matching item or falls back to the first. For example, a stored font size of 30,
// which is not in 8 to 22, shows "8".
void selectText(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

}  // namespace

// Refills before opening, so the list matches the machine each time it drops down.
void ImeComboBox::showPopup() {
    fillInstalled();
    QComboBox::showPopup();
}

void ImeComboBox::fillInstalled() {
    // Clearing and then selecting entry 0 replaces the edit text with the first installed name.
    // With no entries, the index is -1.
    clear();
    addItems(SysSetRules::installedInputMethods());
    setCurrentIndex(count() > 0 ? 0 : -1);
}

TfrmSysSet::TfrmSysSet(Tdm& dm, QWidget* parent) : TfrmBase(parent), dm_(dm), rules_(dm) {
    setObjectName(QStringLiteral("frmSysSet"));
    setWindowTitle(QStringLiteral("系统设置"));

    // All tabs are built before the signals are connected, and they fill the widget pointers that
    // the load and save methods use.
    MainPage = named(new QTabWidget(this), "MainPage");
    tbCompany = buildCompanyTab();
    tbFloat = buildFloatTab();
    tbSysSet = buildSysSetTab();
    MainPage->addTab(tbCompany, QStringLiteral("公司信息"));
    MainPage->addTab(tbFloat, QStringLiteral("小数点设置"));
    MainPage->addTab(tbSysSet, QStringLiteral("系统参数"));

    btnSave = named(new QPushButton(QStringLiteral("保存(&S)"), this), "btnSave");
    btnClose = named(new QPushButton(QStringLiteral("关闭(&C)"), this), "btnClose");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MainPage, 1);
    layout->addLayout(buttons);

    connect(btnSave, &QPushButton::clicked, this, &TfrmSysSet::save);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Switching tabs reloads the newly shown tab from its source.
    connect(MainPage, &QTabWidget::currentChanged, this, &TfrmSysSet::loadTab);

    // The first added tab is already current, so currentChanged does not fire here and the first
    // tab has to be loaded explicitly.
    MainPage->setCurrentWidget(tbCompany);
    loadTab(MainPage->currentIndex());
}

QWidget* TfrmSysSet::buildCompanyTab() {
    auto* tab = named(new QWidget(this), "tbCompany");
    auto* form = new QFormLayout(tab);
    // Each entry pairs the member to fill with its object name and label, so all nine rows stay in
    // one table. The labels are UTF-8 literals, hence QString::fromUtf8.
    const struct {
        QLineEdit** field;
        const char* name;
        const char* label;
    } fields[] = {
        {&edtName, "edtName", "公司名称"}, {&edtAddr, "edtAddr", "联系地址"},
        {&edtMan, "edtMan", "联系人"},     {&edtPhone, "edtPhone", "联系电话"},
        {&edtFax, "edtFax", "传真号码"},   {&edtEmail, "edtEmail", "电子邮箱"},
        {&edtYB, "edtYB", "邮政编码"},     {&edtURL, "edtURL", "公司网址"},
        {&edtNote, "edtNote", "公司描述"},
    };
    for (const auto& f : fields) {
        *f.field = named(new QLineEdit(tab), f.name);
        form->addRow(QString::fromUtf8(f.label), *f.field);
    }
    return tab;
}

QWidget* TfrmSysSet::buildFloatTab() {
    auto* tab = named(new QWidget(this), "tbFloat");
    auto* layout = new QVBoxLayout(tab);
    auto* form = new QFormLayout;
    // The index equals the number of decimal places, which loadFloat and saveFloat rely on.
    const QStringList places = numbers(0, 4);
    cbbPrice = pickList(tab, "cbbPrice", places);
    cbbCnt = pickList(tab, "cbbCnt", places);
    cbbMoney = pickList(tab, "cbbMoney", places);
    form->addRow(QStringLiteral("单价小数位数 "), cbbPrice);
    form->addRow(QStringLiteral("数量小数位数 "), cbbCnt);
    form->addRow(QStringLiteral("金额小数位数 "), cbbMoney);
    layout->addLayout(form);
    auto* note = new QLabel(QStringLiteral("提示：建议在系统正式开帐前设置好小数位数，使用过程中设置小数点\n"
                                           "位数会影响已录入单据的小数点位数。"),
                            tab);
    note->setStyleSheet(QStringLiteral("color: #c00000;"));
    layout->addWidget(note);
    layout->addStretch();
    return tab;
}

QWidget* TfrmSysSet::buildSysSetTab() {
    auto* tab = named(new QWidget(this), "tbSysSet");
    auto* grid = new QGridLayout(tab);
    // Stores the new checkbox in the member and returns it for addWidget.
    auto check = [tab](QCheckBox** box, const char* name, const char* caption) {
        *box = named(new QCheckBox(QString::fromUtf8(caption), tab), name);
        return *box;
    };
    // Two controls share each row: the column 0 widget leaves row unchanged, and the column 1
    // widget advances it with row++.
    int row = 0;
    grid->addWidget(check(&btnUpUser, "btnUpUser", "记住上次登陆的用户名"), row, 0);
    {
        auto* line = new QHBoxLayout;
        cbbFontSize = pickList(tab, "cbbFontSize", numbers(8, 22));
        line->addWidget(new QLabel(QStringLiteral("设置表格中的字体为"), tab));
        line->addWidget(cbbFontSize);
        line->addWidget(new QLabel(QStringLiteral("号"), tab));
        line->addStretch();
        grid->addLayout(line, row++, 1);
    }
    grid->addWidget(check(&btnSpAutoCode, "btnSpAutoCode", "商品资料自动编码"), row, 0);
    grid->addWidget(check(&btnCusAutoCode, "btnCusAutoCode", "往来单位自动编码"), row++, 1);
    grid->addWidget(check(&btnEmpAutoCode, "btnEmpAutoCode", "职员档案自动编码"), row, 0);
    {
        auto* line = new QHBoxLayout;
        cbbIme = named(new ImeComboBox(tab), "cbbIme");
        cbbIme->setEditable(true);  // the one list that takes typing
        line->addWidget(new QLabel(QStringLiteral("设置默认输入法 "), tab));
        line->addWidget(cbbIme, 1);
        grid->addLayout(line, row++, 1);
    }
    {
        auto* line = new QHBoxLayout;
        edtAutoDir = named(new QLineEdit(tab), "edtAutoDir");
        // Read-only, so the path changes only through chooseAutoDir.
        edtAutoDir->setReadOnly(true);
        btnAutoDir = named(new QPushButton(QStringLiteral("..."), tab), "btnAutoDir");
        btnAutoDir->setMaximumWidth(32);
        line->addWidget(new QLabel(QStringLiteral("自动备份目录："), tab));
        line->addWidget(edtAutoDir, 1);
        line->addWidget(btnAutoDir);
        grid->addLayout(line, row++, 0, 1, 2);
        connect(btnAutoDir, &QPushButton::clicked, this, &TfrmSysSet::chooseAutoDir);
    }
    grid->addWidget(check(&btnSavedPopPrint, "btnSavedPopPrint", "单据保存成功后弹出打印窗口"), row, 0);
    grid->addWidget(check(&btnSaveAndSh, "btnSaveAndSh", "单据保存成功后自动执行审核过程"), row++, 1);
    grid->addWidget(check(&btnOpMan, "btnOpMan", "经手人默认为当前操作员"), row, 0);
    grid->addWidget(check(&btnOutPriceInCos, "btnOutPriceInCos", "出库时使用平均成本价"), row++, 1);
    grid->addWidget(check(&btnInPriceInCos, "btnInPriceInCos", "入库时使用平均成本价"), row, 0);
    grid->addWidget(check(&btnStockTip, "btnStockTip", "出库数量大于库存数量给出提示"), row++, 1);
    grid->addWidget(check(&btnShowZero, "btnShowZero", "不显示库存数量为0的记录"), row, 0);
    grid->addWidget(check(&btnShowWarning, "btnShowWarning", "显示库存上下限报警窗口"), row++, 1);
    grid->addWidget(check(&btnPage, "btnPage", "启用分批分页机制显示数据"), row, 0);
    {
        // Kept in the file, not offered: the list and its labels stay hidden.
        auto* line = new QHBoxLayout;
        // The hidden widgets still take part in loading and saving.
        cbbPage = pickList(tab, "cbbPage", numbers(100, 500, 50));
        auto* before = new QLabel(QStringLiteral("每次每页显示"), tab);
        auto* after = new QLabel(QStringLiteral("条数据"), tab);
        for (QWidget* w :
             {static_cast<QWidget*>(before), static_cast<QWidget*>(cbbPage), static_cast<QWidget*>(after)}) {
            line->addWidget(w);
            w->hide();
        }
        grid->addLayout(line, row++, 1);
    }
    {
        auto* line = new QHBoxLayout;
        // The item index is stored as iDefaultUI, so the order of these four entries matters.
        cbbDefaultUI = pickList(tab, "cbbDefaultUI",
                                {QStringLiteral("快速入门"), QStringLiteral("基础资料"),
                                 QStringLiteral("出入库管理"), QStringLiteral("系统管理")});
        line->addWidget(new QLabel(QStringLiteral("导航界面默认页"), tab));
        line->addWidget(cbbDefaultUI);
        line->addStretch();
        grid->addLayout(line, row, 0);
    }
    grid->addWidget(check(&btnState, "btnState", "库存窗口不显示已停用商品"), row++, 1);
    grid->addWidget(check(&btnSameKg, "btnSameKg", "录入商品时不允许规格型号相同"), row, 0);
    grid->addWidget(check(&btnSameName, "btnSameName", "录入商品时不允许商品名称相同"), row++, 1);
    // Stretching the row after the last one keeps the controls at the top.
    grid->setRowStretch(row, 1);
    return tab;
}

// ---- loading ----

void TfrmSysSet::loadTab(int index) {
    // Compares widgets, not indexes, so the dispatch follows the pages whatever the tab order.
    QWidget* page = MainPage->widget(index);
    if (page == tbCompany)
        loadCompany();
    else if (page == tbFloat)
        loadFloat();
    else if (page == tbSysSet)
        loadSysSet();
}

void TfrmSysSet::loadCompany() {
    CompanyInfo info;
    // On a database error, the message is shown and the fields are filled from the empty default
    // CompanyInfo.
    try {
        info = rules_.loadCompany();
    } catch (const fb::Error& e) {
        ShowError(e.message());
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    edtName->setText(info.CompanyName);
    edtAddr->setText(info.CompanyAddr);
    edtMan->setText(info.CompanyMan);
    edtPhone->setText(info.CompanyPhone);
    edtFax->setText(info.CompanyFax);
    edtEmail->setText(info.CompanyEmail);
    edtYB->setText(info.CompanyYB);
    edtURL->setText(info.CompanyURL);
    edtNote->setText(info.CompanyNote);
}

void TfrmSysSet::loadFloat() {
    const DecimalPlaces places = rules_.loadDecimals();
    // The decimal counts map directly to indexes in the 0 to 4 lists.
    cbbPrice->setCurrentIndex(places.price);
    cbbCnt->setCurrentIndex(places.count);
    cbbMoney->setCurrentIndex(places.money);
}

void TfrmSysSet::loadSysSet() {
    const SysOptions o = rules_.loadParameters();
    btnUpUser->setChecked(o.IfLogin);
    selectText(cbbFontSize, QString::number(o.FontSize));
    btnSpAutoCode->setChecked(o.AutoSpCode);
    btnCusAutoCode->setChecked(o.AutoCusCode);
    btnEmpAutoCode->setChecked(o.AutoEmpCode);
    // The list stays empty until it drops down; setEditText shows the stored name without adding
    // it as an item.
    cbbIme->clear();
    cbbIme->setEditText(o.IME);
    edtAutoDir->setText(o.AutoDir);
    btnSavedPopPrint->setChecked(o.SavedPopPrint);
    btnSaveAndSh->setChecked(o.SaveAndSh);
    btnOpMan->setChecked(o.ManType);
    btnOutPriceInCos->setChecked(o.iOutPriceInCos);
    btnInPriceInCos->setChecked(o.iInPriceInCos);
    btnStockTip->setChecked(o.iStockTip);
    btnShowZero->setChecked(o.iShowZero);
    btnShowWarning->setChecked(o.iShowWarning);
    btnPage->setChecked(o.iPage);
    // A count outside 100 to 500 in steps of 50 falls back to 100 through selectText, and 100 is
    // what saveSysSet will then write.
    selectText(cbbPage, QString::number(o.PageCount));
    // iDefaultUI is used directly as the index into the four navigation pages.
    cbbDefaultUI->setCurrentIndex(o.iDefaultUI);
    btnState->setChecked(o.SpState);
    btnSameKg->setChecked(o.SameSpKg);
    btnSameName->setChecked(o.SameSpName);
}

void TfrmSysSet::chooseAutoDir() {
    const QString folder =
        prompter().folderName(QStringLiteral("自动备份目录选择"), edtAutoDir->text()).trimmed();
    // Cancelling, or choosing an empty name, keeps the previous path.
    if (!folder.isEmpty()) edtAutoDir->setText(folder);
}

// ---- saving ----

void TfrmSysSet::save() {
    QWidget* page = MainPage->currentWidget();
    if (page == tbCompany) {
        // Only a missing name keeps the dialog open; every other outcome falls through to
        // accept().
        if (!saveCompany()) return;
    } else if (page == tbFloat) {
        saveFloat();
    } else if (page == tbSysSet) {
        saveSysSet();
    }
    accept();
}

bool TfrmSysSet::saveCompany() {
    CompanyInfo info;
    info.CompanyName = edtName->text();
    info.CompanyAddr = edtAddr->text();
    info.CompanyMan = edtMan->text();
    info.CompanyPhone = edtPhone->text();
    info.CompanyFax = edtFax->text();
    info.CompanyEmail = edtEmail->text();
    info.CompanyYB = edtYB->text();
    info.CompanyURL = edtURL->text();
    info.CompanyNote = edtNote->text();
    QString error;
    // Failed also returns true after showing the error, so save() closes the dialog in that case
    // as well.
    switch (rules_.saveCompany(info, &error)) {
        case SysSetRules::CompanySave::NameMissing:
            ShowWarning(QStringLiteral("公司名称不能为空，这里将作为所有报表的标题信息打印。"));
            edtName->setFocus();
            return false;
        case SysSetRules::CompanySave::Saved:
            ShowInfo(QStringLiteral("公司信息保存成功！"));
            break;
        case SysSetRules::CompanySave::Failed:
            ShowError(QStringLiteral("保存失败，错误信息：") + error);
            break;
    }
    return true;
}

void TfrmSysSet::saveFloat() {
    DecimalPlaces places;
    // The index is the decimal count, since the lists hold 0 to 4.
    places.price = cbbPrice->currentIndex();
    places.count = cbbCnt->currentIndex();
    places.money = cbbMoney->currentIndex();
    rules_.saveDecimals(places);
    ShowInfo(QStringLiteral("小数点设置成功！"));
}

void TfrmSysSet::saveSysSet() {
    // Starts from the session's options so that fields not on this tab keep their current values;
    // saveParameters then copies only the tab's keys.
    SysOptions o = dm_.session().options();
    o.IfLogin = btnUpUser->isChecked();
    bool isNumber = false;
    // The list holds only numbers, but text that does not parse falls back to 8.
    const int size = cbbFontSize->currentText().trimmed().toInt(&isNumber);
    o.FontSize = isNumber ? size : 8;
    o.AutoSpCode = btnSpAutoCode->isChecked();
    o.AutoCusCode = btnCusAutoCode->isChecked();
    o.AutoEmpCode = btnEmpAutoCode->isChecked();
    // Taken as typed; saveParameters trims it.
    o.IME = cbbIme->currentText();
    o.AutoDir = edtAutoDir->text();
    o.SavedPopPrint = btnSavedPopPrint->isChecked();
    o.SaveAndSh = btnSaveAndSh->isChecked();
    o.ManType = btnOpMan->isChecked();
    o.iOutPriceInCos = btnOutPriceInCos->isChecked();
    o.iInPriceInCos = btnInPriceInCos->isChecked();
    o.iStockTip = btnStockTip->isChecked();
    o.iShowZero = btnShowZero->isChecked();
    o.iShowWarning = btnShowWarning->isChecked();
    o.iPage = btnPage->isChecked();
    // The hidden list's text is saved even though the list is not shown, and toInt gives 0 for
    // non-numeric text.
    o.PageCount = cbbPage->currentText().toInt();
    o.iDefaultUI = cbbDefaultUI->currentIndex();
    o.SpState = btnState->isChecked();
    o.SameSpKg = btnSameKg->isChecked();
    o.SameSpName = btnSameName->isChecked();
    rules_.saveParameters(o);
    ShowInfo(QStringLiteral("参数已更改成功！"));
}
