#pragma once

#include <QByteArray>
#include <QString>

// Mnemonic code of a name (拼音简码): the upper-case pinyin initial of each hanzi, ASCII letters
// (upper-cased) and digits as they are, full-width letters and digits with their case kept,
// numbered forms as their numbers, Greek letters transliterated; blanks, punctuation (ASCII and
// full-width) and characters GBK lacks vanish, other symbols and hanzi without reading become "?".
// At most kMaxPinyinCodeLength characters.
QString PinyinCode(const QString& text);

// The same code computed from text already in GBK.
QString PinyinCodeOfGbk(const QByteArray& gbk);

// text in GBK (code page 936); a character GBK cannot represent becomes "?".
QByteArray ToGbk(const QString& text);

constexpr int kMaxPinyinCodeLength = 255;
