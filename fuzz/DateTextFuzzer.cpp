/*
 * Reads arbitrary text as a date, and then uses the same text as a pattern, under settings picked
 * by the second option byte. The first option byte chooses how the text is decoded. A refused date
 * must also raise EConvertError from the throwing reader, so the two readers are checked against
 * each other.
 */
#include "FuzzInput.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <cmath>

namespace {

// Treats the byte as mixed-radix digits, giving 36 combinations: 14 yields yyyy/MM/dd (14 % 3 =
// 2), the separator '-' (4 % 3 = 1) and window 0 (1 % 4 = 1).
FormatSettings settingsFrom(uint8_t choice)
{
    static const char *const formats[] = {"dd/MM/yyyy", "M/d/yyyy", "yyyy/MM/dd"};
    static const char16_t separators[] = {u'/', u'-', u'.'};
    static const int windows[] = {50, 0, 99, 1};
    FormatSettings settings = FormatSettings::invariant();
    settings.shortDateFormat = QString::fromLatin1(formats[choice % 3]);
    settings.dateSeparator = separators[(choice / 3) % 3];
    settings.twoDigitYearCenturyWindow = windows[(choice / 9) % 4];
    return settings;
}

} // namespace

// Reading dates never crashes; a date read comes back from its own text; any text used as a
// pattern formats without failing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const bool utf16 = input.option() & 1;
    const FormatSettings settings = settingsFrom(input.option());
    const QString text = input.text(utf16);

    TDateTime date = 0;
    if (TryStrToDate(text, date, settings)) {
        FUZZ_CHECK(std::isfinite(date) && date == std::floor(date));
        FUZZ_CHECK(StrToDate(DateToStr(date, settings), settings) == date);
    } else {
        try {
            StrToDate(text, settings);
            FUZZ_CHECK(false);
        } catch (const EConvertError &) {
        }
    }

    // TryStrToDateTime below receives no settings, so the chosen ones go into the global first.
    FormatSettings::global() = settings;
    TDateTime dateTime = 0;
    if (TryStrToDateTime(text, dateTime)) {
        FUZZ_CHECK(std::isfinite(dateTime));
        DateTimeToStr(dateTime, settings);
    }

    FormatDateTime(text, 45000.5 + EncodeTime(13, 5, 9, 7), settings);
    FormatSettings nested = settings;
    nested.shortDateFormat = text;
    nested.longTimeFormat = text;
    DateTimeToStr(-700.25, nested);
    return 0;
}
