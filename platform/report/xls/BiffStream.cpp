/*
 * Builds records in one growing byte buffer, low byte first whatever the machine's byte order.
 * beginRecord notes where the record starts, the write methods append its body, and endRecord
 * fills in the length; records cannot be nested.
 */
#include "BiffStream_p.h"

#include <cassert>
#include <cstring>

void BiffStream::beginRecord(uint16_t type)
{
    assert(m_recordStart < 0);
    m_recordStart = m_data.size();
    writeU16(type);
    // Placeholder for the length; with the type it makes the 4 header bytes that recordSize()
    // leaves out.
    writeU16(0);
}

void BiffStream::endRecord()
{
    assert(m_recordStart >= 0);
    const int size = recordSize();
    assert(size <= maxRecordData);
    // A body of 0x0123 bytes is stored as 23 01. The limit of 8224 keeps the length within these
    // two bytes.
    m_data[m_recordStart + 2] = char(size & 0xFF);
    m_data[m_recordStart + 3] = char(size >> 8);
    m_recordStart = -1;
}

void BiffStream::writeU16(uint16_t value)
{
    const char bytes[2] = {char(value & 0xFF), char(value >> 8)};
    m_data.append(bytes, 2);
}

void BiffStream::writeU32(uint32_t value)
{
    const char bytes[4] = {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF),
                           char(value >> 24)};
    m_data.append(bytes, 4);
}

void BiffStream::writeDouble(double value)
{
    uint64_t bits;
    // Copying the bytes reads the bit pattern without breaking the aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    writeU32(uint32_t(bits));
    writeU32(uint32_t(bits >> 32));
}

// from and count are in UTF-16 units and must lie within the text, as nothing here checks them.
void BiffStream::writeCharacters(const QString &text, int from, int count, bool compressed)
{
    const QChar *chars = text.constData() + from;
    for (int i = 0; i < count; ++i) {
        const char16_t code = chars[i].unicode();
        if (compressed)
            writeU8(uint8_t(code));
        else
            writeU16(code);
    }
}

void BiffStream::writeString16(const QString &text)
{
    const bool compressed = fitsInOneByte(text);
    // The length counts UTF-16 units, not bytes, and the next byte tells their width. "Año"
    // becomes 03 00 00 41 F1 6F.
    writeU16(uint16_t(text.size()));
    writeU8(compressed ? 0 : 1);
    writeCharacters(text, 0, int(text.size()), compressed);
}

void BiffStream::writeString8(const QString &text)
{
    const bool compressed = fitsInOneByte(text);
    writeU8(uint8_t(text.size()));
    writeU8(compressed ? 0 : 1);
    writeCharacters(text, 0, int(text.size()), compressed);
}

// Overwrites four bytes already written, for values known only later; position comes from an
// earlier position().
void BiffStream::patchU32(qsizetype position, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        m_data[position + i] = char((value >> (8 * i)) & 0xFF);
}

bool BiffStream::fitsInOneByte(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}
