/*
 * Implements the save rules of the trading-unit page on ZLCUSTOM. CheckInput validates in a fixed
 * order, SaveNew inserts a row, SaveChanged updates the row of the original code, Load reads a row
 * back into page form, and ChangeCode renames a code in ZLCUSTOM and BUSBILL in one transaction.
 * fieldsOf builds the named parameters that insert and update share. Messages go through the
 * prompter, and failures become false or a result code.
 */
#include "masterdata/rules/partner_editor.h"

#include "core/date_utils.h"
#include "core/decimal.h"
#include "core/prompter.h"
#include "core/session_state.h"
#include "core/text_utils.h"
#include "data/data_module.h"
#include "data/fb/transaction.h"
#include "framework/rules/error_text.h"

namespace {

// With the reference "12)Retail", the text before ")" is "12" and the id is 12. When that text is
// not an integer, the result is an invalid QVariant.
QVariant classIdOf(const QString& classRef) {
    bool ok = false;
    const int id = TextBefore(classRef.trimmed(), QStringLiteral(")")).trimmed().toInt(&ok);
    return ok ? QVariant(id) : QVariant();
}

// All texts are trimmed. The state becomes true only when it equals the in-use text, so any other
// text stores false.
QVariantMap fieldsOf(const PartnerRecord& r, const SessionState& s, const QString& now) {
    return {
        {QStringLiteral("name"), r.name.trimmed()},
        {QStringLiteral("man"), r.man.trimmed()},
        {QStringLiteral("phone"), r.phone.trimmed()},
        {QStringLiteral("addr"), r.addr.trimmed()},
        {QStringLiteral("fax"), r.fax.trimmed()},
        {QStringLiteral("email"), r.email.trimmed()},
        {QStringLiteral("url"), r.url.trimmed()},
        {QStringLiteral("bank"), r.bank.trimmed()},
        {QStringLiteral("acc"), r.acc.trimmed()},
        {QStringLiteral("tax"), r.tax.trimmed()},
        {QStringLiteral("note"), r.note.trimmed()},
        {QStringLiteral("im"), r.imCode.trimmed()},
        {QStringLiteral("cls"), classIdOf(r.classRef)},
        {QStringLiteral("state"), r.state.trimmed() == PartnerEditor::StateInUse()},
        {QStringLiteral("now"), now},
        {QStringLiteral("oper"), s.CurUserName.trimmed()},
    };
}

}  // namespace

// Checks stop at the first failure. The duplicate code is looked up only when adding, and the stop
// question comes last, so it is asked only of an otherwise valid record.
std::optional<PartnerInput> PartnerEditor::CheckInput(const PartnerRecord& r, TOpType mode) {
    if (r.code.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("编码不能为空。"));
        return PartnerInput::Code;
    }
    if (r.name.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("名称不能为空。"));
        return PartnerInput::Name;
    }
    if (r.state.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("使用状态不能为空。"));
        return PartnerInput::State;
    }
    if (r.classRef.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("所属分类不能为空。"));
        return PartnerInput::Class;
    }
    if (mode == TOpType::otAdd &&
        dm_.HaveValue(QStringLiteral("ZlCustom"), QStringLiteral("CusCode"), r.code.trimmed())) {
        ShowWarning(QStringLiteral("系统已存在相同的编码，请重新录入。"));
        return PartnerInput::Code;
    }
    // Declining returns None rather than nullopt, so the save stops without an input to focus.
    if (r.state.trimmed() == StateStopped() &&
        !AskYesNo(QStringLiteral("是否要停用该信息？停用后在业务单据中将不能使用本信息，继续吗？")))
        return PartnerInput::None;
    return std::nullopt;
}

bool PartnerEditor::SaveNew(PartnerRecord& r, bool autoCode) {
    QVariantMap p = fieldsOf(r, dm_.session(), AuditTimeText(dm_.now()));
    // YSMONEY and YFMONEY both bind this zero, so a new unit starts with no balances.
    p.insert(QStringLiteral("zero"), QVariant::fromValue(Decimal()));
    // The code is added to the shared parameters just before executing, because with automatic
    // codes it is known only inside insertWithFreshCode.
    const auto insert = [&p](fb::Transaction& tx, const QString& code) {
        p.insert(QStringLiteral("code"), code);
        tx.execute(
            QStringLiteral(
                "INSERT INTO ZLCUSTOM (CUSCODE, CUSNAME, CUSMAN, CUSPHONE, CUSADDR, CUSFAX, CUSEMAIL, "
                "CUSURL, CUSBANK, CUSACCNO, CUSTAXNO, CUSNOTE, IMCODE, CLASSID, CUSSTATE, INPUTDATE, "
                "LASTDATE, YSMONEY, YFMONEY, OPERMAN) VALUES (:code, :name, :man, :phone, :addr, :fax, "
                ":email, :url, :bank, :acc, :tax, :note, :im, :cls, :state, :now, :now, :zero, :zero, "
                ":oper)"),
            p);
    };
    try {
        if (autoCode) {
            const QString stored = dm_.insertWithFreshCode(CodeKind::TradingUnit, insert);
            // An empty stored code counts as failure, and no message is shown here.
            if (stored.isEmpty()) return false;
            r.code = stored;
        } else {
            const QString code = r.code.trimmed();
            dm_.inTransaction([&](fb::Transaction& tx) { insert(tx, code); });
            // r.code takes the trimmed code only after the transaction returned; after an
            // exception it keeps the typed text.
            r.code = code;
        }
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("提示：") + ErrorText(e));
        return false;
    }
    return true;
}

bool PartnerEditor::SaveChanged(const QString& originalCode, const PartnerRecord& r) {
    QVariantMap p = fieldsOf(r, dm_.session(), AuditTimeText(dm_.now()));
    // The update never sets CUSCODE, so a code typed on the page is not saved here; codes change
    // only through ChangeCode.
    p.insert(QStringLiteral("code"), originalCode.trimmed());
    try {
        dm_.execute(
            QStringLiteral("UPDATE ZLCUSTOM SET CUSNAME=:name, CUSMAN=:man, CUSPHONE=:phone, CUSADDR=:addr, "
                           "CUSFAX=:fax, CUSEMAIL=:email, CUSURL=:url, CUSBANK=:bank, CUSACCNO=:acc, "
                           "CUSTAXNO=:tax, CUSNOTE=:note, IMCODE=:im, CLASSID=:cls, CUSSTATE=:state, "
                           "LASTDATE=:now, OPERMAN=:oper WHERE CUSCODE=:code"),
            p);
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("提示：") + ErrorText(e));
        return false;
    }
    return true;
}

std::optional<PartnerRecord> PartnerEditor::Load(const QString& code) {
    const DataSet d = dm_.query(QStringLiteral("SELECT * FROM ZLCUSTOM WHERE CUSCODE=:c"),
                                {{QStringLiteral("c"), code.trimmed()}});
    // Only row 0 is read, and every text is trimmed.
    if (d.isEmpty()) return std::nullopt;
    const auto t = [&d](const char* column) {
        return d.value(0, QString::fromLatin1(column)).toString().trimmed();
    };
    PartnerRecord r;
    r.code = t("CUSCODE");
    r.name = t("CUSNAME");
    r.imCode = t("IMCODE");
    r.man = t("CUSMAN");
    r.phone = t("CUSPHONE");
    r.addr = t("CUSADDR");
    r.fax = t("CUSFAX");
    r.email = t("CUSEMAIL");
    r.url = t("CUSURL");
    r.bank = t("CUSBANK");
    r.acc = t("CUSACCNO");
    r.tax = t("CUSTAXNO");
    r.note = t("CUSNOTE");
    const QVariant cls = d.value(0, QStringLiteral("CLASSID"));
    // A missing CLASSID leaves classRef empty; otherwise the id is turned back into reference
    // text.
    if (cls.isValid()) r.classRef = dm_.GetZlClassCodeAndName(QStringLiteral("zlcustomclass"), cls.toInt());
    r.state = d.value(0, QStringLiteral("CUSSTATE")).toBool() ? StateInUse() : StateStopped();
    return r;
}

PartnerEditor::CodeChange PartnerEditor::ChangeCode(const QString& oldCode, const QString& answer) {
    // The new code is stored trimmed, as every code typed into the page is.
    const QString newCode = answer.trimmed();
    const QString old = oldCode.trimmed();
    if (newCode.isEmpty()) return CodeChange::Nothing;
    try {
        // A taken code gives Refused before any row is touched.
        if (!dm_.query(QStringLiteral("SELECT CusCode FROM ZlCustom WHERE CusCode=:c"),
                       {{QStringLiteral("c"), newCode}})
                 .isEmpty()) {
            ShowWarning(QStringLiteral("系统已存在该编码，请输入另一个。"));
            return CodeChange::Refused;
        }
        dm_.inTransaction([&](fb::Transaction& tx) {
            const QVariantMap p{{QStringLiteral("n"), newCode}, {QStringLiteral("o"), old}};
            // The bill headers move first. The unit update must touch exactly one row; otherwise
            // the thrown error ends in Failed.
            tx.execute(QStringLiteral("UPDATE BUSBILL SET CUSCODE=:n WHERE CUSCODE=:o"), p);
            if (tx.execute(QStringLiteral("UPDATE ZlCustom SET CusCode=:n WHERE CusCode=:o"), p) != 1)
                throw std::runtime_error(QStringLiteral("往来单位%1已不存在。").arg(old).toStdString());
        });
    } catch (const std::exception& e) {
        ShowInfo(QStringLiteral("错误：") + ErrorText(e));
        return CodeChange::Failed;
    }
    ShowInfo(QStringLiteral("编码修改成功，刷新往来单位资料窗口将会看到已修改的编码。"));
    return CodeChange::Changed;
}
