/*
 * Checks two text conversions: between QString and length-prefixed BSTR strings, and between
 * QString and the single-byte ANSI code page. The BSTR tests look at the memory layout as well as
 * the text, and release with SysFreeString what they allocate. The code page tests cover exact
 * bytes, a full byte round trip and the replacement of characters it lacks.
 */
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Bstr.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(BstrTest, LengthPrefixedAndNulTerminated)
{
    // Lengths count UTF-16 units, so U+1F600, a surrogate pair, has length 2.
    const struct {
        const char16_t *text;
        uint32_t length;
    } cases[] = {{u"", 0}, {u"a", 1}, {u"Versión 25.0 2025", 17}, {u"\U0001F600", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        BSTR text = SysAllocString(c.text);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(SysStringLen(text), c.length);
        uint32_t prefix = 0;
        // The BSTR points at its first character and the prefix sits in the four bytes before it.
        // For the 17-unit text it holds 34.
        std::memcpy(&prefix, reinterpret_cast<char *>(text) - 4, 4);
        EXPECT_EQ(prefix, c.length * 2); // the prefix counts bytes
        EXPECT_EQ(text[c.length], u'\0');
        EXPECT_EQ(bstrToString(text), QString::fromUtf16(c.text));
        SysFreeString(text);
    }
}

TEST(BstrTest, ExplicitLengthKeepsEmbeddedNulsAndNullTextGivesZeros)
{
    const char16_t withNul[] = {u'a', u'\0', u'b'};
    BSTR text = SysAllocStringLen(withNul, 3);
    EXPECT_EQ(SysStringLen(text), 3u);
    // The nul is inserted through arg, because building the expected text from a nul-terminated
    // string would stop after "a".
    EXPECT_EQ(bstrToString(text), QString(QStringLiteral("a%1b")).arg(QChar(u'\0')));
    SysFreeString(text);

    BSTR blank = SysAllocStringLen(nullptr, 4);
    EXPECT_EQ(SysStringLen(blank), 4u);
    EXPECT_EQ(bstrToString(blank), QString(4, QChar(u'\0')));
    SysFreeString(blank);

    // 0x80000000 units of two bytes make 2^32 bytes, one more than a 32-bit prefix can hold.
    EXPECT_EQ(SysAllocStringLen(nullptr, 0x80000000u), nullptr); // its byte count overflows the prefix
}

TEST(BstrTest, NullReadsAsEmpty)
{
    // Null in gives null out, and freeing null must do nothing.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_TRUE(bstrToString(nullptr).isEmpty());
    EXPECT_TRUE(wideToString(nullptr).isEmpty());
    SysFreeString(nullptr);
}

TEST(BstrTest, StringRoundTrip)
{
    for (const QString &original : {QString(), QStringLiteral("ROzuzuve"), QString::fromUtf8("Nómina ñ € \U0001F600")}) {
        SCOPED_TRACE(original.toStdString());
        BSTR text = stringToBstr(original);
        ASSERT_NE(text, nullptr); // empty text is an empty BSTR, not a null one
        EXPECT_EQ(SysStringLen(text), uint32_t(original.size()));
        EXPECT_EQ(bstrToString(text), original);
        EXPECT_EQ(wideToString(text), original);
        SysFreeString(text);
    }
}

TEST(AnsiCodePageTest, RoundTripKeepsWhatTheCodePageHas)
{
    // Characters outside the code page become one "?" each; the surrogate pair of U+1F600 also
    // gives a single one.
    const struct {
        const char *text;
        const char *afterRoundTrip;
    } cases[] = {
        {"Compañía Nómina", "Compañía Nómina"},
        {"€ ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž ‘ ’ “ ” • – — ˜ ™ š › œ ž Ÿ", "€ ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž ‘ ’ “ ” • – — ˜ ™ š › œ ž Ÿ"},
        {"\u00A0¡¿ÿ", "\u00A0¡¿ÿ"},
        {"Ā ω 中 \U0001F600", "? ? ? ?"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(throughAnsi(QString::fromUtf8(c.text)), QString::fromUtf8(c.afterRoundTrip));
    }
}

TEST(AnsiCodePageTest, BytesOfTheCodePage)
{
    EXPECT_EQ(toAnsi(QString::fromUtf8("€ñ")), QByteArray("\x80\xF1"));
    EXPECT_EQ(toAnsi(QString::fromUtf8("’")), QByteArray("\x92"));
    // Every byte reads as one character and writes back as the same byte.
    QByteArray all;
    // The counter is an int because an 8-bit one would wrap before reaching 256 and never end the
    // loop.
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    const QString text = fromAnsi(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(toAnsi(text), all);
    EXPECT_EQ(fromAnsi(QByteArray("\x80")), QString(QChar(0x20AC)));
    // A lone surrogate is no character of the code page.
    EXPECT_EQ(toAnsi(QString(QChar(0xD800))), QByteArray("?"));
}

} // namespace
