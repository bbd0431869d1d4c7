/*
 * Holds the add or edit state of the operator input page. startAdd or startEdit sets the mode and
 * the operator code; save then checks rights, validates the input and writes through saveNew or
 * saveChanged. check records in refusedField_ the field a refusal belongs to, so the page can put
 * focus there. A new operator gets a hashed password and answer plus one ZlUserModule row per
 * catalogue module, all written in one transaction call; an edit updates only the columns whose
 * boxes were filled.
 */
#include "access/rules/operator_editor.h"

#include <QVector>
#include <stdexcept>

#include "access/rules/failure_text.h"
#include "access/rules/operator_rules.h"
#include "access/rules/operator_secrets.h"
#include "core/password_hash.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "data/fb/statement.h"
#include "data/fb/transaction.h"

using operator_rules::isBuiltInCode;

OperatorEditor::OperatorEditor(Tdm& dm) : dm_(dm), session_(dm.session()) {}

// The new operator's code is left empty here; save takes it from the input.
OperatorInput OperatorEditor::startAdd() {
    mode_ = Mode::Add;
    code_.clear();
    OperatorInput input;
    input.state = operator_rules::stateInUseText();
    return input;
}

OperatorInput OperatorEditor::startEdit(const QString& code) {
    const DataSet rows = dm_.query(
        QStringLiteral("SELECT USERCODE, USERNAME, USESTATE, USERNOTE FROM ZLUSERINFO WHERE USERCODE=:sCode"),
        {{QStringLiteral("sCode"), code.trimmed()}});
    // Thrown before mode_ changes, so a failed start leaves the previous mode and code in place.
    if (rows.isEmpty()) throw std::runtime_error("该操作员已不存在。");
    mode_ = Mode::Edit;
    code_ = rows.value(0, QStringLiteral("USERCODE")).toString().trimmed();
    OperatorInput input;
    input.code = code_;
    input.name = rows.value(0, QStringLiteral("USERNAME")).toString().trimmed();
    input.note = rows.value(0, QStringLiteral("USERNOTE")).toString().trimmed();
    // Any USESTATE other than 1 shows as stopped.
    input.state = rows.value(0, QStringLiteral("USESTATE")).toInt() == 1 ? operator_rules::stateInUseText()
                                                                           : operator_rules::stateStoppedText();
    return input;
}

void OperatorEditor::takeEmployee(OperatorInput& input, const QString& empCode, const QString& empName) const {
    input.name = empName.trimmed();
    // In edit mode the code stays the stored one; only the name follows the chosen employee.
    if (mode_ == Mode::Add) input.code = empCode.trimmed();
}

bool OperatorEditor::check(const OperatorInput& input) {
    const auto refuse = [this](Field field, const QString& text) {
        refusedField_ = field;
        ShowWarning(text);
        return false;
    };
    refusedField_ = Field::None;
    const QString code = input.code.trimmed();
    // takeEmployee fills the code in add mode, so an empty code is laid on the name field.
    if (code.isEmpty()) return refuse(Field::Name, QStringLiteral("操作员编码不能为空。"));
    if (input.name.trimmed().isEmpty()) return refuse(Field::Name, QStringLiteral("请选择操作员。"));
    // Question and answer are required only for a new operator; in edit mode empty boxes keep the
    // stored ones.
    if (mode_ == Mode::Add) {
        if (input.question.trimmed().isEmpty())
            return refuse(Field::Question, QStringLiteral("请输入密码提示问题，用于找回密码。"));
        if (input.answer.trimmed().isEmpty())
            return refuse(Field::Answer, QStringLiteral("请输入密码提示问题的回答，用于找回密码。"));
    }
    // An empty pair of boxes passes the equality test.
    const QString password = input.password1.trimmed();
    if (password != input.password2.trimmed())
        return refuse(Field::Password2, QStringLiteral("两次输入的用户密码不一致，请重新输入。"));
    // The boxes refuse other keys; pasted text gets the same answer here.
    if (password.size() > operator_rules::kMaxPasswordLength || !operator_rules::isPasswordText(password))
        return refuse(Field::Password1, operator_rules::illegalPasswordCharText());
    const QString state = input.state.trimmed();
    if (state.isEmpty()) return refuse(Field::State, QStringLiteral("请选择该用户的状态。"));
    if (state == operator_rules::stateStoppedText() && code == QLatin1String("admin"))
        return refuse(Field::State, QStringLiteral("系统内置帐号，不能停用。"));
    if (mode_ == Mode::Add) {
        // HaveValue queries the database, so check can throw; save catches that and shows the
        // failure text.
        if (dm_.HaveValue(QStringLiteral("ZLUserInfo"), QStringLiteral("USERCODE"), code))
            return refuse(Field::Name, QStringLiteral("该操作员的编号已经存在，请选择其它职员作为操作员。"));
        // Adding is refused for the built-in code and also for the built-in name.
        if (isBuiltInCode(code) || input.name.trimmed() == operator_rules::builtInName())
            return refuse(Field::Name, QStringLiteral("该名称为内置管理员账号，不能添加，请重新选择。"));
    }
    return true;
}

// The built-in operator may add and edit anyone; any other operator may only edit his own record,
// with the codes compared without regard to case.
bool OperatorEditor::mayWrite() const {
    const QString current = session_.CurUserCode.trimmed();
    if (isBuiltInCode(current)) return true;
    if (mode_ == Mode::Add) {
        ShowWarning(QStringLiteral("您不是系统管理员，不能新增操作员，请用系统管理员登陆再操作。"));
        return false;
    }
    if (code_.toLower() != current.toLower()) {
        ShowWarning(QStringLiteral("您不是系统管理员，不能修改其它操作员信息。"));
        return false;
    }
    return true;
}

bool OperatorEditor::save(const OperatorInput& input) {
    refusedField_ = Field::None;
    // Any mode other than Add or Edit refuses the save before any check.
    if (mode_ != Mode::Add && mode_ != Mode::Edit) {
        ShowWarning(QStringLiteral("不处于新增或修改状态。"));
        return false;
    }
    // In add mode the code comes from the input before mayWrite, so the rights check and the write
    // use the same code.
    if (mode_ == Mode::Add) code_ = input.code.trimmed();
    // The rights check comes before validation, so an operator without the right gets only the
    // rights warning.
    if (!mayWrite()) return false;
    try {
        if (!check(input)) return false;
    } catch (const std::exception& e) {
        ShowError(FailureText(e));
        return false;
    }
    return mode_ == Mode::Add ? saveNew(input) : saveChanged(input);
}

bool OperatorEditor::saveNew(const OperatorInput& input) {
    const QString code = code_;
    try {
        const QString password = PasswordHash::make(input.password1.trimmed());
        const QString answer = PasswordHash::make(input.answer.trimmed());
        // The result of make is tested here, and ensurePasswordColumn runs only when there is a
        // password form to store.
        if (!password.isEmpty()) operator_secrets::ensurePasswordColumn(dm_);
        // The operator row and the module rows are written inside one transaction call.
        dm_.inTransaction([&](fb::Transaction& tx) {
            tx.execute(QStringLiteral("INSERT INTO ZLUSERINFO (USERCODE, USERNAME, USERPASSWORD, USESTATE, USERWENTI, "
                                      "USERDAAN, USERNOTE) VALUES (:sCode, :sName, :sPWD, :iState, :sWenTi, :sDaan, "
                                      ":sNote)"),
                       {{QStringLiteral("sCode"), code},
                        {QStringLiteral("sName"), input.name.trimmed()},
                        {QStringLiteral("sPWD"), password},
                        {QStringLiteral("iState"), input.state.trimmed() == operator_rules::stateInUseText() ? 1 : 0},
                        {QStringLiteral("sWenTi"), input.question.trimmed()},
                        {QStringLiteral("sDaan"), answer},
                        {QStringLiteral("sNote"), input.note.trimmed()}});
            // Every module of the catalogue, withheld until the built-in operator grants it.
            const DataSet modules = tx.query(QStringLiteral("SELECT * FROM ZlFunModule"));
            // An empty catalogue adds the operator with no module rows.
            if (modules.isEmpty()) return;
            QVector<QVariantMap> rows;
            for (int r = 0; r < modules.rowCount(); ++r) {
                // MAINKEY, UPKEY and IFFORM are copied as read, the two names trimmed, and CanPop
                // is 0 on every row.
                rows << QVariantMap{
                    {QStringLiteral("P1"), code},
                    {QStringLiteral("P2"), modules.value(r, QStringLiteral("MAINKEY"))},
                    {QStringLiteral("P3"), modules.value(r, QStringLiteral("UPKEY"))},
                    {QStringLiteral("P4"), modules.value(r, QStringLiteral("MODULEENNAME")).toString().trimmed()},
                    {QStringLiteral("P5"), modules.value(r, QStringLiteral("MODULECHNAME")).toString().trimmed()},
                    {QStringLiteral("P6"), modules.value(r, QStringLiteral("IFFORM"))},
                    {QStringLiteral("P7"), 0}};
            }
            fb::Statement insert(tx, QStringLiteral("INSERT INTO ZlUserModule(UserCode, MainKey, UpKey, ModuleEnName, "
                                                    "ModuleChName, IfForm, CanPop)VALUES(:P1, :P2, :P3, :P4, :P5, "
                                                    ":P6, :P7)"));
            // A batch count short of the rows throws, which leaves the lambda with the failure
            // message.
            if (insert.executeBatch(rows) != rows.size()) throw std::runtime_error("权限记录未能全部写入。");
        });
    } catch (const std::exception& e) {
        // Two messages: the failure text as information, then the general error.
        ShowInfo(QStringLiteral("错误信息:") + FailureText(e));
        ShowError(QStringLiteral("添加用户失败，请关闭该窗口重试。"));
        return false;
    }
    ShowNotice(QStringLiteral("友情提示"), QStringLiteral("添加操作员成功，请返回操作员管理界面分配权限。"));
    return true;
}

bool OperatorEditor::saveChanged(const OperatorInput& input) {
    const QString password = input.password1.trimmed();
    const QString question = input.question.trimmed();
    const QString answer = input.answer.trimmed();
    try {
        // Empty boxes keep what is stored: the password, the question and the answer.
        QString sql = QStringLiteral("UPDATE ZLUSERINFO SET USERNAME=:sName, USESTATE=:iState, USERNOTE=:sNote");
        QVariantMap params{{QStringLiteral("sName"), input.name.trimmed()},
                           {QStringLiteral("iState"), input.state.trimmed() == operator_rules::stateInUseText() ? 1 : 0},
                           {QStringLiteral("sNote"), input.note.trimmed()},
                           {QStringLiteral("sCode"), code_}};
        // storedPassword stays empty unless a new password is given; it feeds the session update
        // below.
        QString storedPassword;
        if (!password.isEmpty()) {
            storedPassword = PasswordHash::make(password);
            operator_secrets::ensurePasswordColumn(dm_);
            sql += QStringLiteral(", USERPASSWORD=:sPWD");
            params.insert(QStringLiteral("sPWD"), storedPassword);
        }
        if (!question.isEmpty()) {
            sql += QStringLiteral(", USERWENTI=:sWenTi");
            params.insert(QStringLiteral("sWenTi"), question);
        }
        if (!answer.isEmpty()) {
            sql += QStringLiteral(", USERDAAN=:sDaan");
            params.insert(QStringLiteral("sDaan"), PasswordHash::make(answer));
        }
        sql += QStringLiteral(" WHERE USERCODE=:sCode");
        // Any count of changed rows other than one throws the not-found text.
        if (dm_.execute(sql, params) != 1) throw std::runtime_error("该操作员已不存在。");
        // The operator changed his own password: the screen lock and the password change follow.
        if (!password.isEmpty() && code_.toLower() == session_.CurUserCode.trimmed().toLower())
            session_.CurUserPassWord = storedPassword;
    } catch (const std::exception&) {
        // The failure text of the exception is not shown here.
        ShowError(QStringLiteral("修改用户失败，请关闭该窗口重试"));
        return false;
    }
    ShowNotice(QStringLiteral("友情提示"), QStringLiteral("修改用户成功，请您记住该用户的新信息。"));
    return true;
}
