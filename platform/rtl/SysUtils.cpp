/*
 * Trims text, changes ASCII case, converts between text and numbers, and formats values by
 * pattern. Reading relies on the scanners of NumberText, and a failure is either returned as false
 * or thrown as EConvertError. Pattern output runs in stages: FormatFloat splits the pattern into
 * sections, NumberSection counts placeholders, roundDigits delivers the digits and applySection
 * lays them out. Format builds such a pattern for %f and %n, so these share the same rounding and
 * sign rules. Overloads without settings read FormatSettings::global() at the time of the call.
 */
#include "SysUtils.h"

#include "Exceptions.h"
#include "FormatSettings.h"
#include "NumberText_p.h"

#include <charconv>
#include <cmath>

QString Trim(const QString &text)
{
    return TrimRight(TrimLeft(text));
}

// Cuts all codes up to 32, so tabs and line breaks go as well as blanks, while a no-break space
// stays. Text made up of such codes alone becomes empty.
QString TrimLeft(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start].unicode() <= u' ')
        ++start;
    return text.mid(start);
}

QString TrimRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].unicode() <= u' ')
        --end;
    return text.left(end);
}

// Shifts a to z by a code offset without locale or Unicode rules, so 'ä' stays as it is and the
// length does not change.
QString UpperCase(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return result;
}

QString LowerCase(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return result;
}

int32_t StrToInt(const QString &text)
{
    int32_t result = 0;
    if (!scanInt32(text, result))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return result;
}

// On failure result keeps the caller's value, as the scanner writes to it just after its checks
// have passed.
bool TryStrToInt(const QString &text, int32_t &result)
{
    return scanInt32(text, result);
}

// Same syntax as StrToInt, but hex wraps at 64 bits: "$FFFFFFFF" is 4294967295 here, not -1.
int64_t StrToInt64(const QString &text)
{
    int64_t result = 0;
    if (!scanInt64(text, result))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return result;
}

QString IntToStr(int64_t value)
{
    return QString::number(value);
}

bool TryStrToFloat(const QString &text, double &result, const FormatSettings &settings)
{
    return scanFloat(text, settings.decimalSeparator, result);
}

bool TryStrToFloat(const QString &text, double &result)
{
    return TryStrToFloat(text, result, FormatSettings::global());
}

double StrToFloat(const QString &text, const FormatSettings &settings)
{
    double result = 0;
    if (!TryStrToFloat(text, result, settings))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return result;
}

double StrToFloat(const QString &text)
{
    return StrToFloat(text, FormatSettings::global());
}

// Fifteen significant digits; the exponent form ("1E20", "1.5E-7") outside the fixed range.
QString FloatToStr(double value, const FormatSettings &settings)
{
    const QString special = nonFiniteText(value);
    if (!special.isEmpty())
        return special;
    char buffer[64];
    // With precision 15 the general format turns to exponents below 1e-4 and from 1e15 up: 0.0001
    // stays fixed, 0.00001 becomes "1e-05".
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
    QString text = QString::fromLatin1(buffer, end - buffer);
    const qsizetype exponentAt = text.indexOf(u'e');
    if (exponentAt >= 0) {
        // Going through an integer drops the plus sign and leading zeros: "1e+15" becomes "1E15"
        // and "1e-05" becomes "1E-5".
        const int exponent = text.mid(exponentAt + 1).toInt();
        text = text.left(exponentAt) + u'E' + QString::number(exponent);
    }
    // std::to_chars writes a point whatever the locale, so the wanted separator is put in
    // afterwards.
    text.replace(u'.', settings.decimalSeparator);
    return text;
}

QString FloatToStr(double value)
{
    return FloatToStr(value, FormatSettings::global());
}

namespace {

// One section of a number pattern: where its digit placeholders stand and how many are shown.
struct NumberSection
{
    // Kept with its quotes, since applySection walks it again under the same quote rules; a change
    // to the rules must be made in both and in splitSections.
    QString pattern;
    int integerPlaceholders = 0;
    int minimumIntegerDigits = 0; // placeholders from the first '0' before the decimal point
    int decimalPlaceholders = 0;
    int minimumDecimals = 0;      // up to the last '0' after the decimal point
    bool thousands = false;

    // Counts in one pass: "#,##0.0#" gives four integer placeholders with a minimum of one digit,
    // two decimal placeholders with a minimum of one, and thousands set.
    explicit NumberSection(const QString &text)
        : pattern(text)
    {
        bool afterPoint = false;
        int firstZero = -1;
        QChar quote;
        for (QChar c : text) {
            // A non-null quote means the walk is inside a literal, which just the same quote
            // character ends, so one kind can enclose the other.
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            switch (c.unicode()) {
            case u'\'':
            case u'"':
                quote = c;
                break;
            case u'0':
                if (afterPoint) {
                    // A later '0' makes the '#' before it required too: ".#0" has a minimum of two
                    // decimals.
                    minimumDecimals = ++decimalPlaceholders;
                } else {
                    if (firstZero < 0)
                        firstZero = integerPlaceholders;
                    ++integerPlaceholders;
                }
                break;
            case u'#':
                afterPoint ? ++decimalPlaceholders : ++integerPlaceholders;
                break;
            case u'.':
                afterPoint = true;
                break;
            case u',':
                // The position does not matter: one unquoted comma anywhere in the section turns
                // grouping on.
                thousands = true;
                break;
            default:
                break;
            }
        }
        // A '#' after the first '0' counts as required: "0##" has a minimum of three digits.
        if (firstZero >= 0)
            minimumIntegerDigits = integerPlaceholders - firstZero;
    }
};

// Splits at ';' outside quotes.
QStringList splitSections(const QString &format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    // Added even when empty, so the list has at least one entry and FormatFloat can take
    // sections[0] without a check.
    sections.append(current);
    return sections;
}

// Walks the pattern: literals stay where they are, digits fill the placeholders, integer digits
// beyond the placeholders go in front of the first one, and thousands separators fall every
// three digits from the decimal point.
QString applySection(const NumberSection &section, const RoundedDigits &digits, const FormatSettings &settings)
{
    // A zero integer part becomes empty so that '#' shows nothing for it; the padding below brings
    // back the zeros that '0' asks for. Thus 0.5 is ".5" with "#.0" and "0.5" with "0.0".
    QString integerDigits = digits.integerDigits == u"0" ? QString() : digits.integerDigits;
    if (integerDigits.size() < section.minimumIntegerDigits)
        integerDigits = QString(section.minimumIntegerDigits - integerDigits.size(), u'0') + integerDigits;
    QString fraction = digits.fractionDigits;
    // Trailing zeros go, down to the required count: 1.5 under "0.0#" has the digits "50" and
    // shows "1.5".
    while (fraction.size() > section.minimumDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);

    const int length = int(integerDigits.size());
    QString result;
    // power is 0 for the units digit, so separators follow the size of the number and not the
    // places of the commas in the pattern.
    auto appendIntegerDigit = [&](int power) {
        result += integerDigits[length - 1 - power];
        if (section.thousands && power > 0 && power % 3 == 0)
            result += settings.thousandSeparator;
    };
    auto appendLeadingDigits = [&](int fromPower) {
        for (int power = length - 1; power >= fromPower; --power)
            appendIntegerDigit(power);
    };

    int integerPlaceholder = 0;
    int decimalPlaceholder = 0;
    bool afterPoint = false;
    // With digits to show but no integer placeholder the flag starts false, and the decimal point
    // writes them: 12.5 with ".00" gives "12.50".
    bool integerDone = section.integerPlaceholders == 0 && length == 0;
    QChar quote;
    for (QChar c : section.pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                result += c;
            continue;
        }
        switch (c.unicode()) {
        case u'\'':
        case u'"':
            quote = c;
            break;
        case u'0':
        case u'#':
            if (afterPoint) {
                // The fraction can be shorter than the placeholders, through dropped zeros or the
                // limit of 18 decimals in roundDigits.
                if (decimalPlaceholder < fraction.size())
                    result += fraction[decimalPlaceholder];
                ++decimalPlaceholder;
                break;
            }
            {
                // With "#,##0" and 1234567 the first placeholder has power 3, so
                // appendLeadingDigits(4) writes "1,23" and the placeholders then supply "4,567".
                const int power = section.integerPlaceholders - 1 - integerPlaceholder++;
                if (!integerDone) {
                    appendLeadingDigits(power + 1);
                    integerDone = true;
                }
                // A placeholder above the highest digit writes nothing; required zeros are already
                // part of integerDigits.
                if (power < length)
                    appendIntegerDigit(power);
            }
            break;
        case u'.':
            if (afterPoint) {
                result += c;
                break;
            }
            afterPoint = true;
            if (!integerDone) {
                appendLeadingDigits(0);
                integerDone = true;
            }
            // The separator goes when no decimals are left, so 5 with "0.##" shows as "5".
            if (!fraction.isEmpty())
                result += settings.decimalSeparator;
            break;
        case u',':
            break;
        default:
            result += c;
            break;
        }
    }
    return result;
}

} // namespace

// Sections "positive;negative;zero": the negative section shows the value without its minus, the
// zero section applies when the value rounds to zero in the section chosen by sign. Digits are
// rounded half away from zero. A value that rounds to zero is shown without a minus.
QString FormatFloat(const QString &format, double value, const FormatSettings &settings)
{
    // Must come before the pattern, because roundDigits returns zero digits for NaN and the
    // infinities.
    const QString special = nonFiniteText(value);
    if (!special.isEmpty())
        return special;
    if (format.isEmpty())
        return FloatToStr(value, settings);
    const QStringList sections = splitSections(format);
    const bool negative = value < 0;
    // An empty second section falls back to the first, with a minus put in front: -5 gives "-5.0"
    // with "0.0;" and "(5.0)" with "0.0;(0.0)".
    int chosen = negative && sections.size() > 1 && !sections[1].isEmpty() ? 1 : 0;
    NumberSection section(sections[chosen]);
    RoundedDigits digits = roundDigits(value, section.decimalPlaceholders);
    // Zero is judged after rounding: 0.004 counts as zero under "0.00" but not under "0.000".
    if (digits.isZero && sections.size() > 2 && !sections[2].isEmpty()) {
        chosen = 2;
        section = NumberSection(sections[2]);
        // The zero section may have another number of decimals, and applySection needs digits
        // rounded for the section it walks.
        digits = roundDigits(value, section.decimalPlaceholders);
    }
    const QString text = applySection(section, digits, settings);
    // roundDigits drops the sign, so it is added here for the first section; a negative section
    // brings its own marks.
    return chosen == 0 && negative && !digits.isZero ? u'-' + text : text;
}

QString FormatFloat(const QString &format, double value)
{
    return FormatFloat(format, value, FormatSettings::global());
}

namespace {

// A width or precision of -1 means that none was given, and a null type that the format ended
// before its type letter.
struct FormatSpec
{
    QString text; // the specifier as written, for messages
    bool leftJustify = false;
    int width = -1;
    int precision = -1;
    QChar type;
};

[[noreturn]] void raiseIncompatible(const FormatSpec &spec)
{
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(spec.text));
}

bool isIntegerKind(Variant::Kind kind)
{
    return kind == Variant::Kind::Smallint || kind == Variant::Kind::Integer || kind == Variant::Kind::Int64;
}

QString formatInteger(const FormatSpec &spec, const Variant &arg)
{
    if (!isIntegerKind(arg.kind()))
        raiseIncompatible(spec);
    const int64_t value = arg.toInt64();
    // The unsigned subtraction also works for the smallest int64_t, which has no positive
    // counterpart. The minus waits until the padding is done: "%.5d" with -42 gives "-00042".
    QString digits = value < 0 ? QString::number(uint64_t(0) - uint64_t(value)) : QString::number(value);
    if (spec.precision > digits.size())
        digits = QString(spec.precision - digits.size(), u'0') + digits;
    return value < 0 ? u'-' + digits : digits;
}

// %f and %n: fixed decimals (two unless given), %n with thousands separators.
QString formatNumber(const FormatSpec &spec, const Variant &arg, const FormatSettings &settings)
{
    if (!arg.isNumeric())
        raiseIncompatible(spec);
    const int decimals = spec.precision < 0 ? 2 : std::min(spec.precision, 18);
    // "%.3n" builds "#,##0.000" and "%.0f" just "0". With a single section, FormatFloat supplies
    // the minus and leaves it off when the value rounds to zero.
    QString pattern = spec.type == u'n' ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        pattern += u'.' + QString(decimals, u'0');
    return FormatFloat(pattern, arg.toDouble(), settings);
}

QString formatText(const FormatSpec &spec, const Variant &arg)
{
    if (arg.kind() != Variant::Kind::String)
        raiseIncompatible(spec);
    const QString text = arg.toString();
    // For text the precision is a maximum length: "%.3s" with "abcdef" gives "abc".
    return spec.precision >= 0 ? text.left(spec.precision) : text;
}

// Reads "%[-][width][.precision]type" at `pos` (which holds the '%').
FormatSpec readSpec(const QString &format, qsizetype &pos)
{
    FormatSpec spec;
    const qsizetype start = pos++;
    auto readNumber = [&]() {
        int number = 0;
        bool any = false;
        while (pos < format.size() && format[pos] >= u'0' && format[pos] <= u'9') {
            // The cap keeps the multiplication within int for any run of digits, and limits how
            // much padding a format can ask for.
            number = std::min(number * 10 + (format[pos].unicode() - u'0'), 100000);
            any = true;
            ++pos;
        }
        return any ? number : -1;
    };
    if (pos < format.size() && format[pos] == u'-') {
        spec.leftJustify = true;
        ++pos;
    }
    spec.width = readNumber();
    if (pos < format.size() && format[pos] == u'.') {
        ++pos;
        // A point without digits means precision 0, so "%.f" shows no decimals, while "%f" keeps
        // -1 and gets two.
        spec.precision = std::max(readNumber(), 0);
    }
    // At the end of the text the type stays null, which Format refuses. Lowering the case makes
    // "%D" work as "%d". pos is left behind the type, where Format goes on.
    if (pos < format.size())
        spec.type = format[pos++].toLower();
    spec.text = format.mid(start, pos - start);
    return spec;
}

} // namespace

QString Format(const QString &format, const VariantList &args, const FormatSettings &settings)
{
    QString result;
    qsizetype nextArg = 0;
    qsizetype pos = 0;
    while (pos < format.size()) {
        if (format[pos] != u'%') {
            result += format[pos++];
            continue;
        }
        // Has to come before readSpec, which would take the second '%' for a type letter.
        if (pos + 1 < format.size() && format[pos + 1] == u'%') {
            result += u'%';
            pos += 2;
            continue;
        }
        const FormatSpec spec = readSpec(format, pos);
        // Checked before an argument is taken, so a bad type is reported as such even when the
        // arguments have run out.
        if (spec.type != u'd' && spec.type != u's' && spec.type != u'f' && spec.type != u'n')
            throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(spec.text));
        if (nextArg >= args.size())
            throw EConvertError(QStringLiteral("No argument for format '%1'").arg(spec.text));
        // Arguments are used up in order, one per specifier; surplus ones are ignored.
        const Variant &arg = args[nextArg++];
        QString piece;
        // The check above leaves 'f' and 'n' for the default branch.
        switch (spec.type.unicode()) {
        case u'd': piece = formatInteger(spec, arg); break;
        case u's': piece = formatText(spec, arg); break;
        default: piece = formatNumber(spec, arg, settings); break;
        }
        // The width is a minimum: a shorter piece is filled up with blanks, a longer one stays
        // whole.
        if (spec.width > piece.size())
            piece = spec.leftJustify ? piece.leftJustified(spec.width) : piece.rightJustified(spec.width);
        result += piece;
    }
    return result;
}

QString Format(const QString &format, const VariantList &args)
{
    return Format(format, args, FormatSettings::global());
}

QString Format(const QString &format, std::initializer_list<Variant> args)
{
    return Format(format, VariantList(args), FormatSettings::global());
}
