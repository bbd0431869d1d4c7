#!/usr/bin/env python3
"""Writes src/core/pinyin_table.inc, the reading table behind the mnemonic codes.

For every GBK position (lead byte 0x81-0xFE, trail byte 0x40-0xFE) the table holds the number of the
Mandarin syllable of the character there (numbers as in syllables.txt), or 0 for none. The character of
a position is found through glibc iconv("GBK"), the same converter the program uses at run time, and its
reading in the Unihan database (Debian package unicode-data): kMandarin first, then the other reading
fields, the first reading found in syllables.txt winning. overrides.txt is applied last. The symbol rows
(lead 0xA1-0xAF, trail 0xA1 and up) never get a reading.

Standard library only. Run from anywhere:
    python3 tools/pinyin/make_pinyin_table.py [--unihan FILE] [--out FILE]
"""
import argparse
import bz2
import ctypes
import os
import re
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
LEADS = range(0x81, 0xFF)
TRAILS = range(0x40, 0xFF)
STANDARD_COUNT = 393
EMPTY_NUMBER = 394
READING_FIELDS = ["kMandarin", "kHanyuPinlu", "kTGHZ2013", "kXHC1983", "kHanyuPinyin"]


class GbkDecoder:
    """Decodes one GBK byte sequence to one code point through glibc iconv."""

    def __init__(self):
        libc = ctypes.CDLL(None, use_errno=True)
        libc.iconv_open.restype = ctypes.c_void_p
        libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        libc.iconv.restype = ctypes.c_size_t
        pp = ctypes.POINTER(ctypes.c_char_p)
        sp = ctypes.POINTER(ctypes.c_size_t)
        libc.iconv.argtypes = [ctypes.c_void_p, pp, sp, pp, sp]
        self.libc = libc
        self.cd = libc.iconv_open(b"UTF-32LE", b"GBK")
        if self.cd in (None, ctypes.c_void_p(-1).value):
            sys.exit("iconv cannot convert from GBK")

    def decode(self, raw):
        inbuf = ctypes.create_string_buffer(raw, len(raw))
        outbuf = ctypes.create_string_buffer(16)
        inptr = ctypes.cast(inbuf, ctypes.c_char_p)
        outptr = ctypes.cast(outbuf, ctypes.c_char_p)
        inleft = ctypes.c_size_t(len(raw))
        outleft = ctypes.c_size_t(16)
        self.libc.iconv(self.cd, None, None, None, None)
        rc = self.libc.iconv(self.cd, ctypes.byref(inptr), ctypes.byref(inleft),
                             ctypes.byref(outptr), ctypes.byref(outleft))
        if rc == ctypes.c_size_t(-1).value or inleft.value != 0 or 16 - outleft.value != 4:
            return None
        return int.from_bytes(outbuf.raw[:4], "little")


def toneless(reading):
    text = unicodedata.normalize("NFD", reading).lower().replace("u\u0308", "v")
    return "".join(c for c in text if c.isascii() and c.isalpha()).lower()


def read_syllables(path):
    names = [line.strip() for line in open(path, encoding="utf-8")
             if line.strip() and not line.startswith("#")]
    standard = names[:STANDARD_COUNT]
    if len(names) != 405 or names[EMPTY_NUMBER - 1] != "-" or standard != sorted(standard):
        sys.exit(f"{path}: expected {STANDARD_COUNT} sorted syllables, '-', then 11 more")
    numbers = {name: i + 1 for i, name in enumerate(names) if name != "-"}
    texts = ["" if name == "-" else name for name in names]
    return numbers, texts


def read_unihan(path):
    opener = bz2.open if path.endswith(".bz2") else open
    fields = {}
    with opener(path, "rt", encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 3 and parts[1] in READING_FIELDS:
                fields.setdefault(int(parts[0][2:], 16), {})[parts[1]] = parts[2]
    readings = {}
    for cp, by_field in fields.items():
        if "kMandarin" not in by_field:
            continue
        found = []
        for name in READING_FIELDS:
            for token in by_field.get(name, "").split():
                token = re.sub(r"\(\d+\)$", "", token)  # kHanyuPinlu frequency
                for reading in token.split(":")[-1].split(","):  # dictionary positions
                    syllable = toneless(reading)
                    if syllable and syllable not in found:
                        found.append(syllable)
        readings[cp] = found
    return readings


def read_overrides(path, numbers):
    overrides = {}
    for lineno, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        char, syllable = line.split()
        if len(char) != 1 or (syllable != "-" and syllable not in numbers):
            sys.exit(f"{path}:{lineno}: bad line {line!r}")
        overrides[ord(char)] = 0 if syllable == "-" else numbers[syllable]
    return overrides


def is_symbol_row(lead, trail):
    return 0xA1 <= lead <= 0xAF and trail >= 0xA1


def build_table(numbers, readings, overrides):
    decoder = GbkDecoder()
    table = []
    for lead in LEADS:
        for trail in TRAILS:
            cp = decoder.decode(bytes([lead, trail]))
            number = 0
            if cp is not None and not is_symbol_row(lead, trail):
                number = next((numbers[s] for s in readings.get(cp, []) if s in numbers), 0)
            if cp in overrides:
                if overrides[cp] and is_symbol_row(lead, trail):
                    sys.exit(f"override gives a reading to symbol {chr(cp)}")
                number = overrides[cp]
            table.append(number)
    return table


def coverage(table, decoder_positions):
    return sum(1 for lead, trail in decoder_positions
               if table[(lead - 0x81) * len(TRAILS) + trail - 0x40])


def write_table(path, table, texts):
    out = ["// Generated by tools/pinyin/make_pinyin_table.py from the Unihan readings and",
           "// tools/pinyin/overrides.txt. Do not edit; run the script again instead.",
           "",
           "// Syllable of each number; 0 and 394 have none.",
           f"static const char* const kSyllableTexts[{len(texts) + 1}] = {{",
           '    "",']
    for i in range(0, len(texts), 10):
        out.append("    " + " ".join(f'"{t}",' for t in texts[i:i + 10]))
    out.append("};")
    out.append("")
    out.append("// Syllable number of each GBK position, at (lead - 0x81) * 191 + (trail - 0x40).")
    out.append(f"static const uint16_t kReadingTable[{len(table)}] = {{")
    width = len(TRAILS)
    for row, lead in enumerate(LEADS):
        out.append(f"    // lead byte 0x{lead:02X}")
        cells = table[row * width:(row + 1) * width]
        for i in range(0, width, 24):
            out.append("    " + ",".join(str(n) for n in cells[i:i + 24]) + ",")
    out.append("};")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--unihan", default="/usr/share/unicode/Unihan_Readings.txt.bz2")
    parser.add_argument("--out", default=os.path.join(ROOT, "src", "core", "pinyin_table.inc"))
    args = parser.parse_args()
    numbers, texts = read_syllables(os.path.join(HERE, "syllables.txt"))
    readings = read_unihan(args.unihan)
    overrides = read_overrides(os.path.join(HERE, "overrides.txt"), numbers)
    table = build_table(numbers, readings, overrides)
    write_table(args.out, table, texts)
    gb2312 = [(l, t) for l in range(0xB0, 0xF8) for t in range(0xA1, 0xFF)]
    print(f"wrote {args.out}: {sum(1 for n in table if n)} positions with a reading, "
          f"{coverage(table, gb2312)} of {len(gb2312)} in the GB2312 hanzi block")


if __name__ == "__main__":
    main()
