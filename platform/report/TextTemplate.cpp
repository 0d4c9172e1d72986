/*
 * Turns report text templates into parts and values into display strings. parseTextTemplate splits
 * the text, parseFieldReference recognizes an expression that names a field, and displayText
 * formats a value by its kind and the cell's display format.
 */
#include "TextTemplate.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

// "Total: [Sum] EUR" gives the literal "Total: ", the expression "Sum" and the literal " EUR".
// Brackets do not nest: an expression ends at the first ']' after its '['.
QVector<TextPart> parseTextTemplate(const QString &text)
{
    QVector<TextPart> parts;
    QString literal;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open + 1);
        // Without a complete pair the rest of the text, including a lone '[', is literal and ends
        // the scan.
        if (close < 0) {
            literal += text.mid(pos);
            break;
        }
        literal += text.mid(pos, open - pos);
        if (!literal.isEmpty())
            parts.append({false, literal});
        literal.clear();
        parts.append({true, text.mid(open + 1, close - open - 1).trimmed()});
        pos = close + 1;
    }
    if (!literal.isEmpty())
        parts.append({false, literal});
    return parts;
}

std::optional<FieldReference> parseFieldReference(const QString &expression)
{
    const qsizetype dot = expression.indexOf(QStringLiteral(".\""));
    // The size check rejects a text whose only quote is the opening one, such as A." with size 3
    // and dot 1.
    if (dot <= 0 || !expression.endsWith(QLatin1Char('"')) || expression.size() < dot + 3)
        return std::nullopt;
    // For Orders."TOTAL" dot is 6 and the size 14, so the field is the 5 characters from position
    // 8.
    return FieldReference{expression.left(dot).trimmed(), expression.mid(dot + 2, expression.size() - dot - 3)};
}

namespace {

// Dates without a day are times, dates without a time are days.
QString dateText(TDateTime value)
{
    const FormatSettings &settings = FormatSettings::global();
    double day = 0;
    // The whole part counts days and the fraction is the time of day: 0.5 is shown as a time,
    // while 0 itself goes to DateTimeToStr.
    const double time = std::modf(value, &day);
    if (day == 0 && time != 0)
        return FormatDateTime(settings.longTimeFormat, value, settings);
    return DateTimeToStr(value, settings);
}

QString numberText(const Variant &value, const DisplayFormat &format)
{
    switch (format.kind) {
    case DisplayFormatKind::Numeric:
        return Format(format.pattern, VariantList{Variant(value.toDouble())}, FormatSettings::global());
    case DisplayFormatKind::Float:
        return FormatFloat(format.pattern, value.toDouble(), FormatSettings::global());
    case DisplayFormatKind::None:
    // A date format does not apply to a number, which is then shown as if it had no format.
    case DisplayFormatKind::DateTime:
        break;
    }
    if (value.kind() == Variant::Kind::Double || value.kind() == Variant::Kind::Currency)
        return FloatToStr(value.toDouble(), FormatSettings::global());
    return value.toString();
}

} // namespace

QString displayText(const Variant &value, const DisplayFormat &format)
{
    // Checked first, so an empty value never reaches a pattern that would print it as zero.
    if (value.isEmptyOrNull())
        return QString();
    if (value.kind() == Variant::Kind::Date) {
        if (format.kind == DisplayFormatKind::DateTime)
            return FormatDateTime(format.pattern, value.toDate(), FormatSettings::global());
        return dateText(value.toDate());
    }
    if (value.isNumeric())
        return numberText(value, format);
    return value.toString();
}
