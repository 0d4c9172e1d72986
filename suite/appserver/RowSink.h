#pragma once

#include "platform/data/DataPacket.h"
#include "platform/rtl/Variant.h"

#include <QByteArrayView>
#include <QVector>

// Takes a statement's rows as the engine yields them: the columns once, then each row's values
// in column order, then endRow(). A text's UTF-8 and hex digits are read during the call only;
// bytes are lent until endRow().
class RowSink
{
public:
    virtual ~RowSink() = default;

    virtual void start(const QVector<ColumnDef> &columns) = 0;
    // Any value already of its column's kind, null included.
    virtual void value(const Variant &value) = 0;
    // A text column's value as the engine holds it; a fixed-width column's is padded to its width.
    virtual void text(QByteArrayView utf8) = 0;
    virtual void bytes(QByteArrayView bytes) = 0;
    // A bytes value written as two hex digits a byte.
    virtual void hexBytes(QByteArrayView digits) = 0;
    virtual void endRow() = 0;
};

// The text of a text column's value: invalid UTF-8 becomes U+FFFD, a fixed-width column's value is
// padded with blanks to its width.
QString textValue(QByteArrayView utf8, const ColumnDef &column);
// Writes the digits.size() / 2 bytes that hex digits stand for to out.
void decodeHex(QByteArrayView digits, char *out);

// Gathers the rows into a packet.
class PacketRows final : public RowSink
{
public:
    void start(const QVector<ColumnDef> &columns) override;
    void value(const Variant &value) override;
    void text(QByteArrayView utf8) override;
    void bytes(QByteArrayView bytes) override;
    void hexBytes(QByteArrayView digits) override;
    void endRow() override;

    DataPacket take() { return std::move(m_packet); }

private:
    DataPacket m_packet;
    VariantList m_row;
    qsizetype m_column = 0;
};
