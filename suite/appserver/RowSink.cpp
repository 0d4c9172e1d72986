/*
 * Converts column values from the engine's form and gathers them into a DataPacket. PacketRows
 * fills one reused row by position: each value call moves m_column on by one, and endRow() appends
 * the row and returns to the first column, so a row needs exactly one call per column.
 */
#include "RowSink.h"

QString textValue(QByteArrayView utf8, const ColumnDef &column)
{
    const QString text = QString::fromUtf8(utf8);
    return column.dataType == ftFixedChar ? text.leftJustified(column.size, u' ') : text;
}

void decodeHex(QByteArrayView digits, char *out)
{
    // Setting bit 0x20 folds upper case into lower, so "4F" and "4f" both give 4 * 16 + 15 = 79.
    const auto nibble = [](char digit) { return digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10; };
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2)
        *out++ = char(nibble(digits[i]) << 4 | nibble(digits[i + 1]));
}

void PacketRows::start(const QVector<ColumnDef> &columns)
{
    m_packet = DataPacket(columns);
    m_row.resize(columns.size());
}

void PacketRows::value(const Variant &value)
{
    m_row[m_column++] = value;
}

void PacketRows::text(QByteArrayView utf8)
{
    const qsizetype column = m_column++;
    m_row[column] = textValue(utf8, m_packet.columns()[column]);
}

void PacketRows::bytes(QByteArrayView bytes)
{
    m_row[m_column++] = QByteArray::fromRawData(bytes.data(), bytes.size());
}

void PacketRows::hexBytes(QByteArrayView digits)
{
    QByteArray bytes(digits.size() / 2, Qt::Uninitialized);
    decodeHex(digits, bytes.data());
    m_row[m_column++] = bytes;
}

void PacketRows::endRow()
{
    m_column = 0;
    m_packet.appendRow(m_row);
}
