/*
 * Reads and saves the system settings page's three groups without any widgets: the company row in
 * ZlCompany through the data module, the [FloatSet] decimals, and the option keys of the ini file
 * at the session's SysSet path. Each save first writes the database or the ini file and only then
 * copies the same values into the shared SessionState, so a failed company save leaves the session
 * untouched. SysSetRules holds references to the data module and its session, so it must not
 * outlive them.
 */
#include "settings/rules/sys_set_rules.h"

#include <QStandardPaths>
#include <QVariantMap>
#include <QtGlobal>
#include <exception>

#include "core/display_format.h"
#include "core/session_state.h"
#include "core/sysset_ini.h"
#include "data/data_module.h"
#include "data/fb/error.h"
#include "data/fb/transaction.h"

namespace {

// Reads a column of the first row only and returns an empty string when the column is absent or
// its value is NULL. For example, a table without COMPANYURL gives an empty CompanyURL.
QString columnText(const DataSet& set, const char* column) {
    const QString name = QString::fromLatin1(column);
    return set.hasColumn(name) && !set.isNull(0, name) ? set.value(0, name).toString() : QString();
}

}  // namespace

// Keeps references only, and session_ is taken once from the data module, so both must outlive
// this object.
SysSetRules::SysSetRules(Tdm& dm) : dm_(dm), session_(dm.session()) {}

QString SysSetRules::iniPath() const { return session_.sysSetPath(); }

// ---- company ----

CompanyInfo SysSetRules::loadCompany() {
    // SELECT * with columnText's checks lets missing columns come back empty instead of failing.
    // Only row 0 is read, which is the same first-row rule saveCompany writes to.
    const DataSet set = dm_.query(QStringLiteral("SELECT * FROM ZlCompany"));
    CompanyInfo info;
    // With no row, every field stays empty, as the header states.
    if (set.isEmpty()) return info;
    info.CompanyName = columnText(set, "COMPANYNAME");
    info.CompanyAddr = columnText(set, "COMPANYADDR");
    info.CompanyMan = columnText(set, "COMPANYMAN");
    info.CompanyPhone = columnText(set, "COMPANYPHONE");
    info.CompanyFax = columnText(set, "COMPANYFAX");
    info.CompanyEmail = columnText(set, "COMPANYEMAIL");
    info.CompanyYB = columnText(set, "COMPANYYB");
    info.CompanyURL = columnText(set, "COMPANYURL");
    info.CompanyNote = columnText(set, "COMPANYNOTE");
    return info;
}

SysSetRules::CompanySave SysSetRules::saveCompany(const CompanyInfo& raw, QString* error) {
    // Works on a copy so the caller's texts are untouched. All nine fields are trimmed before the
    // name check, so a name of "  " counts as missing.
    CompanyInfo info = raw;
    for (QString* t :
         {&info.CompanyName, &info.CompanyAddr, &info.CompanyMan, &info.CompanyPhone, &info.CompanyFax,
          &info.CompanyEmail, &info.CompanyYB, &info.CompanyURL, &info.CompanyNote})
        *t = t->trimmed();
    // Returns before any database work and leaves *error unchanged.
    if (info.CompanyName.isEmpty()) return CompanySave::NameMissing;
    // One parameter map serves both the UPDATE and the INSERT, which use the same nine names.
    const QVariantMap params = {
        {QStringLiteral("sName"), info.CompanyName}, {QStringLiteral("sAddr"), info.CompanyAddr},
        {QStringLiteral("sMan"), info.CompanyMan},   {QStringLiteral("sPhone"), info.CompanyPhone},
        {QStringLiteral("sFax"), info.CompanyFax},   {QStringLiteral("sEmail"), info.CompanyEmail},
        {QStringLiteral("sYB"), info.CompanyYB},     {QStringLiteral("sURL"), info.CompanyURL},
        {QStringLiteral("sNote"), info.CompanyNote},
    };
    try {
        // Both statements run in one transaction, so the insert happens only when the update
        // matched nothing within that same transaction.
        dm_.inTransaction([&](fb::Transaction& tx) {
            // The table has no key: the first row is the company, as the start-up reads it.
            const qint64 updated = tx.execute(
                QStringLiteral(
                    "UPDATE ZlCompany SET CompanyName=:sName, CompanyAddr=:sAddr, CompanyMan=:sMan, "
                    "CompanyPhone=:sPhone, CompanyFax=:sFax, CompanyEMail=:sEmail, CompanyYB=:sYB, "
                    "CompanyURL=:sURL, CompanyNote=:sNote ROWS 1"),
                params);
            // Zero affected rows means the table has no row. Any existing row, even one holding
            // empty values, is updated instead.
            if (updated == 0)
                tx.execute(QStringLiteral(
                               "INSERT INTO ZlCompany (CompanyName, CompanyAddr, CompanyMan, CompanyPhone, "
                               "CompanyFax, CompanyEMail, CompanyYB, CompanyURL, CompanyNote) VALUES "
                               "(:sName, :sAddr, :sMan, :sPhone, :sFax, :sEmail, :sYB, :sURL, :sNote)"),
                           params);
        });
    } catch (const fb::Error& e) {
        // fb::Error is caught first so its message() is reported, and any other std::exception
        // reports what(). Both return Failed and skip the session update.
        if (error) *error = e.message();
        return CompanySave::Failed;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return CompanySave::Failed;
    }
    // Reached only after the transaction has finished, so the session holds the same trimmed
    // values that were stored.
    session_.CompanyName = info.CompanyName;
    session_.CompanyAddr = info.CompanyAddr;
    session_.CompanyMan = info.CompanyMan;
    session_.CompanyPhone = info.CompanyPhone;
    session_.CompanyFax = info.CompanyFax;
    session_.CompanyEmail = info.CompanyEmail;
    session_.CompanyYB = info.CompanyYB;
    session_.CompanyURL = info.CompanyURL;
    session_.CompanyNote = info.CompanyNote;
    return CompanySave::Saved;
}

// ---- decimals ----

DecimalPlaces SysSetRules::loadDecimals() const {
    // Each key falls back to its own default when [FloatSet] lacks it. Each string then goes
    // through DisplayFormat::decimals to become a count.
    const SysSetIni ini(iniPath());
    const QString section = QStringLiteral("FloatSet");
    DecimalPlaces places;
    places.price =
        DisplayFormat::decimals(ini.readString(section, QStringLiteral("PriceSet"), QStringLiteral("0.00")));
    places.count =
        DisplayFormat::decimals(ini.readString(section, QStringLiteral("CountSet"), QStringLiteral("0.")));
    places.money =
        DisplayFormat::decimals(ini.readString(section, QStringLiteral("MoneySet"), QStringLiteral("0.00")));
    return places;
}

void SysSetRules::saveDecimals(const DecimalPlaces& places) {
    // Starting from the session's options keeps every other field as it was, and saveKeys writes
    // only the three named keys.
    SysOptions options = session_.options();
    options.PriceSet = DisplayFormat::fromDecimals(places.price);
    options.CountSet = DisplayFormat::fromDecimals(places.count);
    options.MoneySet = DisplayFormat::fromDecimals(places.money);
    options.saveKeys(iniPath(),
                     {QStringLiteral("PriceSet"), QStringLiteral("CountSet"), QStringLiteral("MoneySet")});
    // The session fields change only after the ini write, taking the same formats derived from the
    // counts.
    session_.PriceSet = options.PriceSet;
    session_.CountSet = options.CountSet;
    session_.MoneySet = options.MoneySet;
}

// ---- options ----

const QStringList& SysSetRules::parameterKeys() {
    // Built once, on the first call. The 21 names match the 21 fields that saveParameters copies,
    // and saveKeys writes them in this order.
    static const QStringList keys = {
        QStringLiteral("IfLogin"),     QStringLiteral("FontSize"),       QStringLiteral("AutoSpCode"),
        QStringLiteral("AutoCusCode"), QStringLiteral("AutoEmpCode"),    QStringLiteral("IME"),
        QStringLiteral("AutoDir"),     QStringLiteral("SavedPopPrint"),  QStringLiteral("SaveAndSh"),
        QStringLiteral("ManType"),     QStringLiteral("iOutPriceInCos"), QStringLiteral("iInPriceInCos"),
        QStringLiteral("iStockTip"),   QStringLiteral("iShowZero"),      QStringLiteral("iShowWarning"),
        QStringLiteral("iPage"),       QStringLiteral("PageCount"),      QStringLiteral("iDefaultUI"),
        QStringLiteral("SpState"),     QStringLiteral("SameSpKg"),       QStringLiteral("SameSpName"),
    };
    return keys;
}

// Reads the ini file on every call rather than copying session_.options().
SysOptions SysSetRules::loadParameters() const { return SysOptions::load(iniPath(), session_.AppPath); }

void SysSetRules::saveParameters(const SysOptions& edited) {
    // s is the live session object. The copy in options is edited and assigned back only after
    // saveKeys, so the session changes after the file is written.
    SysOptions& s = session_.options();
    SysOptions options = s;
    options.IfLogin = edited.IfLogin;
    options.FontSize = edited.FontSize;
    options.AutoSpCode = edited.AutoSpCode;
    options.AutoCusCode = edited.AutoCusCode;
    options.AutoEmpCode = edited.AutoEmpCode;
    // Only IME and AutoDir are trimmed; the dialog passes the combo box and edit texts as typed.
    options.IME = edited.IME.trimmed();
    options.AutoDir = edited.AutoDir.trimmed();
    options.SavedPopPrint = edited.SavedPopPrint;
    options.SaveAndSh = edited.SaveAndSh;
    options.ManType = edited.ManType;
    options.iOutPriceInCos = edited.iOutPriceInCos;
    options.iInPriceInCos = edited.iInPriceInCos;
    options.iStockTip = edited.iStockTip;
    options.iShowZero = edited.iShowZero;
    options.iShowWarning = edited.iShowWarning;
    options.iPage = edited.iPage;
    options.PageCount = edited.PageCount;
    options.iDefaultUI = edited.iDefaultUI;
    options.SpState = edited.SpState;
    options.SameSpKg = edited.SameSpKg;
    options.SameSpName = edited.SameSpName;
    options.saveKeys(iniPath(), parameterKeys());
    s = options;
}

// Looks up each known program on PATH and adds its framework name. For example, with fcitx5 and
// ibus-daemon found and QT_IM_MODULE=xim, the result is [xim, fcitx5, ibus], while
// QT_IM_MODULE=ibus gives [fcitx5, ibus]. The list is empty when nothing is found and the variable
// is unset.
QStringList SysSetRules::installedInputMethods() {
    QStringList names;
    const struct {
        const char* program;
        const char* name;
    } known[] = {{"fcitx5", "fcitx5"}, {"fcitx", "fcitx"}, {"ibus-daemon", "ibus"}};
    for (const auto& k : known)
        if (!QStandardPaths::findExecutable(QString::fromLatin1(k.program)).isEmpty())
            names << QString::fromLatin1(k.name);
    const QString current = qEnvironmentVariable("QT_IM_MODULE").trimmed();
    // The running module goes first, so the first entry, which ImeComboBox selects, is the module
    // in use.
    if (!current.isEmpty() && !names.contains(current)) names.prepend(current);
    return names;
}
