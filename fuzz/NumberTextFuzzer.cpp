/*
 * Runs arbitrary text through the integer, float and Variant conversions, and uses it as a number
 * pattern. Values that parse must survive a round trip through text. An exception other than the
 * ones caught here ends the run as a failure.
 */
#include "FuzzInput.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variant.h"

#include <cmath>

// Number reading and the number patterns: only the runtime's conversion errors may come out, and
// a number read comes back from its own text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const bool utf16 = input.option() & 1;
    FormatSettings settings = FormatSettings::invariant();
    if (input.option() & 1) {
        settings.decimalSeparator = u',';
        settings.thousandSeparator = u'.';
    }
    // Set on each run, so separators from an earlier input do not carry over.
    FormatSettings::global() = settings;
    const QString text = input.text(utf16);

    int32_t integer = 0;
    if (TryStrToInt(text, integer))
        FUZZ_CHECK(StrToInt(IntToStr(integer)) == integer);
    try {
        StrToInt64(text);
    } catch (const EConvertError &) {
    }
    double number = 0;
    if (TryStrToFloat(text, number, settings)) {
        FUZZ_CHECK(std::isfinite(number));
        // Texts are compared rather than doubles, because writing may round: only the second
        // writing has to match the first.
        const QString written = FloatToStr(number, settings);
        FUZZ_CHECK(FloatToStr(StrToFloat(written, settings), settings) == written);
    }

    for (double value : {0.0, -0.005, 1234567.891, -1e300, 2.5}) {
        // Outside the try block, so here even an EConvertError counts as a failure.
        FormatFloat(text, value, settings);
        try {
            Format(text, VariantList{Variant(value), Variant(7), Variant(QStringLiteral("x"))}, settings);
        } catch (const EConvertError &) {
        }
    }

    const Variant variant(text);
    // The unary plus turns each captureless lambda into a function pointer, giving the list one
    // element type.
    for (auto convert : {+[](const Variant &v) { v.toInt(); }, +[](const Variant &v) { v.toInt64(); },
                         +[](const Variant &v) { v.toDouble(); }, +[](const Variant &v) { v.toDate(); },
                         +[](const Variant &v) { v.toBool(); }}) {
        try {
            convert(variant);
        } catch (const EVariantError &) {
        }
    }
    return 0;
}
