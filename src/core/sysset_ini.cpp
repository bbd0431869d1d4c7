/*
 * Edits an INI-style settings file while keeping its layout. The constructor reads and decodes the
 * file once and parse turns every row into a Line that keeps its original text plus, for headers
 * and key rows, the parsed name, value and the index of the owning header line. Lookups scan these
 * lines by name without regard to case; setValue rewrites a key's line or inserts a new one (and a
 * header when needed), keeping each key's section index pointing at its header. save joins every
 * line's text with the file's own line break and replaces the file through QSaveFile as UTF-8.
 */
#include "core/sysset_ini.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>
#include <QStringDecoder>

namespace {

// No real settings file comes near this; a larger file is not a settings file.
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString decodeText(QByteArray bytes)
{
    // encodingForData reads a byte order mark; a non-UTF-8 one (UTF-16 or UTF-32) decides the
    // decoding outright.
    const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes);
    if (bom && *bom != QStringConverter::Utf8) {
        QStringDecoder decoder(*bom);
        return decoder.decode(bytes);
    }
    // These leading bytes are dropped so they do not become part of the first line's text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    // Any invalid UTF-8 sequence falls back to GB18030, and then to Latin-1, which accepts every
    // byte, so some text is always returned.
    if (!utf8.hasError())
        return text;
    QStringDecoder gb18030("GB18030");
    // The decoder may be unavailable in a given Qt build; isValid checks before it is used.
    if (gb18030.isValid()) {
        text = gb18030.decode(bytes);
        if (!gb18030.hasError())
            return text;
    }
    return QString::fromLatin1(bytes);
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

bool validSectionName(const QString& section)
{
    const QString name = section.trimmed();
    // Brackets and line breaks are refused because save writes the header as "[name]" on one line
    // and parse takes the name up to the first "]".
    return !name.isEmpty() && !hasLineBreak(name) && !name.contains(QLatin1Char('['))
        && !name.contains(QLatin1Char(']'));
}

bool validKeyName(const QString& key)
{
    const QString name = key.trimmed();
    // On the next read a "=" in the name would split the line elsewhere, a leading "[" would make
    // it a header and a leading ";" or "#" a comment.
    return !name.isEmpty() && !hasLineBreak(name) && !name.contains(QLatin1Char('='))
        && !name.startsWith(QLatin1Char('[')) && !name.startsWith(QLatin1Char(';'))
        && !name.startsWith(QLatin1Char('#'));
}

std::optional<int> toInteger(const QString& text)
{
    bool ok = false;
    // Base 10 only, spaces allowed around it: " 12 " gives 12, while "0x10" and numbers beyond int
    // fail.
    const int number = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

}  // namespace

SysSetIni::SysSetIni(const QString& path) : path_(path)
{
    QFile file(path);
    existed_ = file.exists();
    // A missing or oversized file starts with no lines.
    if (!existed_ || file.size() > kMaxFileSize)
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        unreadable_ = true;
        return;
    }
    // One byte past the limit is asked for, so a file that grew after the size check is still
    // caught below.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        unreadable_ = true;
        return;
    }
    if (bytes.size() > kMaxFileSize)
        return;
    parse(decodeText(bytes));
}

void SysSetIni::parse(const QString& text)
{
    // Any CRLF in the file makes save end every line with CRLF.
    crlf_ = text.contains(QLatin1String("\r\n"));
    QStringList rows = text.split(QLatin1Char('\n'));
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();  // the final line break ends the last line, it does not start a new one
    int currentSection = -1;
    // Every row becomes a Line, blanks and comments included, and so do "key=value" rows before
    // the first header, which stay plain text because currentSection is still -1; save writes them
    // all back.
    for (QString row : rows) {
        if (row.endsWith(QLatin1Char('\r')))
            row.chop(1);
        Line line;
        line.text = row;
        const QString trimmed = row.trimmed();
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        // "[SysSet] ; note" is a header named "SysSet"; text after the first "]" is ignored, and a
        // row with "[" but no "]" is plain text.
        if (trimmed.startsWith(QLatin1Char('[')) && close > 0) {
            line.kind = Line::Kind::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
            currentSection = static_cast<int>(lines_.size());
        } else if (!trimmed.startsWith(QLatin1Char(';')) && !trimmed.startsWith(QLatin1Char('#'))
                   && trimmed.indexOf(QLatin1Char('=')) > 0 && currentSection >= 0) {
            const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
            line.kind = Line::Kind::Key;
            line.name = trimmed.left(equals).trimmed();
            // Everything after the first "=" is the value: "PWD=YWJj==" gives "YWJj==".
            line.value = trimmed.mid(equals + 1).trimmed();
            line.section = currentSection;
        }
        lines_.append(line);
    }
}

int SysSetIni::findSectionLine(const QString& section) const
{
    const QString name = section.trimmed();
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Kind::Section && sameName(lines_[i].name, name))
            return i;
    return -1;
}

int SysSetIni::findKeyLine(const QString& section, const QString& key) const
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    for (int i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        // line.section is always a valid header index here, since key lines are made only under a
        // header; the first match wins when a key or section appears twice.
        if (line.kind == Line::Kind::Key && sameName(line.name, keyName)
            && sameName(lines_[line.section].name, sectionName))
            return i;
    }
    return -1;
}

bool SysSetIni::hasSection(const QString& section) const
{
    return findSectionLine(section) >= 0;
}

std::optional<QString> SysSetIni::value(const QString& section, const QString& key) const
{
    const int at = findKeyLine(section, key);
    if (at < 0)
        return std::nullopt;
    return lines_[at].value;
}

QStringList SysSetIni::keys(const QString& section) const
{
    QStringList names;
    for (const Line& line : lines_) {
        if (line.kind != Line::Kind::Key || !sameName(lines_[line.section].name, section.trimmed()))
            continue;
        // A key listed twice appears once, with the spelling of its first occurrence.
        if (!names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

QString SysSetIni::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

int SysSetIni::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const std::optional<QString> text = value(section, key);
    if (!text)
        return defaultValue;
    return toInteger(*text).value_or(defaultValue);
}

bool SysSetIni::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    const std::optional<QString> text = value(section, key);
    if (!text)
        return defaultValue;
    const std::optional<int> number = toInteger(*text);
    // "2" reads as true, "0" as false, and "yes" gives the default.
    return number ? *number != 0 : defaultValue;
}

bool SysSetIni::setValue(const QString& section, const QString& key, const QString& value)
{
    if (!validSectionName(section) || !validKeyName(key))
        return false;
    QString clean = value;
    // Line breaks become spaces so the value stays on its own line.
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    const int existing = findKeyLine(section, key);
    if (existing >= 0) {
        Line& line = lines_[existing];
        // value holds the trimmed text that later reads return, while the rewritten text keeps the
        // name's stored spelling and the untrimmed value.
        line.value = clean.trimmed();
        line.text = line.name + QLatin1Char('=') + clean;
        return true;
    }

    Line line;
    line.kind = Line::Kind::Key;
    line.name = key.trimmed();
    line.value = clean.trimmed();
    line.text = line.name + QLatin1Char('=') + clean;

    int sectionLine = findSectionLine(section);
    // A missing section is added at the end of the file, with the new key right after its header.
    if (sectionLine < 0) {
        Line header;
        header.kind = Line::Kind::Section;
        header.name = section.trimmed();
        header.text = QLatin1Char('[') + header.name + QLatin1Char(']');
        lines_.append(header);
        sectionLine = static_cast<int>(lines_.size()) - 1;
        line.section = sectionLine;
        lines_.append(line);
        return true;
    }

    // After the last key of the section; blank lines and comments that follow it stay below.
    int insertAt = sectionLine + 1;
    // With a header at 2, keys at 3 and 4, a blank at 5 and the next header at 6, insertAt is 5,
    // so the blank line stays below the new key.
    for (int i = sectionLine + 1; i < lines_.size() && lines_[i].kind != Line::Kind::Section; ++i)
        if (lines_[i].kind == Line::Kind::Key)
            insertAt = i + 1;
    line.section = sectionLine;
    lines_.insert(insertAt, line);
    // Headers after the insertion point moved down one line; continuing the example, a key whose
    // header was at 6 now points at 7.
    for (int i = insertAt + 1; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Kind::Key && lines_[i].section >= insertAt)
            ++lines_[i].section;
    return true;
}

bool SysSetIni::setInteger(const QString& section, const QString& key, int value)
{
    return setValue(section, key, QString::number(value));
}

bool SysSetIni::setBool(const QString& section, const QString& key, bool value)
{
    return setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool SysSetIni::save() const
{
    if (unreadable_)
        return false;  // writing now would throw away content that could not be read
    const QString lineBreak = crlf_ ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const Line& line : lines_)
        text += line.text + lineBreak;

    // QSaveFile writes a temporary file and commit replaces the target, so a failed write leaves
    // the old file intact; the text is always saved as UTF-8, whatever its encoding on reading.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

bool SysSetIni::writeValue(const QString& path, const QString& section, const QString& key, const QString& value)
{
    SysSetIni ini(path);
    // Each call reads and rewrites the whole file; several changes are cheaper through one
    // SysSetIni and a single save.
    return ini.setValue(section, key, value) && ini.save();
}
