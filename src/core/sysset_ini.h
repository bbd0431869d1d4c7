#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// A Windows-style INI file such as SysSet.ini: "[Section]" lines and "Key=Value" lines.
// Section and key names match without regard to case ("SysSet", "sysset"; "DefaultCK",
// "DefaultCk"). Values are read trimmed. Lines before the first section, comments and lines
// that are neither are kept as they are and written back unchanged, in their order.
//
// Reading never fails: a missing, unreadable, oversized or binary file reads as what can be
// made of it (often nothing), and every read then answers its default. The file is read as
// UTF-8, or as GB18030 when it is not valid UTF-8 (files written on Windows); it is always
// written as UTF-8, through a temporary file that replaces the old one only when complete.
class SysSetIni {
public:
    // Reads the file at once.
    explicit SysSetIni(const QString& path);

    const QString& path() const { return path_; }
    // Whether the file existed when it was read.
    bool existed() const { return existed_; }

    bool hasSection(const QString& section) const;
    // The trimmed value of the key, or nullopt when the key is absent.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Names as spelt in the file, in file order, each once.
    QStringList keys(const QString& section) const;

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // A decimal integer (optional sign, blanks around); anything else gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // A flag: an integer, non-zero meaning true; anything else gives the default.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    // Changes the value in memory (save() writes it): the first line holding the key keeps its
    // place and spelling; a new key goes after the last key of its section, a new section at
    // the end. Line breaks inside the value become blanks so that a value can never add lines.
    // False, with nothing changed, for an empty name, a section name holding "[" or "]", or a
    // key name holding "=" or starting with "[", ";" or "#"; names with line breaks too.
    bool setValue(const QString& section, const QString& key, const QString& value);
    bool setInteger(const QString& section, const QString& key, int value);
    bool setBool(const QString& section, const QString& key, bool value);

    // Writes the whole file. False when it cannot be written, or when the file exists but could
    // not be read (its content would be lost); the old file then stays.
    bool save() const;

    // Reads the file at path, sets one value and writes it back.
    static bool writeValue(const QString& path, const QString& section, const QString& key, const QString& value);

private:
    struct Line {
        enum class Kind { Other, Section, Key };
        Kind kind = Kind::Other;
        QString text;     // the line as read or as it will be written
        QString name;     // section name for Section, key name for Key
        QString value;    // trimmed value for Key
        int section = -1; // index of the Section line a key belongs to
    };

    void parse(const QString& text);
    int findKeyLine(const QString& section, const QString& key) const;
    int findSectionLine(const QString& section) const;

    QString path_;
    bool existed_ = false;
    bool unreadable_ = false;  // the file exists but reading it failed
    bool crlf_ = false;
    QVector<Line> lines_;
};
