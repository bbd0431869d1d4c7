/*
 * Maps each key of the settings file to a SysOptions field through the kKeys table, whose member
 * pointers and Kind let one readKey and one fileTextOf serve every option. load starts from
 * defaults, reads each listed key through SysSetIni and then resets or clamps out-of-range
 * numbers. createDefaultFile, saveKeys, sectionOf and fileText find keys with findKey and turn
 * fields into file text with fileTextOf, so a new option needs only a field and a row in kKeys.
 * Writes go through SysSetIni::setValue and save, so lines of the file not named here are kept.
 */
#include "core/sys_options.h"

#include "core/display_format.h"
#include "core/sysset_ini.h"

#include <QFileInfo>
#include <algorithm>
#include <iterator>

namespace {

// Decides how a stored value is read and written: Integer as base-10 text, Flag as 0 or 1, Text as
// stored, Format only when DisplayFormat accepts it, Password as Base64.
enum class Kind { Integer, Flag, Text, Format, Password };

// One key of the file and the field that holds it; exactly one member pointer is set.
struct KeySpec {
    const char* section;
    const char* key;
    Kind kind;
    // Integer uses integer, Flag uses flag, and Text, Format and Password all use text; the
    // helpers below set only the matching one.
    int SysOptions::*integer = nullptr;
    bool SysOptions::*flag = nullptr;
    QString SysOptions::*text = nullptr;
};

KeySpec integerKey(const char* section, const char* key, int SysOptions::*member)
{
    return {section, key, Kind::Integer, member, nullptr, nullptr};
}
KeySpec flagKey(const char* section, const char* key, bool SysOptions::*member)
{
    return {section, key, Kind::Flag, nullptr, member, nullptr};
}
KeySpec textKey(const char* section, const char* key, QString SysOptions::*member, Kind kind = Kind::Text)
{
    return {section, key, kind, nullptr, nullptr, member};
}

// findKey matches on the key name alone, ignoring the section, so a name must appear only once in
// this table.
const KeySpec kKeys[] = {
    integerKey("SysSet", "DBType", &SysOptions::DBType),
    integerKey("SysSet", "FontSize", &SysOptions::FontSize),
    flagKey("SysSet", "AutoSpCode", &SysOptions::AutoSpCode),
    flagKey("SysSet", "AutoEmpCode", &SysOptions::AutoEmpCode),
    flagKey("SysSet", "AutoCusCode", &SysOptions::AutoCusCode),
    flagKey("SysSet", "SavedPopPrint", &SysOptions::SavedPopPrint),
    flagKey("SysSet", "SaveAndSh", &SysOptions::SaveAndSh),
    textKey("SysSet", "DefaultEmp", &SysOptions::DefaultEmp),
    textKey("SysSet", "DefaultCK", &SysOptions::DefaultCK),
    flagKey("SysSet", "ManType", &SysOptions::ManType),
    flagKey("SysSet", "iOutPriceInCos", &SysOptions::iOutPriceInCos),
    flagKey("SysSet", "iInPriceInCos", &SysOptions::iInPriceInCos),
    flagKey("SysSet", "iStockTip", &SysOptions::iStockTip),
    flagKey("SysSet", "iShowZero", &SysOptions::iShowZero),
    flagKey("SysSet", "iShowWarning", &SysOptions::iShowWarning),
    flagKey("SysSet", "SpState", &SysOptions::SpState),
    flagKey("SysSet", "SameSpName", &SysOptions::SameSpName),
    flagKey("SysSet", "SameSpKg", &SysOptions::SameSpKg),
    integerKey("SysSet", "iPageSize", &SysOptions::iPageSize),
    integerKey("SysSet", "WriteWaitSeconds", &SysOptions::WriteWaitSeconds),
    integerKey("SysSet", "ServerWaitSeconds", &SysOptions::ServerWaitSeconds),
    flagKey("SysSet", "iPage", &SysOptions::iPage),
    integerKey("SysSet", "PageCount", &SysOptions::PageCount),
    integerKey("SysSet", "iDefaultUI", &SysOptions::iDefaultUI),
    flagKey("SysSet", "IfLogin", &SysOptions::IfLogin),
    textKey("SysSet", "LastLoginUser", &SysOptions::LastLoginUser),
    textKey("SysSet", "AutoDir", &SysOptions::AutoDir),
    flagKey("SysSet", "HelpTip", &SysOptions::HelpTip),
    integerKey("SysSet", "MultiDB", &SysOptions::MultiDB),
    textKey("SysSet", "IME", &SysOptions::IME),
    textKey("SysSet", "Printer", &SysOptions::Printer),
    flagKey("SysSet", "printfClosefrm", &SysOptions::printfClosefrm),
    flagKey("SysSet", "reportsstate", &SysOptions::reportsstate),
    textKey("FloatSet", "PriceSet", &SysOptions::PriceSet, Kind::Format),
    textKey("FloatSet", "CountSet", &SysOptions::CountSet, Kind::Format),
    textKey("FloatSet", "MoneySet", &SysOptions::MoneySet, Kind::Format),
    textKey("Servercfg", "ServerIP", &SysOptions::ServerIP),
    textKey("Servercfg", "ServerPort", &SysOptions::ServerPort),
    textKey("Servercfg", "LoginNetName", &SysOptions::LoginNetName),
    textKey("Servercfg", "PWD", &SysOptions::PWD, Kind::Password),
    textKey("Servercfg", "UKEY", &SysOptions::UKEY),
};

// The keys a first start writes, in this order.
const char* const kCreatedKeys[] = {
    "PriceSet", "CountSet", "MoneySet",
    "SavedPopPrint", "SaveAndSh", "DefaultEmp", "DefaultCK", "FontSize", "MultiDB", "iPage",
    "PageCount", "IfLogin", "ManType", "AutoDir", "HelpTip", "DBType", "AutoSpCode",
    "AutoEmpCode", "AutoCusCode", "LastLoginUser", "iOutPriceInCos", "iDefaultUI",
    "iInPriceInCos", "iStockTip", "iShowZero", "iShowWarning", "SpState", "iPageSize",
    "ServerIP", "LoginNetName", "PWD",
};

const KeySpec* findKey(const QString& key)
{
    // Trimmed and without regard to case: " pwd " finds Servercfg/PWD. Returns a pointer into
    // kKeys, or null for an unknown name.
    const QString name = key.trimmed();
    const auto found = std::find_if(std::begin(kKeys), std::end(kKeys), [&name](const KeySpec& spec) {
        return name.compare(QLatin1String(spec.key), Qt::CaseInsensitive) == 0;
    });
    return found == std::end(kKeys) ? nullptr : found;
}

QString withTrailingSeparator(const QString& path)
{
    // Only "/" counts as a separator: "C:/App" gives "C:/App/", and an empty path stays empty.
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

// Reads one key into its field; the field keeps its default when the value is unusable.
void readKey(const SysSetIni& ini, const KeySpec& spec, SysOptions& options)
{
    // An absent key returns here, so the field keeps the value it came in with.
    const std::optional<QString> stored = ini.value(QLatin1String(spec.section), QLatin1String(spec.key));
    if (!stored)
        return;
    switch (spec.kind) {
    case Kind::Integer:
        // Passing the current field as the default leaves it unchanged on text that is not a
        // number: FontSize=abc keeps 8. For flags any nonzero number means true, so "2" reads as
        // true.
        options.*spec.integer = ini.readInteger(QLatin1String(spec.section), QLatin1String(spec.key), options.*spec.integer);
        break;
    case Kind::Flag:
        options.*spec.flag = ini.readBool(QLatin1String(spec.section), QLatin1String(spec.key), options.*spec.flag);
        break;
    case Kind::Text:
        options.*spec.text = *stored;
        break;
    case Kind::Format:
        if (DisplayFormat::isValid(*stored))
            options.*spec.text = *stored;
        break;
    case Kind::Password:
        // Text that is not valid Base64 leaves PWD at its default.
        if (const std::optional<QString> password = SysOptions::decodePassword(*stored))
            options.*spec.text = *password;
        break;
    }
}

QString fileTextOf(const SysOptions& options, const KeySpec& spec)
{
    switch (spec.kind) {
    case Kind::Integer:
        return QString::number(options.*spec.integer);
    case Kind::Flag:
        return options.*spec.flag ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Text:
    case Kind::Format:
        return options.*spec.text;
    case Kind::Password:
        return SysOptions::encodePassword(options.*spec.text);
    }
    // Reached only for a value outside the Kind enumerators.
    return QString();
}

}  // namespace

SysOptions SysOptions::defaults(const QString& appPath)
{
    SysOptions options;
    // "C:/App" gives AutoDir "C:/App/Backup".
    options.AutoDir = withTrailingSeparator(appPath) + QStringLiteral("Backup");
    return options;
}

SysOptions SysOptions::load(const QString& iniPath, const QString& appPath)
{
    return load(SysSetIni(iniPath), appPath);
}

SysOptions SysOptions::load(const SysSetIni& ini, const QString& appPath)
{
    // A separate copy of the defaults, so out-of-range values below can be put back to their
    // default after reading has changed the fields.
    const SysOptions fallback = defaults(appPath);
    SysOptions options = fallback;
    for (const KeySpec& spec : kKeys)
        readKey(ini, spec, options);

    // FontSize is clamped (30 becomes 22, 3 becomes 8); the other ranges reset instead: iDefaultUI
    // 5 becomes 1, WriteWaitSeconds 0 becomes 10.
    options.FontSize = std::clamp(options.FontSize, 8, 22);
    if (options.iDefaultUI < 0 || options.iDefaultUI > 3)
        options.iDefaultUI = fallback.iDefaultUI;
    if (options.iPageSize < 1)
        options.iPageSize = fallback.iPageSize;
    if (options.WriteWaitSeconds < 1 || options.WriteWaitSeconds > 300)
        options.WriteWaitSeconds = fallback.WriteWaitSeconds;
    if (options.ServerWaitSeconds < 5 || options.ServerWaitSeconds > 600)
        options.ServerWaitSeconds = fallback.ServerWaitSeconds;
    return options;
}

bool SysOptions::createDefaultFile(const QString& iniPath, const QString& appPath)
{
    // An existing file is never touched; the call reports false.
    if (QFileInfo::exists(iniPath))
        return false;
    SysOptions created = defaults(appPath);
    // Only the created file holds "0."; a load with the key missing still gives "0.00".
    created.CountSet = QStringLiteral("0.");  // quantities start as whole numbers

    SysSetIni ini(iniPath);
    for (const char* key : kCreatedKeys) {
        // The file is new, so setValue adds each section header when its first key arrives:
        // [FloatSet] first, then [SysSet], then [Servercfg]. Any failure returns before save, so
        // no file is written.
        const KeySpec* spec = findKey(QLatin1String(key));
        if (!spec || !ini.setValue(QLatin1String(spec->section), QLatin1String(spec->key), fileTextOf(created, *spec)))
            return false;
    }
    return ini.save();
}

bool SysOptions::saveKey(const QString& iniPath, const QString& key) const
{
    return saveKeys(iniPath, QStringList{key});
}

bool SysOptions::saveKeys(const QString& iniPath, const QStringList& keys) const
{
    // Reads the whole file and changes only the named keys; an unknown key returns before save, so
    // either every key is written or none is.
    SysSetIni ini(iniPath);
    for (const QString& key : keys) {
        const KeySpec* spec = findKey(key);
        if (!spec || !ini.setValue(QLatin1String(spec->section), QLatin1String(spec->key), fileTextOf(*this, *spec)))
            return false;
    }
    return ini.save();
}

QString SysOptions::sectionOf(const QString& key)
{
    const KeySpec* spec = findKey(key);
    return spec ? QLatin1String(spec->section) : QString();
}

QString SysOptions::fileText(const QString& key) const
{
    const KeySpec* spec = findKey(key);
    return spec ? fileTextOf(*this, *spec) : QString();
}

QString SysOptions::encodePassword(const QString& password)
{
    // UTF-8 bytes, then standard Base64: "abc" is stored as "YWJj".
    return QString::fromLatin1(password.toUtf8().toBase64());
}

std::optional<QString> SysOptions::decodePassword(const QString& stored)
{
    // Surrounding spaces are dropped; with AbortOnBase64DecodingErrors a character outside the
    // alphabet makes the result fail instead of being skipped. The decoded bytes are read as
    // UTF-8.
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(stored.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return QString::fromUtf8(decoded.decoded);
}
