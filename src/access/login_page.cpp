/*
 * Builds the login dialog and connects its buttons, the Enter key of the password box and the
 * recovery link. Each time it is shown, showEvent clears the login flag, reloads the operator
 * names and presets the last one. btnLoginClick passes the chosen name and trimmed password to
 * LoginService and acts on the result: accept, open the name list, or select the password for
 * retyping.
 */
#include "access/login_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "access/enter_key_action.h"
#include "access/password_recovery_dialog.h"
#include "access/rules/failure_text.h"
#include "access/rules/login_service.h"
#include "access/rules/operator_rules.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"

TfrmLogin::TfrmLogin(Tdm& dm, QWidget* parent) : TfrmBase(parent), dm_(dm) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("系统登陆"));
    setMinimumWidth(360);
    cbbName = new QComboBox(this);
    cbbName->setObjectName(QStringLiteral("cbbName"));
    cbbName->setEditable(false);
    cbbName->setMinimumWidth(200);
    // The page filters the name box's keys itself (see eventFilter).
    cbbName->installEventFilter(this);
    edtPassWord = new QLineEdit(this);
    edtPassWord->setObjectName(QStringLiteral("edtPassWord"));
    edtPassWord->setEchoMode(QLineEdit::Password);
    edtPassWord->setMaxLength(operator_rules::kMaxPasswordLength);
    btnLogin = new QPushButton(QStringLiteral("登 陆(&L)"), this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnLogin->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("退 出(&C)"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    Label2 = new QLabel(QStringLiteral("<a href=\"#\">找回密码</a>"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(QStringLiteral("初次使用密码为空，请直接点击登陆！"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操作员"), cbbName);
    form->addRow(QStringLiteral("密    码"), edtPassWord);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label2);
    buttons->addStretch();
    buttons->addWidget(btnLogin);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Label1);
    layout->addLayout(buttons);

    connect(btnLogin, &QPushButton::clicked, this, &TfrmLogin::btnLoginClick);
    // Enter in the password box logs in, rather than moving focus.
    EnterKeyAction::bind(edtPassWord, [this] { btnLoginClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Label2, &QLabel::linkActivated, this, &TfrmLogin::openRecovery);
}

void TfrmLogin::showEvent(QShowEvent* event) {
    TfrmBase::showEvent(event);
    // Reset at every show, so CanLogin() reports only a login made in this showing.
    canLogin_ = false;
    loadNames();
    edtPassWord->setFocus();
}

void TfrmLogin::loadNames() {
    LoginService service(dm_);
    cbbName->clear();
    try {
        cbbName->addItems(service.operatorNames());
        // findText gives -1 when the preset name is not in the list, which leaves no name
        // selected.
        cbbName->setCurrentIndex(cbbName->findText(service.presetName(dm_.session().LastLoginUser)));
    } catch (const std::exception& e) {
        // The list stays empty because it was cleared before the query.
        ShowError(LoginService::failedPrefix() + FailureText(e));
    }
}

bool TfrmLogin::eventFilter(QObject* watched, QEvent* event) {
    // The name cannot be typed: any key opens the list.
    if (watched == cbbName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Tab and Backtab still move focus, and Return, Enter and Escape keep their dialog
        // meaning; every other key opens the list.
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Return && key != Qt::Key_Enter &&
            key != Qt::Key_Escape) {
            cbbName->showPopup();
            return true;
        }
    }
    return TfrmBase::eventFilter(watched, event);
}

void TfrmLogin::btnLoginClick() {
    LoginService service(dm_);
    const QString password = edtPassWord->text().trimmed();
    switch (service.login(cbbName->currentText(), password)) {
    case LoginService::Result::LoggedIn:
        canLogin_ = true;
        edtPassWord->clear();
        // A login with an empty password offers to set one before the page closes.
        if (password.isEmpty()) service.offerPasswordSetup();
        accept();
        return;
    case LoginService::Result::NameEmpty:
        cbbName->showPopup();
        return;
    case LoginService::Result::Refused:
    case LoginService::Result::TooSoon:
    case LoginService::Result::Failed:
        // On any refusal or failure the password is selected so typing replaces it.
        edtPassWord->setFocus();
        edtPassWord->selectAll();
        return;
    }
}

void TfrmLogin::openRecovery() {
    // The recovery dialog starts with the name currently chosen.
    TfrmGetPassWord dialog(dm_, this);
    dialog.setOperatorName(cbbName->currentText());
    dialog.exec();
}
