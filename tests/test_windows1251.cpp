// Windows-1251 bytes shown as Unicode text.

#include "platform/Windows1251.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <string>

namespace {

TEST(Windows1251, CyrillicLettersAndSigns)
{
    const struct {
        unsigned char byte;
        char16_t unicode;
    } cases[] = {
        {0xEE, u'\u043E'},   // о
        {0xCE, u'\u041E'},   // О
        {0xC0, u'\u0410'},   // А
        {0xFF, u'\u044F'},   // я
        {0xA8, u'\u0401'},   // Ё
        {0xB8, u'\u0451'},   // ё
        {0xA5, u'\u0490'},   // Ґ
        {0xB4, u'\u0491'},   // ґ
        {0xB9, u'\u2116'},   // №
        {0x88, u'\u20AC'},   // €
        {0xA0, u'\u00A0'},   // no-break space
        {0x98, u'\uFFFD'},   // the one unassigned byte
    };
    for (const auto& c : cases) {
        const char byte = static_cast<char>(c.byte);
        EXPECT_EQ(DecodeWindows1251(std::string_view(&byte, 1)), QString(QChar(c.unicode))) << int(c.byte);
    }
    EXPECT_EQ(DecodeWindows1251("\xCF\xF0\xE8\xE2\xE5\xF2, world"), QStringLiteral(u"Привет, world"));
}

TEST(Windows1251, EveryCapitalHasItsSmallLetter32BytesHigher)
{
    for (int byte = 0xC0; byte <= 0xDF; ++byte) {
        const char capital = static_cast<char>(byte);
        const char small = static_cast<char>(byte + 0x20);
        const QString upper = DecodeWindows1251(std::string_view(&capital, 1));
        EXPECT_TRUE(upper.at(0).isUpper()) << byte;
        EXPECT_EQ(upper.toLower(), DecodeWindows1251(std::string_view(&small, 1))) << byte;
    }
}

TEST(Windows1251, AgreesWithTheSystemConverterOnEveryByte)
{
    iconv_t converter = ::iconv_open("UTF-16LE", "CP1251");
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
    for (int byte = 0; byte < 256; ++byte) {
        char in = static_cast<char>(byte);
        unsigned char out[2] = {};
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        if (::iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            continue;   // a byte the system leaves unassigned
        const QChar expected(static_cast<char16_t>(out[0] | out[1] << 8));
        EXPECT_EQ(DecodeWindows1251(std::string_view(&in, 1)), QString(expected)) << byte;
    }
    ::iconv_close(converter);
}

TEST(Windows1251, EveryByteIsOneCharacterNulIncluded)
{
    const std::string bytes("a\0\x7F\xFF", 4);
    const QString text = DecodeWindows1251(bytes);
    ASSERT_EQ(text.size(), 4);
    EXPECT_EQ(text.at(1), QChar(u'\0'));
    EXPECT_EQ(text.at(2), QChar(u'\x7F'));
}

} // namespace
