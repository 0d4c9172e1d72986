/*
 * Describes one column and gives typed access to its value, while the value itself stays with the
 * dataset. Reads go through Value to the dataset's fieldValue and writes through SetValue to
 * setFieldValue; both raise without a dataset. The typed getters turn an empty or null value into
 * a neutral one, such as 0 or an empty string, so IsNull is needed to tell the two apart.
 */
#include "Field.h"

#include "DataSet.h"
#include "ValueStorage_p.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

TField::TField(QObject *owner, const QString &name, TFieldType dataType, int size)
    : TComponent(owner, name), m_dataType(dataType), m_size(size), m_fixedChar(dataType == ftFixedChar)
{
}

// The pointer is null for fields the dataset has released or outlived, which keeps this from
// reaching into a destroyed dataset.
TField::~TField()
{
    if (m_dataSet)
        m_dataSet->detachField(this);
}

// Label, format, name and tag set during the last opening must not carry over to another column.
// The caller sets m_dataSet and m_column afterwards.
void TField::resetAsDefault(const QString &fieldName, TFieldType dataType, int size, bool required)
{
    SetName(QString());
    SetTag(0);
    m_fieldName = fieldName;
    m_dataType = dataType;
    m_size = size;
    m_displayLabel.clear();
    m_displayFormat.clear();
    m_fixedChar = dataType == ftFixedChar;
    m_visible = true;
    m_required = required;
    m_fieldKind = fkData;
}

void TField::SetDataSet(TDataSet *dataSet)
{
    if (dataSet == m_dataSet)
        return;
    // Both datasets are checked before anything changes, so a refusal leaves the field where it
    // was. Columns are bound only in Open, so a field joining later would have none.
    for (TDataSet *affected : {m_dataSet, dataSet})
        if (affected && affected->Active())
            throw EDatabaseError(QStringLiteral("%1: Cannot perform this operation on an open dataset")
                                     .arg(affected->Name()));
    if (m_dataSet)
        m_dataSet->detachField(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->attachField(this);
}

int TField::Index() const
{
    return m_dataSet ? int(m_dataSet->Fields().indexOf(const_cast<TField *>(this))) : -1;
}

Variant TField::Value() const
{
    if (!m_dataSet)
        throw EDatabaseError(QStringLiteral("Field '%1' has no dataset").arg(m_fieldName));
    return m_dataSet->fieldValue(this);
}

void TField::SetValue(const Variant &value)
{
    if (!m_dataSet)
        throw EDatabaseError(QStringLiteral("Field '%1' has no dataset").arg(m_fieldName));
    m_dataSet->setFieldValue(this, value);
}

bool TField::IsNull() const
{
    return Value().isEmptyOrNull();
}

QString TField::AsString() const
{
    const Variant value = Value();
    return value.isEmptyOrNull() ? QString() : value.toString();
}

int32_t TField::AsInteger() const
{
    const Variant value = Value();
    return value.isEmptyOrNull() ? 0 : value.toInt();
}

double TField::AsFloat() const
{
    const Variant value = Value();
    return value.isEmptyOrNull() ? 0.0 : value.toDouble();
}

TDateTime TField::AsDateTime() const
{
    const Variant value = Value();
    return value.isEmptyOrNull() ? 0.0 : value.toDate();
}

bool TField::AsBoolean() const
{
    const Variant value = Value();
    return !value.isEmptyOrNull() && value.toBool();
}

QByteArray TField::AsBytes() const
{
    const Variant value = Value();
    return value.isEmptyOrNull() ? QByteArray() : value.toBytes();
}

QString TField::DisplayText() const
{
    const Variant value = Value();
    if (value.isEmptyOrNull())
        return QString();
    if (!m_displayFormat.isEmpty()) {
        // Only numbers and dates use the format; other kinds fall through to the plain text below.
        switch (storageOf(m_dataType)) {
        case ValueStorage::Int16:
        case ValueStorage::Int32:
        case ValueStorage::Int64:
        case ValueStorage::Double:
            return FormatFloat(m_displayFormat, value.toDouble());
        case ValueStorage::Date:
            return FormatDateTime(m_displayFormat, value.toDate());
        default:
            break;
        }
    }
    return value.toString();
}

Variant TField::coerce(const Variant &value) const
{
    return convertForStorage(storageOf(m_dataType), value);
}
