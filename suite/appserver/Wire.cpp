/*
 * Turns calls, record requests and their replies into CBOR messages and back. Encoder appends
 * items to one growing buffer and Decoder pulls them out one head at a time; the public encode and
 * decode functions are built on these two. A message is a map, so its reader picks entries by key
 * and steps over unknown ones, but a packet's columns must come before its rows.
 * RecordsReplyWriter builds a records reply before the number of rows is known: start(), then the
 * cells and endRow() for each row, then take(). Input that breaks the format raises
 * EMalformedMessage.
 */
#include "Wire.h"

#include <QStringEncoder>

#include <cbor.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace Wire {
namespace {

// Kinds CBOR cannot tell apart on its own travel under tags of this transport.
enum Tag : quint64 {
    SmallintTag = 0x5A00,
    Int64Tag = 0x5A01,
    CurrencyTag = 0x5A02,
    DateTag = 0x5A03,
    BoundedArrayTag = 0x5A04,
};

// Variant arrays nest; a message nesting deeper than this is refused rather than recursed into.
constexpr int maxDepth = 32;

// The UTF-8 length of text as a stateless QStringEncoder writes it: a surrogate without its
// pair becomes U+FFFD, three bytes.
qsizetype utf8Length(QStringView text)
{
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            length += 1;
        } else if (unit < 0x800) {
            length += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            // A surrogate pair is one character of four bytes, so its second half is stepped over
            // here; counted again, it would add three bytes that are never written.
            length += 4;
            ++i;
        } else {
            // Holds both for the other characters up to U+FFFF, such as the euro sign, and for a
            // lone surrogate, whose replacement is as long.
            length += 3;
        }
    }
    return length;
}

// The UTF-16 length of valid UTF-8: a unit for each character, two for one past U+FFFF.
qsizetype utf16Length(QByteArrayView utf8)
{
    qsizetype length = 0;
    for (const char byte : utf8) {
        const auto unit = static_cast<unsigned char>(byte);
        // Continuation bytes, 10xxxxxx, count nothing and any other byte starts a character. The
        // euro sign, E2 82 AC, gives 1; F0 9F 98 80 gives 1 and, by the next line, 1 more for its
        // surrogate pair.
        length += (unit & 0xC0) != 0x80;
        length += unit >= 0xF0;
    }
    return length;
}

// Writes CBOR items with libcbor's encoders into one growing buffer. Lengths are always definite.
class Encoder
{
public:
    // Cuts the spare room off and hands the buffer over. m_size keeps its value, so the encoder is
    // not to be written to afterwards.
    QByteArray take()
    {
        m_bytes.truncate(m_size);
        return std::move(m_bytes);
    }
    qsizetype size() const { return m_size; }
    char *data() { return m_bytes.data(); }
    // Room of this many bytes, left for the caller to write.
    void skip(qsizetype bytes)
    {
        reserve(bytes);
        m_size += bytes;
    }

    void startMap(quint64 entries) { put(cbor_encode_map_start, size_t(entries)); }
    void startArray(quint64 entries) { put(cbor_encode_array_start, size_t(entries)); }

    void writeKey(QLatin1StringView key)
    {
        put(cbor_encode_string_start, size_t(key.size()));
        writeRaw(key.data(), key.size());
    }
    void writeText(QStringView text)
    {
        // The length stands before the text, so utf8Length() has to agree to the byte with what
        // the encoder writes below; a difference would make the reader take text for items, or
        // items for text.
        put(cbor_encode_string_start, size_t(utf8Length(text)));
        // Three bytes for each UTF-16 unit is the most UTF-8 needs, as a surrogate pair takes four
        // for its two units.
        reserve(3 * text.size());
        // Stateless, so that a high surrogate at the very end is written as a replacement now and
        // not held back for a following call that never comes.
        QStringEncoder toUtf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
        m_size = toUtf8.appendToBuffer(m_bytes.data() + m_size, text) - m_bytes.constData();
    }
    // Valid UTF-8 as it stands, then blanks.
    void writeUtf8(QByteArrayView utf8, qsizetype blanks)
    {
        // The head announces text and blanks as one string, so both have to follow it with nothing
        // between them.
        put(cbor_encode_string_start, size_t(utf8.size() + blanks));
        writeRaw(utf8.data(), utf8.size());
        reserve(blanks);
        std::memset(m_bytes.data() + m_size, ' ', size_t(blanks));
        m_size += blanks;
    }
    void writeHexBytes(QByteArrayView digits)
    {
        // Two digits make one byte: C0FFEE is announced as 3 bytes, and decodeHex() writes them
        // straight into the reserved room.
        const qsizetype size = digits.size() / 2;
        put(cbor_encode_bytestring_start, size_t(size));
        reserve(size);
        decodeHex(digits, m_bytes.data() + m_size);
        m_size += size;
    }
    void writeBytes(QByteArrayView bytes)
    {
        put(cbor_encode_bytestring_start, size_t(bytes.size()));
        writeRaw(bytes.data(), bytes.size());
    }
    void writeInteger(qint64 value)
    {
        // CBOR stores a negative number as -1 - n: -500 travels as 499. Adding 1 before changing
        // the sign keeps the smallest qint64 from overflowing, since it becomes 2^63 - 1.
        if (value >= 0)
            put(cbor_encode_uint, uint64_t(value));
        else
            put(cbor_encode_negint, uint64_t(-(value + 1)));
    }
    void writeBool(bool value) { put(cbor_encode_bool, value); }
    void writeTag(Tag tag) { put(cbor_encode_tag, uint64_t(tag)); }

    void writeVariant(const Variant &value)
    {
        switch (value.kind()) {
        case Variant::Kind::Empty:
            // Empty and Null stay apart on the wire as CBOR's undefined and null, and
            // readVariant() turns them back the same way.
            put(cbor_encode_undef);
            return;
        case Variant::Kind::Null:
            put(cbor_encode_null);
            return;
        case Variant::Kind::Smallint:
            // The tag goes right before the number it qualifies; without it the reader would give
            // back an Integer.
            writeTag(SmallintTag);
            writeInteger(value.toInt());
            return;
        case Variant::Kind::Integer:
            writeInteger(value.toInt());
            return;
        case Variant::Kind::Int64:
            writeTag(Int64Tag);
            writeInteger(value.toInt64());
            return;
        case Variant::Kind::Double:
            put(cbor_encode_double, value.toDouble());
            return;
        case Variant::Kind::Currency:
            writeTag(CurrencyTag);
            // Currency travels as a whole number of ten-thousandths: 12.34 becomes 123400.
            // Rounding matters, because the product of a binary fraction can fall just below the
            // whole number and a plain cast would lose a unit.
            writeInteger(std::llround(value.toDouble() * 10000.0));
            return;
        case Variant::Kind::Date:
            writeTag(DateTag);
            put(cbor_encode_double, value.toDate());
            return;
        case Variant::Kind::String:
            writeText(value.toString());
            return;
        case Variant::Kind::Boolean:
            writeBool(value.toBool());
            return;
        case Variant::Kind::Bytes:
            writeBytes(value.toBytes());
            return;
        case Variant::Kind::Array:
            // An array that starts at 0 goes as a plain CBOR array. Any other goes tagged, as a
            // pair of its low bound and its elements: bounds 1 to 3 give the tag, a head for 2
            // items, the number 1 and an array of 3. The writeVariants() call below supplies the
            // second item of the pair.
            if (value.lowBound() != 0) {
                writeTag(BoundedArrayTag);
                startArray(2);
                writeInteger(value.lowBound());
            }
            writeVariants(value.elements());
            return;
        }
    }

    void writeVariants(const VariantList &values)
    {
        startArray(quint64(values.size()));
        for (const Variant &value : values)
            writeVariant(value);
    }

private:
    // Room for the longest item head CBOR has, then libcbor's encoder writes it there.
    template<typename Encode, typename... Args>
    void put(Encode encode, Args... args)
    {
        // A head is one byte and at most eight more for its number. libcbor's encoders write
        // nothing and return 0 when the room is too small, so without this an item would silently
        // go missing.
        reserve(9);
        m_size += qsizetype(encode(args..., reinterpret_cast<unsigned char *>(m_bytes.data()) + m_size,
                                   size_t(m_bytes.size() - m_size)));
    }

    void writeRaw(const char *data, qsizetype size)
    {
        reserve(size);
        std::memcpy(m_bytes.data() + m_size, data, size_t(size));
        m_size += size;
    }

    // Grows by reallocation, which for a large buffer moves pages rather than bytes.
    void reserve(qsizetype more)
    {
        // Doubling keeps the number of reallocations low over many small writes; the other bound
        // serves a single large one. The first head in an empty buffer asks for 9 bytes and gets
        // 265. Growth may move the buffer, so a pointer into it has to be taken after reserve().
        if (m_bytes.size() - m_size < more)
            m_bytes.resize(qMax(2 * m_bytes.size(), m_size + more + 256));
    }

    QByteArray m_bytes;
    qsizetype m_size = 0;
};

// One CBOR item as libcbor's streaming decoder reports it: a head, with a string's bytes.
struct Item
{
    enum class Kind { Unsigned, Negative, Bytes, Text, Array, Map, Tag, Real, Bool, Null, Undefined, Unsupported };
    Kind kind = Kind::Unsupported;
    quint64 number = 0; // an integer's magnitude (a negative one is -1 - number), a count, a tag
    double real = 0;
    bool flag = false;
    const char *data = nullptr;
    size_t length = 0;
};

// Replaces the whole item, so that nothing of the item read before it stays in the other fields.
// For a negative integer the value is the n of -1 - n, as CBOR stores it.
template<Item::Kind kind, typename T>
void onNumber(void *item, T value)
{
    *static_cast<Item *>(item) = {kind, quint64(value)};
}

// The item points into the bytes being decoded and copies nothing, so it is good only while they
// live; readText() and readBytes() make the copies.
template<Item::Kind kind>
void onString(void *item, cbor_data data, size_t length)
{
    Item &target = *static_cast<Item *>(item);
    target = {kind};
    target.data = reinterpret_cast<const char *>(data);
    target.length = length;
}

template<Item::Kind kind>
void onSimple(void *item)
{
    *static_cast<Item *>(item) = {kind};
}

template<typename T>
void onReal(void *item, T value)
{
    Item &target = *static_cast<Item *>(item);
    target = {Item::Kind::Real};
    target.real = double(value);
}

void onBool(void *item, bool value)
{
    Item &target = *static_cast<Item *>(item);
    target = {Item::Kind::Bool};
    target.flag = value;
}

// Indefinite lengths, which this transport never writes, come back as Unsupported.
cbor_callbacks itemCallbacks()
{
    cbor_callbacks callbacks = cbor_empty_callbacks;
    // libcbor reports each width of integer through its own callback; here they all end in the
    // same two kinds, and the width is forgotten.
    callbacks.uint8 = onNumber<Item::Kind::Unsigned, uint8_t>;
    callbacks.uint16 = onNumber<Item::Kind::Unsigned, uint16_t>;
    callbacks.uint32 = onNumber<Item::Kind::Unsigned, uint32_t>;
    callbacks.uint64 = onNumber<Item::Kind::Unsigned, uint64_t>;
    callbacks.negint8 = onNumber<Item::Kind::Negative, uint8_t>;
    callbacks.negint16 = onNumber<Item::Kind::Negative, uint16_t>;
    callbacks.negint32 = onNumber<Item::Kind::Negative, uint32_t>;
    callbacks.negint64 = onNumber<Item::Kind::Negative, uint64_t>;
    callbacks.byte_string = onString<Item::Kind::Bytes>;
    callbacks.string = onString<Item::Kind::Text>;
    callbacks.byte_string_start = onSimple<Item::Kind::Unsupported>;
    callbacks.string_start = onSimple<Item::Kind::Unsupported>;
    callbacks.array_start = onNumber<Item::Kind::Array, size_t>;
    callbacks.indef_array_start = onSimple<Item::Kind::Unsupported>;
    callbacks.map_start = onNumber<Item::Kind::Map, size_t>;
    callbacks.indef_map_start = onSimple<Item::Kind::Unsupported>;
    callbacks.tag = onNumber<Item::Kind::Tag, uint64_t>;
    callbacks.float2 = onReal<float>;
    callbacks.float4 = onReal<float>;
    callbacks.float8 = onReal<double>;
    callbacks.undefined = onSimple<Item::Kind::Undefined>;
    callbacks.null = onSimple<Item::Kind::Null>;
    callbacks.boolean = onBool;
    callbacks.indef_break = onSimple<Item::Kind::Unsupported>;
    return callbacks;
}

// Reads CBOR items in order from a buffer, one head at a time, with libcbor's streaming decoder.
class Decoder
{
public:
    // Keeps a view of the bytes, which must outlive the decoder.
    explicit Decoder(QByteArrayView bytes) : m_bytes(bytes) {}

    [[noreturn]] static void malformed()
    {
        throw EMalformedMessage(QStringLiteral("Mensaje mal formado"));
    }

    // Visits each entry of a map by its key's UTF-8 bytes, with the next item being the entry's
    // value.
    template<typename Visit>
    void readMap(Visit visit)
    {
        // The count comes from the message and no memory is set aside for it: a count larger than
        // what follows ends in malformed() when the bytes run out. The visitor has to consume
        // exactly one value, or the next key would be read from the wrong place.
        const quint64 entries = take(Item::Kind::Map).number;
        for (quint64 i = 0; i < entries; ++i) {
            const Item key = take(Item::Kind::Text);
            visit(QByteArrayView(key.data, qsizetype(key.length)));
        }
    }

    // Visits each element of an array.
    template<typename Visit>
    void readArray(Visit visit)
    {
        // As with a map, each visit must consume exactly one element.
        const quint64 elements = take(Item::Kind::Array).number;
        for (quint64 i = 0; i < elements; ++i)
            visit();
    }

    // Steps over one item with all that is nested in it, which leaves the next key of a map as the
    // next item. The depth limit bounds the recursion here as it does in readVariant().
    void skip(int depth = 0)
    {
        if (depth > maxDepth)
            malformed();
        const Item item = take();
        const quint64 nested = item.kind == Item::Kind::Array ? item.number
                               : item.kind == Item::Kind::Map ? 2 * item.number
                               : item.kind == Item::Kind::Tag ? 1
                                                              : 0;
        for (quint64 i = 0; i < nested; ++i)
            skip(depth + 1);
    }

    // Called once a message has been read; bytes left over after it make it malformed.
    void finish()
    {
        if (m_offset != m_bytes.size())
            malformed();
    }

    QString readText()
    {
        const Item item = take(Item::Kind::Text);
        return QString::fromUtf8(item.data, qsizetype(item.length));
    }

    QByteArray readBytes()
    {
        const Item item = take(Item::Kind::Bytes);
        return QByteArray(item.data, qsizetype(item.length));
    }

    // Only what fits in 64 signed bits is ours.
    qint64 readInteger()
    {
        const Item item = take();
        constexpr quint64 largest = quint64(std::numeric_limits<qint64>::max());
        // Both signs share one limit on the stored number. The largest negative one, 2^63 - 1,
        // gives -(2^63 - 1) - 1, the smallest qint64, without passing through a value that does
        // not fit.
        if (item.kind == Item::Kind::Unsigned && item.number <= largest)
            return qint64(item.number);
        if (item.kind == Item::Kind::Negative && item.number <= largest)
            return -qint64(item.number) - 1;
        malformed();
    }

    double readDouble()
    {
        // A real number may also arrive as an integer: 3 is read as 3.0. Peeking leaves the item
        // in place for whichever read follows.
        const Item &item = peek();
        if (item.kind == Item::Kind::Unsigned || item.kind == Item::Kind::Negative)
            return double(readInteger());
        return take(Item::Kind::Real).real;
    }

    bool readBool() { return take(Item::Kind::Bool).flag; }

    Variant readVariant(int depth = 0)
    {
        if (depth > maxDepth)
            malformed();
        switch (peek().kind) {
        case Item::Kind::Unsigned:
        case Item::Kind::Negative: {
            const qint64 number = readInteger();
            // An untagged integer takes the narrowest of two kinds: 5 becomes a 32-bit value and
            // 3000000000 a 64-bit one. That is why a 64-bit 5 has to be sent under Int64Tag to
            // come back as it was.
            if (number >= INT32_MIN && number <= INT32_MAX)
                return static_cast<int32_t>(number);
            return static_cast<int64_t>(number);
        }
        case Item::Kind::Real:
            return readDouble();
        case Item::Kind::Text:
            return readText();
        case Item::Kind::Bytes:
            return readBytes();
        case Item::Kind::Array:
            // Only arrays add a level. A tag passes the depth on unchanged, and the tagged kinds
            // cannot hold another tag except inside an array.
            return Variant(readVariants(depth + 1));
        case Item::Kind::Tag:
            return readTagged(depth);
        case Item::Kind::Bool:
            return readBool();
        case Item::Kind::Null:
            // The item was only peeked at; unless it is taken, the next read would find the null
            // again.
            take();
            return Variant::null();
        case Item::Kind::Undefined:
            take();
            return {};
        case Item::Kind::Map:
        case Item::Kind::Unsupported:
            break;
        }
        malformed();
    }

    VariantList readVariants(int depth = 0)
    {
        VariantList values;
        readArray([&] { values.append(readVariant(depth)); });
        return values;
    }

private:
    // Decodes the next head once and keeps it until take(), so a caller can look at the kind
    // before choosing how to read. An item cut short by the end of the bytes does not finish
    // decoding and is malformed, as is an indefinite length.
    const Item &peek()
    {
        if (m_peekedSize == 0) {
            static const cbor_callbacks callbacks = itemCallbacks();
            const cbor_decoder_result result =
                cbor_stream_decode(reinterpret_cast<cbor_data>(m_bytes.data()) + m_offset,
                                   size_t(m_bytes.size() - m_offset), &callbacks, &m_item);
            if (result.status != CBOR_DECODER_FINISHED || result.read == 0 || m_item.kind == Item::Kind::Unsupported)
                malformed();
            m_peekedSize = qsizetype(result.read);
        }
        return m_item;
    }

    // Moves past the peeked item and returns a copy, because the next peek() overwrites m_item.
    Item take()
    {
        peek();
        m_offset += m_peekedSize;
        m_peekedSize = 0;
        return m_item;
    }

    Item take(Item::Kind kind)
    {
        const Item item = take();
        if (item.kind != kind)
            malformed();
        return item;
    }

    Variant readTagged(int depth)
    {
        switch (take(Item::Kind::Tag).number) {
        case SmallintTag: {
            const qint64 number = readInteger();
            // Checked before the cast, which would otherwise fold an oversized number into another
            // valid one: 65537 would become 1.
            if (number < INT16_MIN || number > INT16_MAX)
                malformed();
            return static_cast<int16_t>(number);
        }
        case Int64Tag:
            return static_cast<int64_t>(readInteger());
        case CurrencyTag:
            // Undoes the scaling of writeVariant(): 123400 becomes 12.34.
            return Variant::fromCurrency(double(readInteger()) / 10000.0);
        case DateTag:
            return Variant::fromDate(readDouble());
        case BoundedArrayTag:
            return readBoundedArray(depth);
        default:
            malformed();
        }
    }

    Variant readBoundedArray(int depth)
    {
        if (take(Item::Kind::Array).number != 2)
            malformed();
        const qint64 low = readInteger();
        // Half of the int range leaves room for the high bound, low + count - 1, to be computed in
        // int for up to about a billion elements.
        if (low < INT32_MIN / 2 || low > INT32_MAX / 2)
            malformed();
        VariantList elements = readVariants(depth + 1);
        // A low bound of 1 with three elements makes an array from 1 to 3, and element 0 of the
        // list lands at index 1.
        Variant array = Variant::array(int(low), int(low) + int(elements.size()) - 1);
        for (qsizetype i = 0; i < elements.size(); ++i)
            array[int(low) + int(i)] = std::move(elements[i]);
        return array;
    }

    QByteArrayView m_bytes;
    qsizetype m_offset = 0;
    Item m_item;
    qsizetype m_peekedSize = 0; // the head of m_item not yet taken; 0 when none is peeked
};

TFieldType readFieldType(Decoder &decoder)
{
    const qint64 type = decoder.readInteger();
    // The number is checked while it is still a qint64, so that no value outside ftUnknown to
    // ftSingle is ever cast to the enumeration.
    if (type < ftUnknown || type > ftSingle)
        Decoder::malformed();
    return static_cast<TFieldType>(type);
}

// Writes each parameter as an array of name, type and value. readParams() tells them apart by
// position alone, so the two must change together.
void writeParams(Encoder &encoder, const TParams &params)
{
    encoder.startArray(quint64(params.Count()));
    for (int i = 0; i < params.Count(); ++i) {
        const TParam &param = params[i];
        encoder.startArray(3);
        encoder.writeText(param.Name());
        encoder.writeInteger(int(param.DataType()));
        encoder.writeVariant(param.Value());
    }
}

TParams readParams(Decoder &decoder)
{
    TParams params;
    decoder.readArray([&] {
        QString name;
        TFieldType type = ftUnknown;
        Variant value;
        int part = 0;
        decoder.readArray([&] {
            switch (part++) {
            case 0:
                name = decoder.readText();
                break;
            case 1:
                type = readFieldType(decoder);
                break;
            case 2:
                value = decoder.readVariant();
                break;
            default:
                Decoder::malformed();
            }
        });
        // A fourth part is refused inside the visitor; this catches an array that ended early and
        // would leave a type or value at its default.
        if (part != 3)
            Decoder::malformed();
        // The direction of a parameter does not travel, so each one is rebuilt as an input.
        params.CreateParam(type, name, ptInput).SetValue(value);
    });
    return params;
}

// Reads the name, type, size and required flag in the order RecordsReplyWriter::start() writes
// them.
ColumnDef readColumn(Decoder &decoder)
{
    ColumnDef column;
    int part = 0;
    decoder.readArray([&] {
        switch (part++) {
        case 0:
            column.name = decoder.readText();
            break;
        case 1:
            column.dataType = readFieldType(decoder);
            break;
        case 2: {
            const qint64 size = decoder.readInteger();
            // A size above INT32_MAX would change its value in the cast to int.
            if (size < 0 || size > INT32_MAX)
                Decoder::malformed();
            column.size = int(size);
            break;
        }
        case 3:
            column.required = decoder.readBool();
            break;
        default:
            Decoder::malformed();
        }
    });
    if (part != 4)
        Decoder::malformed();
    return column;
}

DataPacket readPacket(Decoder &decoder)
{
    QVector<ColumnDef> columns;
    bool haveColumns = false;
    DataPacket packet;
    decoder.readMap([&](QByteArrayView key) {
        if (key == "columns") {
            decoder.readArray([&] { columns.append(readColumn(decoder)); });
            packet = DataPacket(columns);
            haveColumns = true;
        } else if (key == "rows") {
            // The columns give the width of every row and the packet its structure, so rows that
            // come first cannot be read.
            if (!haveColumns)
                Decoder::malformed();
            // One list serves all the rows. No value of an earlier row can show through, because a
            // row is appended only after each of its cells has been overwritten.
            VariantList values(columns.size());
            decoder.readArray([&] {
                qsizetype cell = 0;
                decoder.readArray([&] {
                    // Tested before the write, so that a row with too many cells does not run past
                    // the list.
                    if (cell == values.size())
                        Decoder::malformed();
                    values[cell++] = decoder.readVariant();
                });
                if (cell != values.size())
                    Decoder::malformed();
                packet.appendRow(values);
            });
        } else {
            decoder.skip();
        }
    });
    return packet;
}

// One message filling all of the bytes; values the runtime refuses (a text in a number column,
// say) make the message malformed too.
template<typename Message, typename Read>
Message decodeWhole(QByteArrayView bytes, Read read)
{
    Decoder decoder(bytes);
    Message message;
    try {
        read(decoder, message);
    } catch (const EMalformedMessage &) {
        // Passes through unchanged. Any other Exception raised while values are stored becomes the
        // same type below, which leaves the callers a single one to handle.
        throw;
    } catch (const Exception &) {
        Decoder::malformed();
    }
    decoder.finish();
    return message;
}

} // namespace

QByteArray encodeCall(const QString &method, const VariantList &args)
{
    Encoder encoder;
    // The count must equal the number of key and value pairs written below, here and in the other
    // encode functions; the reader relies on it to know where the map ends.
    encoder.startMap(3);
    encoder.writeKey(QLatin1StringView("op"));
    encoder.writeText(QStringLiteral("call"));
    encoder.writeKey(QLatin1StringView("method"));
    encoder.writeText(method);
    encoder.writeKey(QLatin1StringView("args"));
    encoder.writeVariants(args);
    return encoder.take();
}

QByteArray encodeRecords(const QString &provider, const QString &commandText, const TParams &params)
{
    Encoder encoder;
    encoder.startMap(4);
    encoder.writeKey(QLatin1StringView("op"));
    encoder.writeText(QStringLiteral("records"));
    encoder.writeKey(QLatin1StringView("provider"));
    encoder.writeText(provider);
    encoder.writeKey(QLatin1StringView("text"));
    encoder.writeText(commandText);
    encoder.writeKey(QLatin1StringView("params"));
    writeParams(encoder, params);
    return encoder.take();
}

// The arguments go back along with the result, so that TcpChannel::call() can hand the caller the
// values the method left in them.
QByteArray encodeCallReply(const Variant &result, const VariantList &args)
{
    Encoder encoder;
    encoder.startMap(3);
    encoder.writeKey(QLatin1StringView("ok"));
    encoder.writeBool(true);
    encoder.writeKey(QLatin1StringView("result"));
    encoder.writeVariant(result);
    encoder.writeKey(QLatin1StringView("args"));
    encoder.writeVariants(args);
    return encoder.take();
}

// Feeds a finished packet through RecordsReplyWriter, so that both ways of answering give the same
// layout.
QByteArray encodeRecordsReply(const DataPacket &packet)
{
    RecordsReplyWriter writer;
    writer.start(packet.columns());
    for (int row = 0; row < packet.rowCount(); ++row) {
        for (int column = 0; column < packet.columnCount(); ++column)
            writer.value(packet.value(row, column));
        writer.endRow();
    }
    const Message reply = writer.take();
    // The message begins a few bytes into the writer's buffer; this drops the unused ones before
    // it.
    return reply.buffer.sliced(reply.start);
}

// Sends the class name next to the text, for Reply::error() to choose the exception type on the
// other side.
QByteArray encodeError(const Exception &error)
{
    Encoder encoder;
    encoder.startMap(3);
    encoder.writeKey(QLatin1StringView("ok"));
    encoder.writeBool(false);
    encoder.writeKey(QLatin1StringView("class"));
    encoder.writeText(error.className());
    encoder.writeKey(QLatin1StringView("message"));
    encoder.writeText(error.message());
    return encoder.take();
}

// A key that is absent leaves its field as Request initializes it, and neither the operation's
// name nor the presence of its parts is checked here.
Request decodeRequest(QByteArrayView bytes)
{
    return decodeWhole<Request>(bytes, [](Decoder &decoder, Request &request) {
        decoder.readMap([&](QByteArrayView key) {
            if (key == "op")
                request.op = decoder.readText();
            else if (key == "method")
                request.method = decoder.readText();
            else if (key == "args")
                request.args = decoder.readVariants();
            else if (key == "provider")
                request.provider = decoder.readText();
            else if (key == "text")
                request.text = decoder.readText();
            else if (key == "params")
                request.params = readParams(decoder);
            else
                decoder.skip();
        });
    });
}

Reply decodeReply(QByteArrayView bytes)
{
    return decodeWhole<Reply>(bytes, [](Decoder &decoder, Reply &reply) {
        decoder.readMap([&](QByteArrayView key) {
            if (key == "ok")
                reply.ok = decoder.readBool();
            else if (key == "result")
                reply.result = decoder.readVariant();
            else if (key == "args")
                reply.args = decoder.readVariants();
            else if (key == "packet")
                reply.packet = readPacket(decoder);
            else if (key == "class")
                reply.errorClass = decoder.readText();
            else if (key == "message")
                reply.errorMessage = decoder.readText();
            else
                decoder.skip();
        });
    });
}

// Rebuilds the server's exception from its class name. The names are compared exactly, so a class
// not listed here, even one derived from a listed one, arrives as a plain Exception with its
// message kept.
std::unique_ptr<Exception> Reply::error() const
{
    if (errorClass == QLatin1String("EDatabaseError"))
        return std::make_unique<EDatabaseError>(errorMessage);
    if (errorClass == QLatin1String("EConvertError"))
        return std::make_unique<EConvertError>(errorMessage);
    if (errorClass == QLatin1String("EVariantError"))
        return std::make_unique<EVariantError>(errorMessage);
    if (errorClass == QLatin1String("EListError"))
        return std::make_unique<EListError>(errorMessage);
    return std::make_unique<Exception>(errorMessage);
}

// Before the rows stand the message's map, the packet's map with its columns and the rows' key;
// room for the longest count comes after them, and take() moves them up to the count's head.
struct RecordsReplyWriter::State
{
    // The longest array head: one byte and an eight-byte count.
    static constexpr qsizetype countRoom = 9;

    Encoder encoder;
    QVector<ColumnDef> columns;
    bool started = false;
    qsizetype prefixSize = 0;
    quint64 rows = 0;
    qsizetype column = 0; // the next cell of the row
};

RecordsReplyWriter::RecordsReplyWriter() : m_state(std::make_unique<State>())
{
}

// Defined here, where State is a complete type, as the destructor of its unique_ptr requires.
RecordsReplyWriter::~RecordsReplyWriter() = default;

// Comes before any cell, and once: it writes the opening of the message at the encoder's current
// end and fixes the columns against which the rows are checked.
void RecordsReplyWriter::start(const QVector<ColumnDef> &columns)
{
    State &state = *m_state;
    Encoder &encoder = state.encoder;
    state.columns = columns;
    state.started = true;
    encoder.startMap(2);
    encoder.writeKey(QLatin1StringView("ok"));
    encoder.writeBool(true);
    encoder.writeKey(QLatin1StringView("packet"));
    encoder.startMap(2);
    encoder.writeKey(QLatin1StringView("columns"));
    encoder.startArray(quint64(columns.size()));
    for (const ColumnDef &column : columns) {
        encoder.startArray(4);
        encoder.writeText(column.name);
        encoder.writeInteger(int(column.dataType));
        encoder.writeInteger(column.size);
        encoder.writeBool(column.required);
    }
    encoder.writeKey(QLatin1StringView("rows"));
    // Marks where the rows' head belongs. The room after it stays unwritten until take() knows the
    // count.
    state.prefixSize = encoder.size();
    encoder.skip(State::countRoom);
}

// Opens the row's array at its first cell, checks that a column is left for the value and returns
// that column. Each of the cell methods calls it before writing its item, which keeps the number
// of items equal to the announced width.
const ColumnDef &RecordsReplyWriter::nextCell()
{
    State &state = *m_state;
    if (state.column == 0)
        state.encoder.startArray(quint64(state.columns.size()));
    if (state.column == state.columns.size())
        throw EDatabaseError(QStringLiteral("A row of more than %1 values").arg(state.columns.size()));
    return state.columns[state.column++];
}

void RecordsReplyWriter::value(const Variant &value)
{
    nextCell();
    m_state->encoder.writeVariant(value);
}

void RecordsReplyWriter::text(QByteArrayView utf8)
{
    const ColumnDef &column = nextCell();
    // CBOR text has to be valid UTF-8, so other bytes are first turned into text by textValue()
    // and encoded again. Valid ones skip that round trip and are copied as they are.
    if (!utf8.isValidUtf8()) {
        m_state->encoder.writeText(textValue(utf8, column));
        return;
    }
    // The packet's text, which has lost a leading byte order mark.
    const QByteArrayView kept = utf8.startsWith("\xEF\xBB\xBF") ? utf8.sliced(3) : utf8;
    // The column's size counts UTF-16 units, not bytes: "año" is 4 bytes but 3 units, so a fixed
    // column of 5 gets 2 blanks. Text already as long as the column, or longer, gets none and is
    // not cut.
    const qsizetype blanks = column.dataType == ftFixedChar ? qMax<qsizetype>(0, column.size - utf16Length(kept)) : 0;
    m_state->encoder.writeUtf8(kept, blanks);
}

void RecordsReplyWriter::bytes(QByteArrayView bytes)
{
    nextCell();
    m_state->encoder.writeBytes(bytes);
}

void RecordsReplyWriter::hexBytes(QByteArrayView digits)
{
    nextCell();
    m_state->encoder.writeHexBytes(digits);
}

void RecordsReplyWriter::endRow()
{
    State &state = *m_state;
    // A short row cannot be mended, since its head has already announced one item for each column.
    if (state.column != state.columns.size())
        throw EDatabaseError(QStringLiteral("A row of %1 values does not fit %2 columns")
                                 .arg(state.column)
                                 .arg(state.columns.size()));
    // Without columns no cell ever opened the row, so its empty array is written here; otherwise
    // the count of rows would exceed the arrays that follow it.
    if (state.columns.isEmpty())
        state.encoder.startArray(0);
    state.column = 0;
    ++state.rows;
}

// Closes the message by putting the row count in the room left for it. The buffer is moved out, so
// a writer serves for one reply.
Message RecordsReplyWriter::take()
{
    State &state = *m_state;
    // A writer that was never started still gives a well-formed reply, with no columns and no
    // rows.
    if (!state.started)
        start({});
    unsigned char count[State::countRoom];
    // The head's size depends on the count: 3 rows take 1 byte and the message starts at offset 8,
    // while 300 rows take 3 bytes and it starts at 6.
    const auto countSize = qsizetype(cbor_encode_array_start(size_t(state.rows), count, sizeof count));
    char *bytes = state.encoder.data();
    const qsizetype start = State::countRoom - countSize;
    // Only the short prefix moves, never the rows. It shifts by less than its own length, hence
    // memmove. The count then ends at start + prefixSize + countSize, which is prefixSize + 9,
    // exactly where the first row begins.
    std::memmove(bytes + start, bytes, size_t(state.prefixSize));
    std::memcpy(bytes + start + state.prefixSize, count, size_t(countSize));
    return {state.encoder.take(), start};
}

} // namespace Wire
