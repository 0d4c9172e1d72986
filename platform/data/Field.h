#pragma once

#include "FieldTypes.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

class TDataSet;

// A column of a dataset as its rows present it. Persistent fields are created by the dataset's
// owner (named like "QryNmContrCOD_CCOS") and attached with SetDataSet before the dataset opens;
// a dataset without persistent fields makes one field per result column when it opens.
class TField : public TComponent
{
    Q_OBJECT

public:
    TField(QObject *owner, const QString &name, TFieldType dataType, int size = 0);
    ~TField() override;

    TDataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet *dataSet);

    const QString &FieldName() const { return m_fieldName; }
    void SetFieldName(const QString &name) { m_fieldName = name; }
    TFieldType DataType() const { return m_dataType; }
    int Size() const { return m_size; }
    void SetSize(int size) { m_size = size; }
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
    void SetDisplayLabel(const QString &label) { m_displayLabel = label; }
    bool FixedChar() const { return m_fixedChar; }
    void SetFixedChar(bool fixed) { m_fixedChar = fixed; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool Required() const { return m_required; }
    void SetRequired(bool required) { m_required = required; }
    TFieldKind FieldKind() const { return m_fieldKind; }
    void SetFieldKind(TFieldKind kind) { m_fieldKind = kind; }
    bool Calculated() const { return m_fieldKind == fkCalculated; }
    bool Lookup() const { return m_fieldKind == fkLookup; }
    int Index() const; // position among the dataset's fields
    // Display format of numeric and date fields (empty = the default text).
    const QString &DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString &format) { m_displayFormat = format; }

    // Value of the current row; reading a field of a closed dataset raises EDatabaseError.
    Variant Value() const;
    // Writes the current row's value: calculated fields inside OnCalcFields.
    void SetValue(const Variant &value);
    bool IsNull() const;
    QString AsString() const; // null reads as empty text
    int32_t AsInteger() const; // null reads as 0
    double AsFloat() const;   // null reads as 0
    TDateTime AsDateTime() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;
    void SetAsString(const QString &value) { SetValue(Variant(value)); }
    void SetAsInteger(int32_t value) { SetValue(Variant(value)); }
    void SetAsFloat(double value) { SetValue(Variant(value)); }
    // Text a control shows: the display format applied when one is set.
    QString DisplayText() const;

    // Value converted to this field's kind (fixed text keeps its padding as the server sent it).
    Variant coerce(const Variant &value) const;

private:
    friend class TDataSet;
    // Makes a field the dataset made for a result column what a new one for that column is.
    void resetAsDefault(const QString &fieldName, TFieldType dataType, int size, bool required);

    TDataSet *m_dataSet = nullptr;
    QString m_fieldName;
    TFieldType m_dataType;
    int m_size;
    QString m_displayLabel;
    QString m_displayFormat;
    bool m_fixedChar = false;
    bool m_visible = true;
    bool m_required = false;
    TFieldKind m_fieldKind = fkData;
    // While open: the bound column of the dataset's rows (data fields) or the slot among the
    // row's calculated values (calculated and lookup fields).
    int m_column = -1;
};

#define ZORVAN_DECLARE_FIELD(Name, Type)                                                    \
    class Name : public TField                                                              \
    {                                                                                       \
    public:                                                                                 \
        Name(QObject *owner, const QString &name, int size = 0) : TField(owner, name, Type, size) {} \
    };

ZORVAN_DECLARE_FIELD(TStringField, ftString) // SetFixedChar(true) for fixed-width text
ZORVAN_DECLARE_FIELD(TSmallintField, ftSmallint)
ZORVAN_DECLARE_FIELD(TIntegerField, ftInteger)
ZORVAN_DECLARE_FIELD(TLargeintField, ftLargeint)
ZORVAN_DECLARE_FIELD(TFloatField, ftFloat)
ZORVAN_DECLARE_FIELD(TDateTimeField, ftDateTime)
ZORVAN_DECLARE_FIELD(TBlobField, ftBlob)
ZORVAN_DECLARE_FIELD(TBooleanField, ftBoolean)
