#pragma once

#include <QString>
#include <QStringList>

#include "core/sys_options.h"

class Tdm;
struct SessionState;

// The own-company record ZlCompany as the settings page edits it.
struct CompanyInfo {
    QString CompanyName;
    QString CompanyAddr;
    QString CompanyMan;
    QString CompanyPhone;
    QString CompanyFax;
    QString CompanyEmail;
    QString CompanyYB;
    QString CompanyURL;
    QString CompanyNote;
};

// The decimals of the three display formats.
struct DecimalPlaces {
    int price = 2;
    int count = 0;
    int money = 2;
};

// What the system settings page reads and saves, without windows: the company row, the display
// formats of [FloatSet] and the options of [SysSet]. Every save writes the table or SysSet.ini and
// the session state together, so pages opened afterwards follow the new values.
class SysSetRules {
public:
    explicit SysSetRules(Tdm& dm);

    // ---- 公司信息 ----
    // The first ZlCompany row (untrimmed), all empty when there is none. fb::Error passes.
    CompanyInfo loadCompany();
    enum class CompanySave { Saved, NameMissing, Failed };
    // Refuses an empty trimmed name; otherwise stores the trimmed texts in the first row (or a new
    // row when there is none) and copies them into the session. error gets the database's text.
    CompanySave saveCompany(const CompanyInfo& info, QString* error = nullptr);

    // ---- 小数点设置 ----
    // From [FloatSet]; defaults "0.00", "0." and "0.00".
    DecimalPlaces loadDecimals() const;
    void saveDecimals(const DecimalPlaces& places);

    // ---- 系统参数 ----
    // The keys of the tab, in the order they are written.
    static const QStringList& parameterKeys();
    // Every option read from SysSet.ini with its default.
    SysOptions loadParameters() const;
    // Writes the tab's keys from `edited` (IME and AutoDir trimmed) and sets them in the session.
    void saveParameters(const SysOptions& edited);
    // The input-method frameworks installed on this computer (fcitx5, fcitx, ibus, and the one
    // named by QT_IM_MODULE), by name.
    static QStringList installedInputMethods();

private:
    QString iniPath() const;

    Tdm& dm_;
    SessionState& session_;
};
