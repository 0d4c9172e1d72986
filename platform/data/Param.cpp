/*
 * Holds query parameters and derives their list from the :name markers of a command text. One
 * scanner finds the markers and a second step drops repeated names; ParseSQL and parseParamNames
 * both build on that. ParseSQL matches the names against the parameters already held, so values
 * set earlier survive a change of text. The typed setters set the data type themselves, while
 * SetValue only fills in an unknown one.
 */
#include "Param.h"

#include "SameName_p.h"
#include "platform/rtl/Exceptions.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

// Type a parameter of unknown type takes from the value given to it.
TFieldType fieldTypeOfValue(const Variant &value)
{
    switch (value.kind()) {
    case Variant::Kind::Smallint: return ftSmallint;
    case Variant::Kind::Integer: return ftInteger;
    case Variant::Kind::Int64: return ftLargeint;
    case Variant::Kind::Double: return ftFloat;
    case Variant::Kind::Currency: return ftCurrency;
    case Variant::Kind::Date: return ftDateTime;
    case Variant::Kind::String: return ftString;
    case Variant::Kind::Boolean: return ftBoolean;
    case Variant::Kind::Bytes: return ftBlob;
    // Null has no type of its own, so a parameter given null stays open until a real value
    // arrives.
    default: return ftUnknown;
    }
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Searches from the back, unlike FindParam, which returns the first match.
qsizetype lastIndexOfName(const QVector<std::shared_ptr<TParam>> &items, QStringView name)
{
    for (qsizetype i = items.size() - 1; i >= 0; --i)
        if (sameName(items[i]->Name(), name))
            return i;
    return -1;
}

// Calls found with the name of every :name marker of a command text, repeats included, not
// inside quoted text and not in a run of colons ("::" casts).
template <typename Found>
void forEachMarker(QStringView text, Found found)
{
    const qsizetype length = text.size();
    // Null while the scan is outside quoted text; otherwise the character that must close it, so
    // an apostrophe between double quotes ends nothing. An unclosed quote runs to the end of the
    // text and hides later markers.
    QChar quote;
    qsizetype i = 0;
    while (i < length) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            // A doubled quote inside quoted text closes and reopens it, which comes to the same.
            if (c == quote)
                quote = QChar();
            ++i;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            ++i;
        } else if (c == u':') {
            qsizetype start = i + 1;
            while (start < length && text[start] == u':')
                ++start;
            qsizetype end = start;
            // Only a lone colon starts a marker. In "a::int" start lies two past i, so no name is
            // read and "int" is then passed over as plain text. A lone colon without a name, as in
            // "x := 1", reports nothing.
            if (start == i + 1) {
                while (end < length && isNameChar(text[end]))
                    ++end;
                if (end > start)
                    found(text.sliced(start, end - start));
            }
            // end is at least i + 1 here, so the scan advances even when no name was read.
            i = end;
        } else {
            ++i;
        }
    }
}

using MarkerNames = QVarLengthArray<QStringView, 16>;

// The names of the :name markers of a command text, in order of first appearance, each once.
MarkerNames markerNames(QStringView text)
{
    // The names are views into text and stay valid only as long as it does.
    MarkerNames names;
    forEachMarker(text, [&](QStringView name) {
        const bool seen = std::any_of(names.cbegin(), names.cend(), [&](QStringView other) {
            return sameName(other, name);
        });
        if (!seen)
            names.append(name);
    });
    return names;
}

} // namespace

TParam::TParam(const QString &name, TFieldType dataType, TParamType paramType)
    : m_name(name), m_dataType(dataType), m_paramType(paramType)
{
}

void TParam::SetValue(const Variant &value)
{
    m_value = value;
    // A known type is left alone: an ftInteger parameter given a string stays ftInteger and holds
    // the string unconverted.
    if (m_dataType == ftUnknown)
        m_dataType = fieldTypeOfValue(value);
}

// A stored 70000 reads as 4464, which is 70000 - 65536.
int16_t TParam::AsSmallInt() const
{
    // Only the low 16 bits are kept, as the runtime narrows.
    return IsNull() ? 0 : static_cast<int16_t>(m_value.toInt());
}

void TParam::SetAsSmallInt(int16_t value)
{
    m_dataType = ftSmallint;
    m_value = Variant(value);
}

int32_t TParam::AsInteger() const
{
    return IsNull() ? 0 : m_value.toInt();
}

void TParam::SetAsInteger(int32_t value)
{
    m_dataType = ftInteger;
    m_value = Variant(value);
}

double TParam::AsFloat() const
{
    return IsNull() ? 0.0 : m_value.toDouble();
}

void TParam::SetAsFloat(double value)
{
    m_dataType = ftFloat;
    m_value = Variant(value);
}

TDateTime TParam::AsDate() const
{
    return IsNull() ? 0.0 : m_value.toDate();
}

void TParam::SetAsDate(TDateTime value)
{
    m_dataType = ftDate;
    m_value = Variant::fromDate(value);
}

TDateTime TParam::AsDateTime() const
{
    // Date and date-time parameters hold the same kind of value and differ only in data type, so
    // one reader serves both.
    return AsDate();
}

void TParam::SetAsDateTime(TDateTime value)
{
    m_dataType = ftDateTime;
    m_value = Variant::fromDate(value);
}

QString TParam::AsString() const
{
    return IsNull() ? QString() : m_value.toString();
}

void TParam::SetAsString(const QString &value)
{
    // A fixed-width text parameter stays fixed-width.
    if (m_dataType != ftFixedChar)
        m_dataType = ftString;
    m_value = Variant(value);
}

TParams::TParams(const TParams &other)
{
    *this = other;
}

TParams &TParams::operator=(const TParams &other)
{
    if (this == &other)
        return *this;
    // The copies are built aside and moved in last, so a failed allocation leaves the old list as
    // it was. Pointers to this list's former parameters do not carry over to the copies.
    QVector<std::shared_ptr<TParam>> items;
    items.reserve(other.m_items.size());
    for (const auto &param : other.m_items)
        items.append(std::make_shared<TParam>(*param));
    m_items = std::move(items);
    return *this;
}

TParam &TParams::operator[](int index)
{
    return const_cast<TParam &>(std::as_const(*this)[index]);
}

const TParam &TParams::operator[](int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return *m_items[index];
}

TParam *TParams::FindParam(const QString &name)
{
    return const_cast<TParam *>(std::as_const(*this).FindParam(name));
}

const TParam *TParams::FindParam(const QString &name) const
{
    for (const auto &param : m_items)
        if (sameName(param->Name(), name))
            return param.get();
    return nullptr;
}

TParam &TParams::ParamByName(const QString &name)
{
    return const_cast<TParam &>(std::as_const(*this).ParamByName(name));
}

const TParam &TParams::ParamByName(const QString &name) const
{
    if (const TParam *param = FindParam(name))
        return *param;
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

TParam &TParams::CreateParam(TFieldType dataType, const QString &name, TParamType paramType)
{
    // Names are not checked for duplicates; FindParam returns the first of them. The returned
    // reference survives later additions, since the vector holds pointers and growing it does not
    // move the parameters.
    m_items.append(std::make_shared<TParam>(name, dataType, paramType));
    return *m_items.last();
}

void TParams::Clear()
{
    m_items.clear();
}

void TParams::ParseSQL(const QString &commandText)
{
    const MarkerNames names = markerNames(commandText);
    // The sizes are compared first because std::equal reads as many parameters as there are names.
    const bool unchanged = names.size() == m_items.size()
                           && std::equal(names.cbegin(), names.cend(), m_items.cbegin(),
                                         [](QStringView name, const auto &param) { return sameName(name, param->Name()); });
    if (unchanged)
        return;
    QVector<std::shared_ptr<TParam>> items;
    items.reserve(names.size());
    for (QStringView name : names) {
        // Of parameters of one name, the last stays.
        const qsizetype existing = lastIndexOfName(m_items, name);
        // With a and b held and the text ":b :c", the new list is the same b object followed by a
        // new c of unknown type; a is dropped from the list.
        items.append(existing >= 0 ? m_items[existing]
                                   : std::make_shared<TParam>(name.toString(), ftUnknown, ptInput));
    }
    m_items = std::move(items);
}

QStringList parseParamNames(const QString &commandText)
{
    QStringList names;
    for (QStringView name : markerNames(commandText))
        names.append(name.toString());
    return names;
}
