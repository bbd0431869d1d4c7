#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class SysSetIni;

// The database password on the network server when SysSet.ini names none. It is the one place
// this value lives; the file stores the password actually used (Servercfg/PWD).
inline constexpr char kDefaultServerPassword[] = "946";

// The program-wide options of SysSet.ini beside the program, one field per key under the key's
// own name. Sections: [SysSet] options, [FloatSet] display formats, [Servercfg] server access.
struct SysOptions {
    // [SysSet]
    int DBType = 326;               // 326 standalone, 929 network server, 912 cloud server
    int FontSize = 8;               // 8..22
    bool AutoSpCode = true;
    bool AutoEmpCode = true;
    bool AutoCusCode = true;
    bool SavedPopPrint = false;
    bool SaveAndSh = false;
    QString DefaultEmp;
    QString DefaultCK;
    bool ManType = false;
    bool iOutPriceInCos = false;
    bool iInPriceInCos = false;
    bool iStockTip = false;
    bool iShowZero = false;
    bool iShowWarning = false;
    bool SpState = false;
    bool SameSpName = false;
    bool SameSpKg = false;
    int iPageSize = 50;             // positive
    int WriteWaitSeconds = 10;      // 1..300: how long a write waits for rows other workstations hold
    int ServerWaitSeconds = 30;     // 5..600: how long one call to a database server may take
    bool iPage = false;
    int PageCount = 100;
    int iDefaultUI = 1;             // 0..3
    bool IfLogin = false;
    QString LastLoginUser = QStringLiteral("admin");
    QString AutoDir;                // AppPath + "Backup" unless set
    bool HelpTip = false;
    int MultiDB = 326;
    QString IME;
    QString Printer = QStringLiteral("请选择打印机");
    bool printfClosefrm = false;
    bool reportsstate = false;

    // [FloatSet] display formats "0." .. "0.0000"
    QString PriceSet = QStringLiteral("0.00");
    QString CountSet = QStringLiteral("0.00");
    QString MoneySet = QStringLiteral("0.00");

    // [Servercfg]
    QString ServerIP = QStringLiteral("127.0.0.1");
    QString ServerPort = QStringLiteral("9291");
    QString LoginNetName = QStringLiteral("SYSDBA");
    QString PWD = QString::fromLatin1(kDefaultServerPassword);  // the password itself; the file holds its Base64
    QString UKEY;                   // the cloud key exactly as stored (Base64 text)

    // Every option at its default when read; AutoDir is appPath + "Backup".
    static SysOptions defaults(const QString& appPath);

    // Reads the file; missing keys and bad values (not a number, out of range, not a display
    // format, PWD not Base64) take their defaults. FontSize is kept within 8..22; an iDefaultUI
    // outside 0..3, an iPageSize below 1, a WriteWaitSeconds outside 1..300 or a ServerWaitSeconds
    // outside 5..600 takes the default.
    static SysOptions load(const QString& iniPath, const QString& appPath);
    static SysOptions load(const SysSetIni& ini, const QString& appPath);

    // Writes a new settings file holding the options a first start writes, in their fixed
    // order. Refuses (false) when the file already exists, so settings are never overwritten.
    static bool createDefaultFile(const QString& iniPath, const QString& appPath);

    // Writes the current value of one key, or of several, keeping the rest of the file. Key
    // names match without regard to case; an unknown key makes the call fail.
    bool saveKey(const QString& iniPath, const QString& key) const;
    bool saveKeys(const QString& iniPath, const QStringList& keys) const;

    // The section a key belongs to ("SysSet", "FloatSet", "Servercfg"), empty when unknown.
    static QString sectionOf(const QString& key);
    // The key's value as written to the file (flags 0 or 1, PWD as Base64); empty when unknown.
    QString fileText(const QString& key) const;

    // The stored form of a password: standard Base64 of its UTF-8 bytes.
    static QString encodePassword(const QString& password);
    // The password of a stored form; nullopt when the text is not valid Base64.
    static std::optional<QString> decodePassword(const QString& stored);
};
