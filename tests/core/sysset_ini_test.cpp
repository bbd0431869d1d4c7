/*
 * Tests SysSetIni, an INI reader and writer that matches section and key names without regard to
 * case, against files in a per-test temporary folder. Each test plants raw bytes with writeFile,
 * opens SysSetIni on the path, and reads or edits through it. Edits stay in memory until save().
 * The test then compares the file's exact bytes, or reopens it with a second instance to check
 * what a later reader sees. The cases cover default fallbacks, keeping layout on write,
 * duplicates, refused names, legacy Chinese encodings, and damaged, missing or unreadable files.
 */
#include <gtest/gtest.h>

#include "core/sysset_ini.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

// Each test gets its own temporary folder. The file at path does not exist until writeFile creates
// it, so a test that never writes starts from a missing file, and save() must create it.
class SysSetIniTest : public ::testing::Test {
protected:
    // Replaces the whole file with exactly these bytes, so tests can plant CRLF endings, a
    // non-UTF-8 encoding or binary noise that a text API would alter.
    QString writeFile(const QByteArray& bytes)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Reads back raw bytes for exact comparison. A file that cannot be opened yields an empty
    // array instead of failing here.
    QByteArray fileBytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Must stay declared before path. Members are initialized in declaration order, and path's
    // initializer calls dir.filePath.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("SysSet.ini"));
};

TEST_F(SysSetIniTest, SectionsAndKeysMatchWithoutRegardToCase)
{
    // The section header is lower case, the key has spaces around '=', and the value has a
    // trailing space. Lookups in other casings must still find them, and the value comes back
    // trimmed.
    writeFile("[sysset]\nDefaultCk = 主仓库 \nFontSize=12\n[SERVERCFG]\nServerIP=10.0.0.5\n");
    const SysSetIni ini(path);
    EXPECT_TRUE(ini.hasSection(QStringLiteral("SysSet")));
    EXPECT_EQ(ini.value(QStringLiteral("SysSet"), QStringLiteral("DefaultCK")), QStringLiteral("主仓库"));
    EXPECT_EQ(ini.value(QStringLiteral("Sysset"), QStringLiteral("DEFAULTCK")), QStringLiteral("主仓库"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("SYSSET"), QStringLiteral("fontsize"), 8), 12);
    EXPECT_EQ(ini.readString(QStringLiteral("Servercfg"), QStringLiteral("serverip"), QString()), "10.0.0.5");
    // A key that exists in SysSet is not found when asked for through another section.
    EXPECT_FALSE(ini.value(QStringLiteral("Servercfg"), QStringLiteral("DefaultCK")).has_value());
}

TEST_F(SysSetIniTest, NumbersAndFlagsFallBackToDefaults)
{
    // A has surrounding spaces, B is not a number, C is empty, F is negative and G has a fraction.
    // Only A and F parse as integers; every other key, and a missing one, falls back to the
    // default 5.
    writeFile("[S]\nA= 12 \nB=abc\nC=\nD=2\nE=0\nF=-7\nG=1.5\n");
    const SysSetIni ini(path);
    const QString s = QStringLiteral("S");
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("A"), 5), 12);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("B"), 5), 5);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("C"), 5), 5);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("F"), 5), -7);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("G"), 5), 5);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("missing"), 5), 5);
    // Integer 2 reads as true and 0 as false. B, which is not a number, returns whatever default
    // is passed, as the two B checks with opposite defaults show.
    EXPECT_TRUE(ini.readBool(s, QStringLiteral("D"), false));
    EXPECT_FALSE(ini.readBool(s, QStringLiteral("E"), true));
    EXPECT_TRUE(ini.readBool(s, QStringLiteral("B"), true));
    EXPECT_FALSE(ini.readBool(s, QStringLiteral("B"), false));
    // Unlike readInteger, readString treats a present but empty value as a real value, not as a
    // reason to use the default.
    EXPECT_EQ(ini.readString(s, QStringLiteral("C"), QStringLiteral("x")), "");  // present but empty
}

TEST_F(SysSetIniTest, WritingKeepsOtherContentAndOrder)
{
    // CRLF endings, a leading comment, blank lines and a comment after SysSet's last key must all
    // survive a save untouched.
    writeFile("; settings of the program\r\n"
              "[Other]\r\n"
              "Keep=this\r\n"
              "\r\n"
              "[SysSet]\r\n"
              "DefaultCk=旧仓库\r\n"
              "FontSize=9\r\n"
              "\r\n"
              "; trailing comment of SysSet\r\n"
              "[FloatSet]\r\n"
              "PriceSet=0.00\r\n");
    SysSetIni ini(path);
    // The existing key is changed in place and keeps the file's own spelling DefaultCk, although
    // both section and key are spelled differently in the call.
    EXPECT_TRUE(ini.setValue(QStringLiteral("sysset"), QStringLiteral("DEFAULTCK"), QStringLiteral("新仓库")));
    // A new key in an existing section goes right after that section's last key. It lands before
    // the blank line and trailing comment, which stay with the section.
    EXPECT_TRUE(ini.setInteger(QStringLiteral("SysSet"), QStringLiteral("iPageSize"), 80));
    // A section that does not exist is appended at the end of the file, spelled as given. The bool
    // is written as 1, and the new lines use the file's CRLF ending.
    EXPECT_TRUE(ini.setBool(QStringLiteral("Servercfg"), QStringLiteral("Flag"), true));
    ASSERT_TRUE(ini.save());

    EXPECT_EQ(QString::fromUtf8(fileBytes()),
              QStringLiteral("; settings of the program\r\n"
                             "[Other]\r\n"
                             "Keep=this\r\n"
                             "\r\n"
                             "[SysSet]\r\n"
                             "DefaultCk=新仓库\r\n"
                             "FontSize=9\r\n"
                             "iPageSize=80\r\n"
                             "\r\n"
                             "; trailing comment of SysSet\r\n"
                             "[FloatSet]\r\n"
                             "PriceSet=0.00\r\n"
                             "[Servercfg]\r\n"
                             "Flag=1\r\n"));
    const SysSetIni again(path);
    EXPECT_EQ(again.value(QStringLiteral("SysSet"), QStringLiteral("DefaultCK")), QStringLiteral("新仓库"));
    // keys() lists names in file order and in the file's spelling, whatever casing the section is
    // asked in.
    EXPECT_EQ(again.keys(QStringLiteral("sysset")), (QStringList{"DefaultCk", "FontSize", "iPageSize"}));
}

TEST_F(SysSetIniTest, DuplicateSectionsAndKeysUseTheFirst)
{
    // There are duplicate A keys and two SysSet blocks. Reading A returns the first A in the first
    // block. B exists only in the second block and is still found, so later duplicate blocks serve
    // keys the first lacks.
    writeFile("[SysSet]\nA=1\nA=2\n[SysSet]\nA=3\nB=4\n");
    SysSetIni ini(path);
    EXPECT_EQ(ini.value(QStringLiteral("SysSet"), QStringLiteral("A")), QStringLiteral("1"));
    EXPECT_EQ(ini.value(QStringLiteral("SysSet"), QStringLiteral("B")), QStringLiteral("4"));
    // Writing touches only the first A. The second A and the whole second block keep their bytes.
    EXPECT_TRUE(ini.setValue(QStringLiteral("SysSet"), QStringLiteral("A"), QStringLiteral("9")));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(fileBytes(), "[SysSet]\nA=9\nA=2\n[SysSet]\nA=3\nB=4\n");
}

TEST_F(SysSetIniTest, ValuesCannotAddLinesAndBadNamesAreRefused)
{
    SysSetIni ini(path);
    // A value with line breaks is accepted, but each CR and each LF becomes a space: "\r\n" turns
    // into two spaces and "\n" into one. No new section or key can appear, as the reopened file
    // shows.
    EXPECT_TRUE(ini.setValue(QStringLiteral("SysSet"), QStringLiteral("DefaultCK"),
                             QStringLiteral("仓库\r\n[Servercfg]\nPWD=eA==")));
    // Names containing ']', '=' or a line break, a blank key and an empty section are refused with
    // false, and nothing is added for them.
    EXPECT_FALSE(ini.setValue(QStringLiteral("Sys]Set"), QStringLiteral("A"), QStringLiteral("1")));
    EXPECT_FALSE(ini.setValue(QStringLiteral("SysSet"), QStringLiteral("A=B"), QStringLiteral("1")));
    EXPECT_FALSE(ini.setValue(QStringLiteral("SysSet"), QStringLiteral("A\nB"), QStringLiteral("1")));
    EXPECT_FALSE(ini.setValue(QStringLiteral("SysSet"), QStringLiteral(" "), QStringLiteral("1")));
    EXPECT_FALSE(ini.setValue(QString(), QStringLiteral("A"), QStringLiteral("1")));
    ASSERT_TRUE(ini.save());

    const SysSetIni again(path);
    EXPECT_FALSE(again.hasSection(QStringLiteral("Servercfg")));
    EXPECT_EQ(again.keys(QStringLiteral("SysSet")), QStringList{"DefaultCK"});
    EXPECT_EQ(again.value(QStringLiteral("SysSet"), QStringLiteral("DefaultCK")), QStringLiteral("仓库  [Servercfg] PWD=eA=="));
}

TEST_F(SysSetIniTest, WritesUtf8AndReadsOldGbkFiles)
{
    // The file is planted in GB18030. The value must still read correctly, and after save the
    // whole file, old lines included, must decode as UTF-8 without error.
    QStringEncoder gbk("GB18030");
    ASSERT_TRUE(gbk.isValid());
    writeFile(QByteArray(gbk.encode(QStringLiteral("[SysSet]\r\nDefaultCK=主仓库\r\nPrinter=办公室打印机\r\n"))));
    SysSetIni ini(path);
    EXPECT_EQ(ini.value(QStringLiteral("SysSet"), QStringLiteral("DefaultCK")), QStringLiteral("主仓库"));
    ASSERT_TRUE(ini.setValue(QStringLiteral("SysSet"), QStringLiteral("DefaultEmp"), QStringLiteral("张三")));
    ASSERT_TRUE(ini.save());

    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(fileBytes());
    EXPECT_FALSE(utf8.hasError());
    EXPECT_EQ(text, QStringLiteral("[SysSet]\r\nDefaultCK=主仓库\r\nPrinter=办公室打印机\r\nDefaultEmp=张三\r\n"));
}

TEST_F(SysSetIniTest, DamagedFilesReadAsDefaults)
{
    // Binary noise with NUL bytes and stray brackets and equals signs.
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    // A fixed seed makes the noise identical on every run, so a failure can be reproduced.
    QRandomGenerator generator(1234);
    for (char& byte : noise)
        byte = static_cast<char>(generator.bounded(256));
    // Twelve bytes at offset 1000 become a SysSet header, a NUL, a newline, '=' and 'x' (11 bytes
    // plus one), so the size stays 64 KiB. This plants a fragment that looks like a section inside
    // the noise.
    noise.replace(1000, 12, QByteArray("[SysSet]\0\n=", 11) + "x");
    writeFile(noise);
    {
        SysSetIni ini(path);
        EXPECT_EQ(ini.readInteger(QStringLiteral("SysSet"), QStringLiteral("DBType"), 326), 326);
        // Even over noise, a value set and saved must be read back by a new instance, so save
        // produces a file that holds the key.
        EXPECT_TRUE(ini.setInteger(QStringLiteral("SysSet"), QStringLiteral("DBType"), 929));
        EXPECT_TRUE(ini.save());
        EXPECT_EQ(SysSetIni(path).readInteger(QStringLiteral("SysSet"), QStringLiteral("DBType"), 326), 929);
    }

    // A folder where the file should be, and a missing file.
    QTemporaryDir other;
    // A directory path reads as empty and defaults apply. setValue still succeeds in memory, but
    // save fails and the directory is left in place.
    SysSetIni folder(other.path());
    EXPECT_EQ(folder.readString(QStringLiteral("SysSet"), QStringLiteral("DefaultCK"), QStringLiteral("d")), "d");
    EXPECT_TRUE(folder.setValue(QStringLiteral("SysSet"), QStringLiteral("DefaultCK"), QStringLiteral("x")));
    EXPECT_FALSE(folder.save());
    EXPECT_TRUE(QFileInfo(other.path()).isDir());
    const SysSetIni missing(other.filePath(QStringLiteral("none.ini")));
    EXPECT_FALSE(missing.existed());
    EXPECT_FALSE(missing.hasSection(QStringLiteral("SysSet")));
}

TEST_F(SysSetIniTest, UnreadableFileIsNeverOverwritten)
{
    // Permission bits do not stop root from reading, so the unreadable case cannot be built and
    // the test is skipped.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root from reading";
    writeFile("[SysSet]\nDBType=929\nDefaultCK=主仓库\n");
    // With write permission only, the file cannot be read, so the reader sees defaults. save must
    // then fail instead of replacing the file with the one in-memory key.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    SysSetIni ini(path);
    EXPECT_EQ(ini.readInteger(QStringLiteral("SysSet"), QStringLiteral("DBType"), 326), 326);
    EXPECT_TRUE(ini.setValue(QStringLiteral("SysSet"), QStringLiteral("DefaultCK"), QStringLiteral("x")));
    EXPECT_FALSE(ini.save());
    // Read permission is restored only so fileBytes can check that the original bytes are
    // unchanged.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(fileBytes(), QByteArray("[SysSet]\nDBType=929\nDefaultCK=主仓库\n"));
}

}  // namespace
