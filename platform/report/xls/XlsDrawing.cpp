/*
 * Turns the pictures placed on the sheets into the nested drawing records of the xls format. The
 * constructor numbers the drawings and shapes and counts how often each picture is used;
 * writeGroup then writes the picture store with those numbers, and writeSheet writes one sheet's
 * frames, which point into the store by picture index. Both take their ids from the same
 * SheetShapes, so they agree. Bodies are built in an ArtBuffer first, because a container states
 * its length before its content.
 */
#include "XlsDrawing_p.h"

#include "BiffStream_p.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cmath>

namespace {

constexpr uint16_t recordMsoDrawingGroup = 0x00EB;
constexpr uint16_t recordMsoDrawing = 0x00EC;
constexpr uint16_t recordObj = 0x005D;
constexpr uint16_t recordContinue = 0x003C;

// Shape ids are handed out in blocks of this many, and a block belongs to one drawing only.
constexpr uint32_t shapesPerCluster = 1024;
constexpr uint16_t shapePictureFrame = 75;

// Drawing records: a 16-bit version and instance, a type, a length, then the body.
class ArtBuffer
{
public:
    // Version takes the low 4 bits and instance the 12 above: version 2 with instance 75 (0x4B)
    // gives 0x4B2. length counts the body without these 8 bytes, so a caller adds 8 for each
    // nested header.
    void header(uint16_t version, uint16_t instance, uint16_t type, uint32_t length)
    {
        u16(uint16_t(version | (instance << 4)));
        u16(type);
        u32(length);
    }
    void u8(uint8_t value) { m_data.append(char(value)); }
    void u16(uint16_t value)
    {
        u8(uint8_t(value & 0xFF));
        u8(uint8_t(value >> 8));
    }
    void u32(uint32_t value)
    {
        u16(uint16_t(value & 0xFFFF));
        u16(uint16_t(value >> 16));
    }
    void bytes(const QByteArray &data) { m_data.append(data); }
    const QByteArray &data() const { return m_data; }
    qsizetype size() const { return m_data.size(); }

private:
    QByteArray m_data;
};

QByteArray digestOf(const QByteArray &png)
{
    return QCryptographicHash::hash(png, QCryptographicHash::Md5);
}

// One picture frame: the shape, its picture, its place over the cells.
QByteArray pictureShape(uint32_t shapeId, int picture, const XlsSheet::PictureAnchor &anchor)
{
    // Offsets are stored in 1/1024 of a column and 1/256 of a row. The clamp keeps the corner
    // inside its cell: 0.5 of a column gives 512, and 1.0 gives 1023 instead of 1024.
    const auto fraction = [](double value, int scale) {
        return uint16_t(std::clamp<long>(std::lround(value * scale), 0, scale - 1));
    };
    ArtBuffer shape;
    // The sum of the nested records with their 8-byte headers: 8 + 8 for the ids, 8 + 6 for the
    // picture, 8 + 18 for the anchor and 8 for the empty last one. A field added below must be
    // added here too.
    shape.header(0xF, 0, 0xF004, 8 + 8 + 8 + 6 + 8 + 18 + 8);
    shape.header(0x2, shapePictureFrame, 0xF00A, 8);
    shape.u32(shapeId);
    shape.u32(0x0A00); // has an anchor and a shape type
    shape.header(0x3, 1, 0xF00B, 6);
    shape.u16(0x4104); // the picture, by its 1-based index in the store
    shape.u32(uint32_t(picture + 1));
    shape.header(0x0, 0, 0xF010, 18);
    shape.u16(0x0002); // moves with the cells, keeps its size
    shape.u16(uint16_t(anchor.firstColumn));
    shape.u16(fraction(anchor.firstColumnOffset, 1024));
    shape.u16(uint16_t(anchor.firstRow));
    shape.u16(fraction(anchor.firstRowOffset, 256));
    shape.u16(uint16_t(anchor.lastColumn));
    shape.u16(fraction(anchor.lastColumnOffset, 1024));
    shape.u16(uint16_t(anchor.lastRow));
    shape.u16(fraction(anchor.lastRowOffset, 256));
    shape.header(0x0, 0, 0xF011, 0);
    return shape.data();
}

QByteArray groupShape(uint32_t shapeId)
{
    ArtBuffer shape;
    shape.header(0xF, 0, 0xF004, 8 + 16 + 8 + 8);
    shape.header(0x1, 0, 0xF009, 16);
    for (int i = 0; i < 4; ++i)
        shape.u32(0);
    shape.header(0x2, 0, 0xF00A, 8);
    shape.u32(shapeId);
    shape.u32(0x0005); // the group that holds every shape of the sheet
    return shape.data();
}

// Writes data as one record of the given type, going on in CONTINUE records where full.
void writeSplit(BiffStream &stream, uint16_t type, const QByteArray &data)
{
    qsizetype written = 0;
    // Runs at least once, so empty data still gives one record.
    do {
        const qsizetype count = std::min<qsizetype>(BiffStream::maxRecordData, data.size() - written);
        stream.beginRecord(written == 0 ? type : recordContinue);
        stream.writeBytes(data.constData() + written, count);
        stream.endRecord();
        written += count;
    } while (written < data.size());
}

void writePictureObject(BiffStream &stream, uint16_t objectId)
{
    stream.beginRecord(recordObj);
    stream.writeU16(0x0015); // common object data
    stream.writeU16(0x0012);
    stream.writeU16(0x0008); // a picture
    stream.writeU16(objectId);
    stream.writeU16(0x6011); // locked, printed, automatic size
    // Fills up the 18 bytes (0x12) announced above: three 16-bit values and these 12.
    for (int i = 0; i < 12; ++i)
        stream.writeU8(0);
    stream.writeU16(0x0007); // clipboard format: unspecified
    stream.writeU16(0x0002);
    stream.writeU16(0xFFFF);
    stream.writeU16(0x0008); // picture flags
    stream.writeU16(0x0002);
    stream.writeU16(0x0001);
    stream.writeU32(0); // end
    stream.endRecord();
}

} // namespace

// Keeps references to both vectors, so they must outlive this object unchanged. The picture ids on
// the sheets must be valid indexes into pictures. A sheet without pictures keeps drawingId 0 and
// uses up no ids.
XlsDrawing::XlsDrawing(const std::vector<QByteArray> &pictures, const std::vector<const XlsSheet *> &sheets)
    : m_pictures(pictures), m_sheets(sheets), m_shapes(sheets.size()), m_references(pictures.size(), 0)
{
    uint32_t nextCluster = 1;
    uint32_t drawingId = 0;
    for (size_t s = 0; s < sheets.size(); ++s) {
        const auto &pictures = sheets[s]->pictures();
        if (pictures.empty())
            continue;
        SheetShapes &shapes = m_shapes[s];
        shapes.drawingId = ++drawingId;
        shapes.firstShapeId = nextCluster * shapesPerCluster;
        shapes.shapeCount = int(pictures.size()) + 1;
        // Rounds up to whole blocks so that no two sheets share one: 3 pictures on the first sheet
        // make 4 shapes with ids from 1024, and the next sheet with pictures starts at 2048.
        nextCluster += (uint32_t(shapes.shapeCount) + shapesPerCluster - 1) / shapesPerCluster;
        for (const XlsSheet::Picture &picture : pictures)
            ++m_references[picture.picture];
    }
}

void XlsDrawing::writeGroup(BiffStream &stream) const
{
    std::vector<std::pair<uint32_t, uint32_t>> clusters; // drawing, ids used in the cluster
    uint32_t shapeCount = 0;
    uint32_t drawingCount = 0;
    uint32_t nextShapeId = 0;
    for (const SheetShapes &shapes : m_shapes) {
        if (shapes.drawingId == 0)
            continue;
        ++drawingCount;
        shapeCount += uint32_t(shapes.shapeCount);
        // Ids rise from sheet to sheet, so the last drawing leaves the highest used id plus one.
        nextShapeId = shapes.firstShapeId + uint32_t(shapes.shapeCount);
        // Splits the count into the same blocks as the constructor: 1025 shapes give an entry of
        // 1024 and one of 1.
        for (uint32_t left = uint32_t(shapes.shapeCount); left > 0; left -= std::min(left, shapesPerCluster))
            clusters.emplace_back(shapes.drawingId, std::min(left, shapesPerCluster));
    }
    if (drawingCount == 0)
        return;

    ArtBuffer store;
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        const QByteArray &png = m_pictures[i];
        const QByteArray digest = digestOf(png);
        // 8 for the inner header, 16 for the digest and 1 for the byte after it; the entry adds 36
        // fixed bytes of its own. A PNG of 1000 bytes gives 1025 here and 1061 in the entry's
        // header.
        const uint32_t blipSize = 8 + 17 + uint32_t(png.size());
        store.header(0x2, 0x06, 0xF007, 36 + blipSize);
        store.u8(0x06); // PNG, for either platform
        store.u8(0x06);
        store.bytes(digest);
        store.u16(0x00FF);
        store.u32(blipSize);
        store.u32(m_references[i]);
        store.u32(0); // held here, not in a separate stream
        store.u32(0); // no name
        store.header(0x0, 0x6E0, 0xF01E, 17 + uint32_t(png.size()));
        store.bytes(digest);
        store.u8(0xFF);
        store.bytes(png);
    }

    ArtBuffer group;
    const uint32_t blockSize = 16 + 8 * uint32_t(clusters.size());
    group.header(0xF, 0, 0xF000, 8 + blockSize + 8 + uint32_t(store.size()));
    group.header(0x0, 0, 0xF006, blockSize);
    group.u32(nextShapeId);
    group.u32(uint32_t(clusters.size()) + 1);
    group.u32(shapeCount);
    group.u32(drawingCount);
    for (const auto &[drawing, used] : clusters) {
        group.u32(drawing);
        group.u32(used);
    }
    group.header(0xF, uint16_t(m_pictures.size()), 0xF001, uint32_t(store.size()));
    group.bytes(store.data());
    writeSplit(stream, recordMsoDrawingGroup, group.data());
}

void XlsDrawing::writeSheet(BiffStream &stream, int sheet) const
{
    const SheetShapes &shapes = m_shapes[sheet];
    if (shapes.drawingId == 0)
        return;
    const auto &pictures = m_sheets[sheet]->pictures();
    std::vector<QByteArray> frames;
    frames.reserve(pictures.size());
    uint32_t framesSize = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        // The group shape has the first id, so the frames start one after it.
        frames.push_back(pictureShape(shapes.firstShapeId + 1 + uint32_t(i), pictures[i].picture, pictures[i].anchor));
        framesSize += uint32_t(frames.back().size());
    }
    const QByteArray group = groupShape(shapes.firstShapeId);

    // The containers' lengths cover every shape, though each shape goes in a record of its own.
    ArtBuffer first;
    const uint32_t shapesSize = uint32_t(group.size()) + framesSize;
    first.header(0xF, 0, 0xF002, 8 + 8 + 8 + shapesSize);
    first.header(0x0, uint16_t(shapes.drawingId), 0xF008, 8);
    first.u32(uint32_t(shapes.shapeCount));
    first.u32(shapes.firstShapeId + uint32_t(shapes.shapeCount) - 1);
    first.header(0xF, 0, 0xF003, shapesSize);
    first.bytes(group);
    for (size_t i = 0; i < frames.size(); ++i) {
        stream.beginRecord(recordMsoDrawing);
        const QByteArray &data = i == 0 ? first.data() + frames[0] : frames[i];
        stream.writeBytes(data.constData(), data.size());
        stream.endRecord();
        // The object record must follow its frame's drawing record directly, as that is how the
        // two are paired. Object ids count from 1 within the sheet.
        writePictureObject(stream, uint16_t(i + 1));
    }
}
