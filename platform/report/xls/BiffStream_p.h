#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Little-endian BIFF records appended to one buffer. A record is opened, filled and closed; its
// length field is written on close.
class BiffStream
{
public:
    // Largest record body; longer data goes on in CONTINUE records.
    static constexpr int maxRecordData = 8224;

    void beginRecord(uint16_t type);
    void endRecord();
    // Bytes written into the open record so far.
    int recordSize() const { return int(m_data.size() - m_recordStart - 4); }

    void writeU8(uint8_t value) { m_data.append(char(value)); }
    void writeU16(uint16_t value);
    void writeU32(uint32_t value);
    void writeDouble(double value);
    void writeBytes(const char *data, qsizetype size) { m_data.append(data, size); }
    // Characters only, one byte each when every one fits (then compressed is true), else UTF-16.
    void writeCharacters(const QString &text, int from, int count, bool compressed);
    // A string with a 16-bit length (XLUnicodeString) or an 8-bit one (ShortXLUnicodeString).
    void writeString16(const QString &text);
    void writeString8(const QString &text);

    qsizetype position() const { return m_data.size(); }
    void patchU32(qsizetype position, uint32_t value);
    void reserve(qsizetype size) { m_data.reserve(size); }
    const QByteArray &data() const { return m_data; }

    static bool fitsInOneByte(const QString &text);

private:
    QByteArray m_data;
    qsizetype m_recordStart = -1;
};
