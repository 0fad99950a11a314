/*
 * Converts between Windows-1252 bytes and QString one character at a time. A byte outside 0x80 to
 * 0x9F becomes the code point of the same value. A byte inside that range goes through the table,
 * and a zero entry leaves the byte as its own code point. Encoding reverses this, searching the
 * table for any other character and writing "?" when it is not there.
 */
#include "store/encoding.h"

#include <array>

namespace tavrin {

namespace {

// 0x80 to 0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char16_t Decode(unsigned char byte)
{
    if (byte < 0x80 || byte > 0x9F)
        return byte;
    const char16_t mapped = kHighControls[byte - 0x80];
    return mapped ? mapped : byte;
}

} // namespace

QString FromWindows1252(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char byte : bytes)
        text += QChar(Decode(static_cast<unsigned char>(byte)));
    return text;
}

std::string ToWindows1252(const QString &text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar character : text) {
        const char16_t unicode = character.unicode();
        // A code point 0x80 to 0x9F whose table entry is zero can only have come from an undefined
        // byte on decoding, so it is written back as that byte and such bytes round-trip.
        const bool undefinedByte = unicode >= 0x80 && unicode <= 0x9F && kHighControls[unicode - 0x80] == 0;
        if (unicode < 0x80 || (unicode >= 0xA0 && unicode <= 0xFF) || undefinedByte) {
            bytes += static_cast<char>(unicode);
            continue;
        }
        char encoded = '?';
        for (std::size_t i = 0; i < kHighControls.size(); ++i) {
            if (kHighControls[i] == unicode && unicode != 0) {
                encoded = static_cast<char>(0x80 + i);
                break;
            }
        }
        bytes += encoded;
    }
    return bytes;
}

} // namespace tavrin
