#pragma once

#include "FieldTypes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

#include <QString>
#include <QVector>

#include <memory>

// A parameter of a query. Setting a value through an As... setter also sets the data type.
class TParam
{
public:
    explicit TParam(const QString &name = QString(), TFieldType dataType = ftUnknown,
                    TParamType paramType = ptUnknown);

    const QString &Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    TFieldType DataType() const { return m_dataType; }
    void SetDataType(TFieldType type) { m_dataType = type; }
    TParamType ParamType() const { return m_paramType; }
    void SetParamType(TParamType type) { m_paramType = type; }

    const Variant &Value() const { return m_value; }
    // Takes the value and, when the data type is unknown, the type of the value.
    void SetValue(const Variant &value);
    bool IsNull() const { return m_value.isEmptyOrNull(); }
    void Clear() { m_value = Variant::null(); }

    int16_t AsSmallInt() const;
    void SetAsSmallInt(int16_t value);
    int32_t AsInteger() const;
    void SetAsInteger(int32_t value);
    double AsFloat() const;
    void SetAsFloat(double value);
    TDateTime AsDate() const;
    void SetAsDate(TDateTime value);
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value);
    QString AsString() const;
    void SetAsString(const QString &value);

private:
    QString m_name;
    TFieldType m_dataType;
    TParamType m_paramType;
    Variant m_value = Variant::null();
};

// The ordered parameters of a query; names compare without regard to letter case.
class TParams
{
public:
    TParams() = default;
    // Copies hold their own parameters.
    TParams(const TParams &other);
    TParams &operator=(const TParams &other);
    TParams(TParams &&other) noexcept = default;
    TParams &operator=(TParams &&other) noexcept = default;

    int Count() const { return static_cast<int>(m_items.size()); }
    // Index outside 0..Count-1 raises EListError ("List index out of bounds (%d)").
    TParam &operator[](int index);
    const TParam &operator[](int index) const;
    TParam *FindParam(const QString &name);
    const TParam *FindParam(const QString &name) const;
    // Raises EDatabaseError ("Parameter 'x' not found") when absent.
    TParam &ParamByName(const QString &name);
    const TParam &ParamByName(const QString &name) const;
    TParam &CreateParam(TFieldType dataType, const QString &name, TParamType paramType);
    void Clear();

    // Rebuilds the list from the :name markers of a command text (not inside quoted text, not
    // "::"), in order of first appearance; parameters that stay keep their type and value.
    void ParseSQL(const QString &commandText);

private:
    // Shared so that a parameter that stays across ParseSQL keeps its address.
    QVector<std::shared_ptr<TParam>> m_items;
};

// The :name markers of a command text, in order of first appearance, each once.
QStringList parseParamNames(const QString &commandText);
