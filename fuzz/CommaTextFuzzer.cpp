#include "FuzzInput.h"

#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/StringList.h"

// Comma text and the CR LF text read back to the same items once written; the code page gives
// every byte back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const bool utf16 = input.option() & 1;
    const QString text = input.text(utf16);

    TStringList items;
    items.SetCommaText(text);
    TStringList again;
    again.SetCommaText(items.CommaText());
    FUZZ_CHECK(again.lines() == items.lines());

    TStringList lines;
    lines.SetText(text);
    again.SetText(lines.Text());
    FUZZ_CHECK(again.lines() == lines.lines());

    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    FUZZ_CHECK(toAnsi(fromAnsi(bytes)) == bytes);
    const QString ansi = throughAnsi(text);
    FUZZ_CHECK(ansi.size() <= text.size());
    FUZZ_CHECK(throughAnsi(ansi) == ansi);

    TStringList companies;
    companies.SetCommaText(ansi);
    return 0;
}
