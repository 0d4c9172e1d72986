/*
 * Holds a table column by column, each column in the vector that suits its storage kind, behind a
 * storage block that copies share until one changes. Appending and setting convert a value for its
 * column first and store it afterwards; reading turns the stored form back into a Variant. In each
 * column the vector in use and the null flags have one entry per row, so a row number indexes
 * both. Bounds are checked in Storage::column, and the column code below it relies on that.
 */
#include "DataPacket.h"

#include "SameName_p.h"
#include "ValueStorage_p.h"
#include "platform/rtl/Exceptions.h"

#include <QList>
#include <QSharedData>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Values of varying length kept end to end in one buffer; ends[row] is where the row's value
// stops, so a row costs one offset besides its units. The buffer is a QList because it grows by
// reallocation, which for a large buffer moves no bytes: a vector would hold its old and new
// buffers at once at each growth.
template <typename Unit>
struct Runs
{
    QList<Unit> units;
    std::vector<uint32_t> ends;

    // The values "ab", "" and "cde" give ends 2, 2, 5: row 2 begins at 2 with length 3, and row 1
    // is empty.
    qsizetype begin(int row) const { return row == 0 ? 0 : ends[row - 1]; }
    qsizetype length(int row) const { return ends[row] - begin(row); }
    const Unit *data(int row) const { return units.constData() + begin(row); }

    // The source must not lie inside units, because the resize may move the buffer before the
    // copy. Room is checked first, so a refused value changes nothing.
    void append(const Unit *first, qsizetype count)
    {
        checkRoom(count);
        const qsizetype at = units.size();
        units.resize(at + count);
        std::copy_n(first, count, units.data() + at);
        ends.push_back(static_cast<uint32_t>(units.size()));
    }

    // Needs at least one row. The units are cut while the last end is still present; popping it
    // first would make begin refer to the row before and cut one value too many.
    void removeLast()
    {
        units.resize(begin(int(ends.size()) - 1));
        ends.pop_back();
    }

    // Everything behind the row moves, so the cost grows with the data that follows. With ends 2,
    // 2, 5, putting four units in row 0 gives a delta of 2 and ends 4, 4, 7.
    void replace(int row, const Unit *first, qsizetype count)
    {
        const qsizetype delta = count - length(row);
        if (delta > 0)
            checkRoom(delta);
        units.remove(begin(row), length(row));
        units.insert(begin(row), count, Unit());
        std::copy_n(first, count, units.data() + begin(row));
        // begin(row) depends only on the end before this row, so it stayed valid during the edits
        // above. The delta is signed, so a shorter value moves the ends back.
        for (std::size_t i = row; i < ends.size(); ++i)
            ends[i] = static_cast<uint32_t>(ends[i] + delta);
    }

    void checkRoom(qsizetype count) const
    {
        // Ends are 32-bit offsets into units; the sum is made in size_t so that it cannot wrap
        // before the comparison.
        if (std::size_t(units.size()) + static_cast<std::size_t>(count) > std::numeric_limits<uint32_t>::max())
            throw EOutOfMemory(QStringLiteral("Column values exceed 4 GB"));
    }

    qint64 bytes() const
    {
        return qint64(units.capacity() * sizeof(Unit) + ends.capacity() * sizeof(uint32_t));
    }
};

// One column's values in the compact form of its storage; only the member of that storage is used.
struct ColumnValues
{
    // Must be set before the first value arrives, because it decides which vector each later call
    // uses.
    ValueStorage storage = ValueStorage::Any;
    std::vector<int16_t> int16s;
    std::vector<int32_t> int32s;
    std::vector<int64_t> int64s;
    std::vector<double> doubles; // Double and Date
    std::vector<uint8_t> booleans;
    Runs<char16_t> texts;
    Runs<char> bytes;
    std::vector<Variant> anys;
    // A null row still has a placeholder in its value vector, which keeps the row numbers aligned.
    std::vector<bool> nulls;

    // textSize is the expected number of units per row; with 0 only the offsets of a text column
    // get room.
    void reserve(int rows, int textSize)
    {
        nulls.reserve(rows);
        switch (storage) {
        case ValueStorage::Int16: int16s.reserve(rows); break;
        case ValueStorage::Int32: int32s.reserve(rows); break;
        case ValueStorage::Int64: int64s.reserve(rows); break;
        case ValueStorage::Double:
        case ValueStorage::Date: doubles.reserve(rows); break;
        case ValueStorage::Boolean: booleans.reserve(rows); break;
        case ValueStorage::Text:
            texts.ends.reserve(rows);
            texts.units.reserve(std::size_t(rows) * std::size_t(textSize));
            break;
        case ValueStorage::Bytes: bytes.ends.reserve(rows); break;
        case ValueStorage::Any: anys.reserve(rows); break;
        }
    }

    // value is already converted for the storage.
    void append(const Variant &value)
    {
        const bool null = value.isNull();
        switch (storage) {
        case ValueStorage::Int16: int16s.push_back(null ? 0 : int16_t(value.toInt())); break;
        case ValueStorage::Int32: int32s.push_back(null ? 0 : value.toInt()); break;
        case ValueStorage::Int64: int64s.push_back(null ? 0 : value.toInt64()); break;
        case ValueStorage::Double: doubles.push_back(null ? 0.0 : value.toDouble()); break;
        case ValueStorage::Date: doubles.push_back(null ? 0.0 : value.toDate()); break;
        case ValueStorage::Boolean: booleans.push_back(null ? 0 : uint8_t(value.toBool())); break;
        // A null is stored as an empty run, so only the null flag tells it from an empty text.
        case ValueStorage::Text: {
            const QString text = null ? QString() : value.toString();
            texts.append(reinterpret_cast<const char16_t *>(text.utf16()), text.size());
            break;
        }
        case ValueStorage::Bytes: {
            const QByteArray data = null ? QByteArray() : value.toBytes();
            bytes.append(data.constData(), data.size());
            break;
        }
        case ValueStorage::Any: anys.push_back(value); break;
        }
        nulls.push_back(null);
    }

    // Takes back the last value appended.
    void removeLast()
    {
        switch (storage) {
        case ValueStorage::Int16: int16s.pop_back(); break;
        case ValueStorage::Int32: int32s.pop_back(); break;
        case ValueStorage::Int64: int64s.pop_back(); break;
        case ValueStorage::Double:
        case ValueStorage::Date: doubles.pop_back(); break;
        case ValueStorage::Boolean: booleans.pop_back(); break;
        case ValueStorage::Text: texts.removeLast(); break;
        case ValueStorage::Bytes: bytes.removeLast(); break;
        case ValueStorage::Any: anys.pop_back(); break;
        }
        nulls.pop_back();
    }

    // Expects a converted value, as append does, and an existing row. Text and bytes may shift the
    // rows behind; the other storages overwrite one slot.
    void set(int row, const Variant &value)
    {
        const bool null = value.isNull();
        switch (storage) {
        case ValueStorage::Int16: int16s[row] = null ? 0 : int16_t(value.toInt()); break;
        case ValueStorage::Int32: int32s[row] = null ? 0 : value.toInt(); break;
        case ValueStorage::Int64: int64s[row] = null ? 0 : value.toInt64(); break;
        case ValueStorage::Double: doubles[row] = null ? 0.0 : value.toDouble(); break;
        case ValueStorage::Date: doubles[row] = null ? 0.0 : value.toDate(); break;
        case ValueStorage::Boolean: booleans[row] = null ? 0 : uint8_t(value.toBool()); break;
        case ValueStorage::Text: {
            const QString text = null ? QString() : value.toString();
            texts.replace(row, reinterpret_cast<const char16_t *>(text.utf16()), text.size());
            break;
        }
        case ValueStorage::Bytes: {
            const QByteArray data = null ? QByteArray() : value.toBytes();
            bytes.replace(row, data.constData(), data.size());
            break;
        }
        case ValueStorage::Any: anys[row] = value; break;
        }
        nulls[row] = null;
    }

    Variant get(int row) const
    {
        // Checked first, since the placeholder would otherwise read as a real 0, false or empty
        // text.
        if (nulls[row])
            return Variant::null();
        switch (storage) {
        case ValueStorage::Int16: return Variant(int16s[row]);
        case ValueStorage::Int32: return Variant(int32s[row]);
        case ValueStorage::Int64: return Variant(int64s[row]);
        case ValueStorage::Double: return Variant(doubles[row]);
        // Dates share the doubles vector, so the date kind has to be restored here.
        case ValueStorage::Date: return Variant::fromDate(doubles[row]);
        case ValueStorage::Boolean: return Variant(booleans[row] != 0);
        case ValueStorage::Text:
            // The characters are copied, so the result does not depend on the buffer.
            return Variant(QString(reinterpret_cast<const QChar *>(texts.data(row)), texts.length(row)));
        case ValueStorage::Bytes: return Variant(QByteArray(bytes.data(row), bytes.length(row)));
        case ValueStorage::Any: return anys[row];
        }
        return Variant::null();
    }

    qint64 memoryUsage() const
    {
        // A vector of bool packs its flags, so its capacity counts bits.
        qint64 total = qint64(nulls.capacity() / 8);
        total += qint64(int16s.capacity() * sizeof(int16_t) + int32s.capacity() * sizeof(int32_t)
                        + int64s.capacity() * sizeof(int64_t) + doubles.capacity() * sizeof(double)
                        + booleans.capacity());
        total += texts.bytes() + bytes.bytes();
        total += qint64(anys.capacity() * sizeof(Variant));
        // A string's characters lie outside the Variant and are added here; other kinds count only
        // as the Variant itself.
        for (const Variant &value : anys)
            if (value.kind() == Variant::Kind::String)
                total += value.toString().size() * qint64(sizeof(QChar));
        return total;
    }
};

// Serves rows and columns alike; the message carries just the number.
[[noreturn]] void indexOutOfBounds(int index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

} // namespace

struct DataPacket::Storage : QSharedData
{
    QVector<ColumnDef> columns;
    std::vector<ColumnValues> values;
    // Counts complete rows only: appendRow raises it once every column has its value.
    int rows = 0;

    const ColumnValues &column(int row, int column) const
    {
        if (row < 0 || row >= rows)
            indexOutOfBounds(row);
        if (column < 0 || column >= int(values.size()))
            indexOutOfBounds(column);
        return values[column];
    }
};

DataPacket::DataPacket()
{
    // Empty packets share one storage until one of them changes.
    static const QSharedDataPointer<Storage> empty(new Storage);
    // The static keeps its own reference, so a packet that changes finds the storage shared and
    // detaches from it.
    m_storage = empty;
}

DataPacket::DataPacket(QVector<ColumnDef> columns) : m_storage(new Storage)
{
    m_storage->values.resize(columns.size());
    for (int i = 0; i < columns.size(); ++i)
        m_storage->values[i].storage = storageOf(columns[i].dataType);
    // Moved last, because the loop above still reads the column types.
    m_storage->columns = std::move(columns);
}

// Defaulted here because copying and releasing the shared pointer need Storage to be a complete
// type.
DataPacket::DataPacket(const DataPacket &other) = default;
DataPacket::DataPacket(DataPacket &&other) noexcept = default;
DataPacket &DataPacket::operator=(const DataPacket &other) = default;
DataPacket &DataPacket::operator=(DataPacket &&other) noexcept = default;
DataPacket::~DataPacket() = default;

const QVector<ColumnDef> &DataPacket::columns() const
{
    return m_storage->columns;
}

int DataPacket::columnCount() const
{
    return int(m_storage->columns.size());
}

// Returns the first match in column order, or -1 when no name matches.
int DataPacket::columnIndex(const QString &name) const
{
    const QVector<ColumnDef> &columns = m_storage->columns;
    for (int i = 0; i < columns.size(); ++i)
        if (sameName(columns[i].name, name))
            return i;
    return -1;
}

int DataPacket::rowCount() const
{
    return m_storage->rows;
}

void DataPacket::reserve(int rows)
{
    for (int i = 0; i < columnCount(); ++i) {
        const ColumnDef &def = m_storage->columns[i];
        // Only fixed-width text has a predictable size: 1000 rows of width 40 reserve 40000 units.
        m_storage->values[i].reserve(rows, def.dataType == ftFixedChar ? def.size : 0);
    }
}

void DataPacket::appendRow(const VariantList &values)
{
    if (values.size() != columnCount())
        throw EDatabaseError(QStringLiteral("A row of %1 values does not fit %2 columns")
                                 .arg(values.size())
                                 .arg(columnCount()));
    if (m_storage->rows == std::numeric_limits<int>::max())
        throw EOutOfMemory(QStringLiteral("Too many rows"));
    // A value that fails to convert takes back the row's values appended before it.
    Storage &storage = *m_storage;
    // Number of columns that already hold the new row. If column 2 fails to convert, it stands at
    // 2, and columns 1 and 0 are undone.
    int appended = 0;
    try {
        for (; appended < values.size(); ++appended) {
            ColumnValues &column = storage.values[appended];
            column.append(convertForStorage(column.storage, values[appended]));
        }
    } catch (...) {
        while (appended > 0)
            storage.values[--appended].removeLast();
        throw;
    }
    ++storage.rows;
}

Variant DataPacket::value(int row, int column) const
{
    return m_storage->column(row, column).get(row);
}

void DataPacket::setValue(int row, int column, const Variant &value)
{
    // Converting before storing leaves the cell as it was when the value does not convert. The
    // column call also checks both indexes, which the next line relies on.
    const Variant converted = convertForStorage(m_storage->column(row, column).storage, value);
    m_storage->values[column].set(row, converted);
}

bool DataPacket::isNull(int row, int column) const
{
    return m_storage->column(row, column).nulls[row];
}

// Gives a view into the column's buffer without copying, so it must not be used after the packet
// changes or goes away. A null cell gives an empty view; isNull tells the two apart.
QStringView DataPacket::textView(int row, int column) const
{
    const ColumnValues &values = m_storage->column(row, column);
    if (values.storage != ValueStorage::Text)
        throw EDatabaseError(QStringLiteral("Column '%1' does not hold text").arg(m_storage->columns[column].name));
    return QStringView(values.texts.data(row), values.texts.length(row));
}

// Adds up reserved capacity, not just what is filled. Packets that share a storage each report it
// in full, and the column definitions are left out.
qint64 DataPacket::memoryUsage() const
{
    qint64 total = 0;
    for (const ColumnValues &values : m_storage->values)
        total += values.memoryUsage();
    return total;
}
