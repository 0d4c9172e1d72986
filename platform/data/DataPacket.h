#pragma once

#include "FieldTypes.h"
#include "platform/rtl/Variant.h"

#include <QSharedDataPointer>
#include <QString>
#include <QStringView>
#include <QVector>

// One column of a result as the server describes it.
struct ColumnDef
{
    QString name;                     // as the statement gives it
    TFieldType dataType = ftUnknown;  // ftFixedChar, ftString, ftSmallint, ftInteger, ftLargeint,
                                      // ftFloat, ftDateTime, ftBlob, ftBoolean
    int size = 0;                     // characters of a text column, 0 otherwise
    bool required = false;
};

// The rows a provider returns: typed columns and their values. Values are stored by column in
// compact form; a value of the wrong kind for its column is converted on append (EVariantError
// when it cannot be). Copies share the values until one of them changes.
class DataPacket
{
public:
    DataPacket();
    explicit DataPacket(QVector<ColumnDef> columns);
    DataPacket(const DataPacket &other);
    DataPacket(DataPacket &&other) noexcept;
    DataPacket &operator=(const DataPacket &other);
    DataPacket &operator=(DataPacket &&other) noexcept;
    ~DataPacket();

    const QVector<ColumnDef> &columns() const;
    int columnCount() const;
    int columnIndex(const QString &name) const; // letter case ignored; -1 when absent
    int rowCount() const;

    void reserve(int rows);
    // Appends one row; values in column order, exactly columnCount() of them.
    void appendRow(const VariantList &values);
    // Row or column outside the packet raises EListError.
    Variant value(int row, int column) const;
    void setValue(int row, int column, const Variant &value);
    bool isNull(int row, int column) const;
    // The text of a text column's cell without copying it; valid until the packet changes.
    // EDatabaseError for a column that does not hold text.
    QStringView textView(int row, int column) const;

    // Bytes held by the values, for measurements.
    qint64 memoryUsage() const;

private:
    struct Storage;
    QSharedDataPointer<Storage> m_storage;
};
