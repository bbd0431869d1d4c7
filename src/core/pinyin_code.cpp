/*
 * Turns text into its mnemonic code in two steps. ToGbk encodes the text to GBK through a
 * per-thread iconv converter, writing '?' for characters GBK lacks. PinyinCodeOfGbk then walks the
 * GBK bytes, keeping ASCII letters and digits and mapping each two-byte character by its lead
 * byte. Rows 0xA2, 0xA3 and 0xA6 are read as numbered forms, full-width ASCII and Greek letters;
 * any other two-byte character is looked up in pinyin_table for the initial of its syllable.
 */
#include "core/pinyin_code.h"

#include <QList>
#include <iconv.h>

#include <cerrno>
#include <vector>

#include "core/pinyin_table.h"

namespace {

// One UTF-32LE -> GBK converter per thread, opened on first use.
class GbkEncoder {
public:
    // iconv_open answers (iconv_t)-1 when the conversion is unavailable; isOpen tests for exactly
    // that value.
    GbkEncoder() : cd_(iconv_open("GBK", "UTF-32LE")) {}
    ~GbkEncoder() {
        if (isOpen()) iconv_close(cd_);
    }
    GbkEncoder(const GbkEncoder&) = delete;
    GbkEncoder& operator=(const GbkEncoder&) = delete;

    bool isOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    QByteArray encode(const QString& text) {
        const QList<uint> codePoints = text.toUcs4();  // lone surrogates arrive as U+FFFD
        std::vector<char> in;
        in.reserve(codePoints.size() * 4);
        for (uint cp : codePoints) {
            // Each code point is written as four little-endian bytes to match the UTF-32LE source
            // encoding.
            for (int shift = 0; shift < 32; shift += 8) in.push_back(static_cast<char>((cp >> shift) & 0xFF));
        }
        // GBK needs at most two bytes per character; '?' needs one.
        std::vector<char> out(codePoints.size() * 2 + 8);
        char* inPtr = in.data();
        size_t inLeft = in.size();
        char* outPtr = out.data();
        size_t outLeft = out.size();
        // grow doubles the buffer and points outPtr back at the same offset, since resize may move
        // the data.
        auto grow = [&] {
            const size_t used = out.size() - outLeft;
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = out.size() - used;
        };
        // Resets the converter's shift state so that an earlier call on the same thread leaves
        // nothing behind.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            // A return other than -1 means all input was converted, which ends the loop.
            if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
            if (errno == E2BIG) {
                grow();
                continue;
            }
            // A character GBK lacks (or an unexpected error): it stands as '?' and the rest goes on.
            const size_t skip = inLeft < 4 ? inLeft : 4;
            inPtr += skip;
            inLeft -= skip;
            if (outLeft == 0) grow();
            *outPtr++ = '?';
            --outLeft;
        }
        return QByteArray(out.data(), static_cast<qsizetype>(out.size() - outLeft));
    }

private:
    iconv_t cd_;
};

bool IsAsciiAlnum(int c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// GBK row 0xA2: small and large roman numerals, numbers with full stop, parenthesised numbers,
// circled numbers, parenthesised ideographic numbers.
QString NumberedForm(int trail) {
    struct Range {
        int first;
        int last;
    };
    static const Range kRanges[] = {{0xA1, 0xAA}, {0xB1, 0xC4}, {0xC5, 0xD8},
                                    {0xD9, 0xE2}, {0xE5, 0xEE}, {0xF1, 0xFC}};
    for (const Range& r : kRanges) {
        // Gives the position in the range, counted from 1: trail 0xB3 in the range starting at
        // 0xB1 gives "3".
        if (trail >= r.first && trail <= r.last) return QString::number(trail - r.first + 1);
    }
    return QString();
}

// GBK row 0xA6: the 24 Greek letters, upper case from 0xA1, lower case from 0xC1.
QString GreekLetter(int trail) {
    static const char* const kLatin[24] = {"A", "B", "G", "D", "E",  "Z",  "E",  "TH", "I", "K", "L", "M",
                                           "N", "X", "O", "P", "R", "S", "T", "U", "PH", "KH", "PS", "O"};
    // Both cases index the same 24 entries, so an upper-case letter and its lower-case form give
    // the same Latin text.
    if (trail >= 0xA1 && trail <= 0xB8) return QLatin1String(kLatin[trail - 0xA1]);
    if (trail >= 0xC1 && trail <= 0xD8) return QLatin1String(kLatin[trail - 0xC1]);
    return QString();
}

QString Hanzi(int lead, int trail) {
    const int number = pinyin_table::SyllableNumber(static_cast<unsigned char>(lead),
                                                    static_cast<unsigned char>(trail));
    const char* syllable = pinyin_table::SyllableText(number);
    // Number 0 or an empty syllable marks a character without a reading, which becomes '?'.
    if (number == 0 || syllable[0] == '\0') return QStringLiteral("?");
    return QString(QChar(syllable[0]).toUpper());
}

}  // namespace

QByteArray ToGbk(const QString& text) {
    // thread_local gives each thread its own converter, since an iconv descriptor keeps state
    // between calls.
    thread_local GbkEncoder encoder;
    if (encoder.isOpen()) return encoder.encode(text);
    // Without a GBK converter only ASCII survives; everything else stands as '?'.
    QByteArray out;
    // Each code point below 0x80 is one ASCII byte; the rest become '?', which PinyinCodeOfGbk
    // then drops.
    for (uint cp : text.toUcs4()) out.append(cp < 0x80 ? static_cast<char>(cp) : '?');
    return out;
}

QString PinyinCodeOfGbk(const QByteArray& gbk) {
    QString code;
    const qsizetype size = gbk.size();
    qsizetype i = 0;
    // The length is checked before each character, but one step may add several characters (a
    // numbered form gives "12"), so the result is cut again at the end.
    while (i < size && code.size() < kMaxPinyinCodeLength) {
        const int byte = static_cast<unsigned char>(gbk[i]);
        // A byte is read alone when it is below 0x81, is the last byte, or is followed by a byte
        // below 0x40, which cannot be a trail byte. The '?' that ToGbk writes is such a single
        // byte and is dropped as not alphanumeric.
        const bool single = byte < 0x81 || i + 1 >= size || static_cast<unsigned char>(gbk[i + 1]) < 0x40;
        if (single) {
            if (IsAsciiAlnum(byte)) code += QChar(byte).toUpper();
            ++i;
            continue;
        }
        const int lead = byte;
        const int trail = static_cast<unsigned char>(gbk[i + 1]);
        i += 2;
        switch (lead) {
            case 0xA2:
                // A trail below 0xA1 gives '?', while a trail outside every range gives nothing.
                code += trail >= 0xA1 ? NumberedForm(trail) : QStringLiteral("?");
                break;
            case 0xA3:
                // Full-width ASCII in row 0xA3 sits 0x80 above its ASCII code: 0xC1 - 0x80 = 0x41,
                // "A". Full-width punctuation is dropped by the alphanumeric check.
                if (IsAsciiAlnum(trail - 0x80)) code += QChar(trail - 0x80);
                break;
            case 0xA6:
                code += GreekLetter(trail);
                break;
            default:
                code += Hanzi(lead, trail);
                break;
        }
    }
    return code.left(kMaxPinyinCodeLength);
}

QString PinyinCode(const QString& text) { return PinyinCodeOfGbk(ToGbk(text)); }
