/*
 * Builds the start-up tip dialog, which stays above other windows. It shows a bold heading, bold
 * step titles each followed by word-wrapped text, a check box to stop showing it, and a single OK
 * button. Every way of closing it ends in done(), which writes HelpTip=0 to the SysSet section of
 * the settings file when the box is ticked.
 */
#include "app/start_tip_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/prompter.h"
#include "core/sysset_ini.h"

TfrmStartTip::TfrmStartTip(const QString& sysSetPath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), sysSetPath_(sysSetPath) {
    setObjectName(QStringLiteral("frmStartTip"));
    setWindowTitle(QStringLiteral("提示"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("操作流程："), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    // Each pair is a step title and its explanation; adding a pair adds one bold title and one
    // wrapped text label.
    const QList<QPair<QString, QString>> steps = {
        {QStringLiteral("第一步：设置好 基础资料"),
         QStringLiteral("录入商品资料、往来单位资料、员工资料，并设置好仓库。")},
        {QStringLiteral("第二步：录出入库单据"), QStringLiteral("开入库单、出库单，审核后计入库存。")},
        {QStringLiteral("第三步：自动生成统计表"),
         QStringLiteral("库存、出入明细、利润和应收应付等统计表由已审核的单据自动生成。")},
        {QStringLiteral("第四步：其它项设置"), QStringLiteral("在系统管理中设置系统参数、操作员和权限、备份数据。")},
    };
    for (const auto& step : steps) {
        auto* title = new QLabel(step.first, this);
        title->setFont(bold);
        layout->addWidget(title);
        auto* text = new QLabel(step.second, this);
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    cbNoMore = new QCheckBox(QStringLiteral("以后不再提示这个窗口"), this);
    layout->addWidget(cbNoMore);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    // Only accepted is connected. Closing the window rejects instead, and that also passes through
    // done(), so the check box is honoured either way.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void TfrmStartTip::done(int result) {
    // The file is written only when the box is ticked. A failed write shows an error, but the
    // dialog still closes with the same result.
    if (cbNoMore->isChecked() &&
        !SysSetIni::writeValue(sysSetPath_, QStringLiteral("SysSet"), QStringLiteral("HelpTip"), QStringLiteral("0")))
        ShowError(QStringLiteral("无法保存设置文件：") + sysSetPath_);
    QDialog::done(result);
}
