/*
 * Stores a report layout as XML and reads it back: toXml and fromXml work in memory, save and load
 * put a file around them. Writer and Reader mirror each other and share the name tables and the
 * spelling of elements and attributes, so a new property has to be added to both. Reader fills in
 * defaults for missing attributes, which keeps files without a newer attribute readable, and
 * throws an Exception with the source name and line for elements and enum names it does not know.
 */
#include "LayoutFile.h"

#include "platform/rtl/Exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>
#include <utility>

namespace {

// Pairs each enum value with its spelling in the file, for both directions. The first entry is
// also what enumValue returns for a missing attribute, so reordering a table changes how such
// files are read. N has to match the number of entries: too small does not compile, too large
// leaves entries with a null name.
template <typename E, size_t N>
using Names = std::array<std::pair<E, const char *>, N>;

constexpr Names<LayoutUnits, 2> unitNames{{{LayoutUnits::Pixels, "pixels"}, {LayoutUnits::Millimetres, "mm"}}};
constexpr Names<BandKind, 7> bandKindNames{{{BandKind::PageHeader, "pageHeader"},
                                            {BandKind::ColumnHeader, "columnHeader"},
                                            {BandKind::GroupHeader, "groupHeader"},
                                            {BandKind::MasterData, "masterData"},
                                            {BandKind::GroupFooter, "groupFooter"},
                                            {BandKind::ReportSummary, "reportSummary"},
                                            {BandKind::PageFooter, "pageFooter"}}};
constexpr Names<PageHAlign, 4> hAlignNames{{{PageHAlign::Left, "left"}, {PageHAlign::Center, "center"},
                                            {PageHAlign::Right, "right"}, {PageHAlign::Justify, "justify"}}};
constexpr Names<PageVAlign, 3> vAlignNames{{{PageVAlign::Top, "top"}, {PageVAlign::Center, "center"},
                                            {PageVAlign::Bottom, "bottom"}}};
constexpr Names<DisplayFormatKind, 4> formatNames{{{DisplayFormatKind::None, "none"},
                                                   {DisplayFormatKind::Numeric, "numeric"},
                                                   {DisplayFormatKind::Float, "float"},
                                                   {DisplayFormatKind::DateTime, "dateTime"}}};
constexpr Names<PagePictureMode, 2> pictureModeNames{{{PagePictureMode::Center, "center"},
                                                      {PagePictureMode::Stretch, "stretch"}}};
constexpr Names<ShapeKind, 4> shapeNames{{{ShapeKind::Rectangle, "rectangle"}, {ShapeKind::Ellipse, "ellipse"},
                                          {ShapeKind::HorizontalLine, "horizontalLine"},
                                          {ShapeKind::VerticalLine, "verticalLine"}}};

// A value without an entry gives an empty string, which enumValue later reads as the table's first
// entry; a new enum value therefore needs its line in the table.
template <typename E, size_t N>
QString nameOf(const Names<E, N> &names, E value)
{
    for (const auto &[entry, name] : names) {
        if (entry == value)
            return QString::fromLatin1(name);
    }
    return QString();
}

// Twelve significant digits hide binary rounding noise, so 0.1 + 0.2 is written as 0.3.
// QString::number uses a decimal point in every locale, as real expects.
QString number(double value)
{
    return QString::number(value, 'g', 12);
}

QString boolean(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Opaque red becomes #ffff0000, alpha first. An invalid colour becomes an empty string, which
// colourValue reads back as invalid instead of taking the default.
QString colour(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexArgb) : QString();
}

// Left and bottom give "LB", no sides an empty string. readText looks for each letter on its own,
// so their order does not matter.
QString frameSides(FrameSides sides)
{
    QString text;
    if (sides.testFlag(FrameSide::Left)) text += QLatin1Char('L');
    if (sides.testFlag(FrameSide::Top)) text += QLatin1Char('T');
    if (sides.testFlag(FrameSide::Right)) text += QLatin1Char('R');
    if (sides.testFlag(FrameSide::Bottom)) text += QLatin1Char('B');
    return text;
}

// Writes one layout to a device in a single pass. QXmlStreamWriter takes attributes only straight
// after an element is started, so each method writes its attributes first and its text or child
// elements last.
class Writer
{
public:
    // The line breaks and indents added between elements do no harm on reading, because
    // readNextStartElement skips them.
    explicit Writer(QIODevice *device) : m_xml(device) { m_xml.setAutoFormatting(true); }

    void write(const ReportLayout &layout)
    {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("report"));
        m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
        m_xml.writeAttribute(QStringLiteral("units"), nameOf(unitNames, layout.units));
        m_xml.writeAttribute(QStringLiteral("printIfEmpty"), boolean(layout.printIfEmpty));
        writePage(layout.page);
        for (const LayoutVariable &variable : layout.variables)
            writeVariable(variable);
        for (const LayoutBand &band : layout.bands)
            writeBand(band);
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    void attribute(const char *name, const QString &value)
    {
        m_xml.writeAttribute(QString::fromLatin1(name), value);
    }

    void writePage(const LayoutPage &page)
    {
        // An empty element needs no end call: attributes can still be added, and the next element
        // closes it.
        m_xml.writeEmptyElement(QStringLiteral("page"));
        attribute("width", number(page.width));
        attribute("height", number(page.height));
        attribute("landscape", boolean(page.landscape));
        attribute("marginLeft", number(page.marginLeft));
        attribute("marginTop", number(page.marginTop));
        attribute("marginRight", number(page.marginRight));
        attribute("marginBottom", number(page.marginBottom));
    }

    // Variant kinds are folded into five type names, so a variable may come back with another kind
    // than it had, though with the value stored here.
    void writeVariable(const LayoutVariable &variable)
    {
        m_xml.writeEmptyElement(QStringLiteral("variable"));
        attribute("name", variable.name);
        switch (variable.value.kind()) {
        // An empty variant gets no type attribute, and readVariable leaves the variable empty when
        // the type is missing.
        case Variant::Kind::Empty: break;
        case Variant::Kind::Null: attribute("type", QStringLiteral("null")); break;
        case Variant::Kind::Boolean:
            attribute("type", QStringLiteral("boolean"));
            attribute("value", boolean(variable.value.toBool()));
            break;
        case Variant::Kind::Smallint:
        case Variant::Kind::Integer:
        case Variant::Kind::Int64:
            attribute("type", QStringLiteral("integer"));
            attribute("value", QString::number(variable.value.toInt64()));
            break;
        case Variant::Kind::Double:
        case Variant::Kind::Currency:
        case Variant::Kind::Date:
            attribute("type", QStringLiteral("float"));
            attribute("value", QString::number(variable.value.toDouble(), 'g', 17));
            break;
        // Kinds not listed above are stored as their text and come back as strings.
        default:
            attribute("type", QStringLiteral("string"));
            attribute("value", variable.value.toString());
            break;
        }
    }

    void writeBand(const LayoutBand &band)
    {
        m_xml.writeStartElement(QStringLiteral("band"));
        attribute("name", band.name);
        attribute("kind", nameOf(bandKindNames, band.kind));
        attribute("height", number(band.height));
        attribute("visible", boolean(band.visible));
        // From here on, attributes are left out when empty or false. readBand takes a missing one
        // as the same empty string or false, so nothing is lost.
        if (!band.dataSet.isEmpty()) attribute("dataSet", band.dataSet);
        if (!band.conditionDataSet.isEmpty()) attribute("conditionDataSet", band.conditionDataSet);
        if (!band.conditionField.isEmpty()) attribute("conditionField", band.conditionField);
        if (band.startNewPage) attribute("startNewPage", boolean(true));
        if (!band.groupHeader.isEmpty()) attribute("groupHeader", band.groupHeader);
        if (band.reprintOnNewPage) attribute("reprintOnNewPage", boolean(true));
        for (const LayoutObject &object : band.objects)
            writeObject(object);
        m_xml.writeEndElement();
    }

    void writeObject(const LayoutObject &object)
    {
        // The overload of writeContent is chosen by the type held in the variant; a new kind of
        // object does not compile until it has one.
        std::visit([&](const auto &content) { writeContent(object, content); }, object.content);
    }

    // Starts the element and leaves it open: the calling writeContent adds its own attributes and
    // has to end it.
    void writeCommon(const char *element, const LayoutObject &object)
    {
        m_xml.writeStartElement(QString::fromLatin1(element));
        attribute("name", object.name);
        attribute("left", number(object.rect.left()));
        attribute("top", number(object.rect.top()));
        attribute("width", number(object.rect.width()));
        attribute("height", number(object.rect.height()));
        attribute("visible", boolean(object.visible));
    }

    void writeContent(const LayoutObject &object, const TextObject &text)
    {
        writeCommon("text", object);
        attribute("fontFamily", text.font.family);
        attribute("fontHeight", number(text.font.height));
        attribute("bold", boolean(text.font.bold));
        attribute("italic", boolean(text.font.italic));
        attribute("underline", boolean(text.font.underline));
        attribute("color", colour(text.color));
        attribute("background", colour(text.background));
        attribute("hAlign", nameOf(hAlignNames, text.hAlign));
        attribute("vAlign", nameOf(vAlignNames, text.vAlign));
        attribute("wordWrap", boolean(text.wordWrap));
        attribute("canGrow", boolean(text.canGrow));
        attribute("frame", frameSides(text.frame.sides));
        attribute("frameWidth", number(text.frame.width));
        attribute("frameColor", colour(text.frame.color));
        attribute("format", nameOf(formatNames, text.format.kind));
        attribute("formatPattern", text.format.pattern);
        attribute("expressions", boolean(text.expressions));
        // The text is the element's content, so it has to follow the last attribute.
        m_xml.writeCharacters(text.text);
        m_xml.writeEndElement();
    }

    void writeContent(const LayoutObject &object, const PictureObject &picture)
    {
        writeCommon("picture", object);
        attribute("dataSet", picture.dataSet);
        attribute("field", picture.field);
        attribute("mode", nameOf(pictureModeNames, picture.mode));
        attribute("background", colour(picture.background));
        // Without a stored image the element stays empty, which readPicture turns back into a null
        // image. Base64 is plain ASCII, so the Latin-1 conversion loses nothing.
        if (!picture.image.isNull()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            picture.image.save(&buffer, "PNG");
            m_xml.writeCharacters(QString::fromLatin1(png.toBase64()));
        }
        m_xml.writeEndElement();
    }

    void writeContent(const LayoutObject &object, const ShapeObject &shape)
    {
        writeCommon("shape", object);
        attribute("kind", nameOf(shapeNames, shape.kind));
        attribute("penWidth", number(shape.penWidth));
        attribute("penColor", colour(shape.penColor));
        attribute("brush", colour(shape.brush));
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
};

// Reads one layout in a single forward pass. Each read method starts with the parser on its
// element's start tag and must leave it on the matching end tag, or the caller's loop loses its
// place. Attributes belong to the current start tag, so they have to be read before the parser
// moves on to content.
class Reader
{
public:
    Reader(const QByteArray &xml, const QString &sourceName) : m_xml(xml), m_source(sourceName) {}

    ReportLayout read()
    {
        ReportLayout layout;
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("report"))
            fail(QStringLiteral("it is not a report layout"));
        layout.units = enumValue(unitNames, "units");
        layout.printIfEmpty = flag("printIfEmpty", true);
        // Page, variable and band elements may come in any order; variables and bands keep the
        // order of the file, and a second page replaces the first.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("page"))
                layout.page = readPage();
            else if (m_xml.name() == QLatin1String("variable"))
                layout.variables.append(readVariable());
            else if (m_xml.name() == QLatin1String("band"))
                layout.bands.append(readBand());
            else
                fail(QStringLiteral("unknown element <%1>").arg(m_xml.name().toString()));
        }
        // readNextStartElement returns false both at the end tag and on broken XML, so the loops
        // here and in readBand end quietly in either case. This check turns a file cut off in the
        // middle into an exception instead of half a layout.
        if (m_xml.hasError())
            fail(m_xml.errorString());
        return layout;
    }

private:
    // The line number is where the parser stands at the time of the call. Being noreturn lets
    // enumValue end with this call and no return statement.
    [[noreturn]] void fail(const QString &reason) const
    {
        throw Exception(QStringLiteral("The layout file \"%1\" cannot be read (line %2): %3")
                            .arg(m_source).arg(m_xml.lineNumber()).arg(reason));
    }

    // A missing attribute and an empty one both give an empty string; colourValue, which must tell
    // them apart, asks hasAttribute first.
    QString text(const char *name) const
    {
        return m_xml.attributes().value(QString::fromLatin1(name)).toString();
    }

    // The fallback covers a missing or empty attribute only; text that is no number throws. The
    // decimal sign is a point, so "12.5" is read and "12,5" is refused.
    double real(const char *name, double fallback = 0) const
    {
        const QString value = text(name);
        if (value.isEmpty())
            return fallback;
        bool ok = false;
        const double result = value.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("\"%1\" is not a number in attribute %2").arg(value, QLatin1String(name)));
        return result;
    }

    // Just the two spellings written by boolean are accepted; "1" or "True" throws.
    bool flag(const char *name, bool fallback = false) const
    {
        const QString value = text(name);
        if (value.isEmpty())
            return fallback;
        if (value != QLatin1String("true") && value != QLatin1String("false"))
            fail(QStringLiteral("\"%1\" is not true or false in attribute %2").arg(value, QLatin1String(name)));
        return value == QLatin1String("true");
    }

    // Three cases: a missing attribute keeps the fallback, an empty one means no colour and gives
    // an invalid QColor, and other text must parse. Besides #ffff0000, QColor also takes names
    // such as red.
    QColor colourValue(const char *name, const QColor &fallback) const
    {
        if (!m_xml.attributes().hasAttribute(QString::fromLatin1(name)))
            return fallback;
        const QString value = text(name);
        if (value.isEmpty())
            return QColor();
        const QColor result = QColor::fromString(value);
        if (!result.isValid())
            fail(QStringLiteral("\"%1\" is not a colour in attribute %2").arg(value, QLatin1String(name)));
        return result;
    }

    // A missing or empty attribute gives the first table entry, so a band without a kind becomes a
    // page header and a text without hAlign is left-aligned. Matching is exact, including case.
    template <typename E, size_t N>
    E enumValue(const Names<E, N> &names, const char *name) const
    {
        const QString value = text(name);
        if (value.isEmpty())
            return names.front().first;
        for (const auto &[entry, entryName] : names) {
            if (value == QLatin1String(entryName))
                return entry;
        }
        fail(QStringLiteral("\"%1\" is not a value of attribute %2").arg(value, QLatin1String(name)));
    }

    LayoutPage readPage()
    {
        LayoutPage page;
        // The fallbacks are the values a new LayoutPage starts with, so a missing attribute leaves
        // that default in place.
        page.width = real("width", page.width);
        page.height = real("height", page.height);
        page.landscape = flag("landscape");
        page.marginLeft = real("marginLeft", page.marginLeft);
        page.marginTop = real("marginTop", page.marginTop);
        page.marginRight = real("marginRight", page.marginRight);
        page.marginBottom = real("marginBottom", page.marginBottom);
        // Moves on to the page's end tag. Without it, the next readNextStartElement in read would
        // meet that end tag, return false and end the loop, dropping the variables and bands that
        // follow.
        m_xml.skipCurrentElement();
        return page;
    }

    LayoutVariable readVariable()
    {
        LayoutVariable variable{text("name"), Variant()};
        const QString type = text("type");
        if (type == QLatin1String("null"))
            variable.value = Variant::null();
        else if (type == QLatin1String("boolean"))
            variable.value = Variant(flag("value"));
        else if (type == QLatin1String("integer"))
            variable.value = Variant(int64_t(text("value").toLongLong()));
        else if (type == QLatin1String("float"))
            variable.value = Variant(real("value"));
        else if (type == QLatin1String("string"))
            variable.value = Variant(text("value"));
        else if (!type.isEmpty())
            fail(QStringLiteral("\"%1\" is not a variable type").arg(type));
        m_xml.skipCurrentElement();
        return variable;
    }

    LayoutBand readBand()
    {
        LayoutBand band;
        band.name = text("name");
        band.kind = enumValue(bandKindNames, "kind");
        band.height = real("height");
        band.visible = flag("visible", true);
        band.dataSet = text("dataSet");
        band.conditionDataSet = text("conditionDataSet");
        band.conditionField = text("conditionField");
        band.startNewPage = flag("startNewPage");
        band.groupHeader = text("groupHeader");
        band.reprintOnNewPage = flag("reprintOnNewPage");
        // The loop takes child elements until it meets the band's own end tag, which leaves the
        // parser ready for the next band. The objects keep their order, on which BandBuilder's
        // layout depends.
        while (m_xml.readNextStartElement())
            band.objects.append(readObject());
        return band;
    }

    LayoutObject readObject()
    {
        LayoutObject object;
        object.name = text("name");
        // Name, position and visibility are read here, before the content methods below, because
        // those move the parser past the start tag.
        object.rect = QRectF(real("left"), real("top"), real("width"), real("height"));
        object.visible = flag("visible", true);
        if (m_xml.name() == QLatin1String("text"))
            object.content = readText();
        else if (m_xml.name() == QLatin1String("picture"))
            object.content = readPicture();
        else if (m_xml.name() == QLatin1String("shape"))
            object.content = readShape();
        else
            fail(QStringLiteral("unknown object <%1>").arg(m_xml.name().toString()));
        return object;
    }

    TextObject readText()
    {
        TextObject text;
        // The local variable text hides the method of that name, hence this->text.
        text.font.family = this->text("fontFamily");
        text.font.height = real("fontHeight", text.font.height);
        text.font.bold = flag("bold");
        text.font.italic = flag("italic");
        text.font.underline = flag("underline");
        text.color = colourValue("color", text.color);
        text.background = colourValue("background", text.background);
        text.hAlign = enumValue(hAlignNames, "hAlign");
        text.vAlign = enumValue(vAlignNames, "vAlign");
        text.wordWrap = flag("wordWrap", true);
        text.canGrow = flag("canGrow");
        const QString sides = this->text("frame");
        // Letters other than these four are ignored, and a missing attribute adds no side.
        if (sides.contains(QLatin1Char('L'))) text.frame.sides |= FrameSide::Left;
        if (sides.contains(QLatin1Char('T'))) text.frame.sides |= FrameSide::Top;
        if (sides.contains(QLatin1Char('R'))) text.frame.sides |= FrameSide::Right;
        if (sides.contains(QLatin1Char('B'))) text.frame.sides |= FrameSide::Bottom;
        text.frame.width = real("frameWidth", text.frame.width);
        text.frame.color = colourValue("frameColor", text.frame.color);
        text.format.kind = enumValue(formatNames, "format");
        text.format.pattern = this->text("formatPattern");
        text.expressions = flag("expressions", true);
        // Has to come last, since it moves the parser to the end tag and the attributes are gone.
        // A child element inside the text raises a parser error, which read reports once its loop
        // ends.
        text.text = m_xml.readElementText();
        return text;
    }

    PictureObject readPicture()
    {
        PictureObject picture;
        picture.dataSet = text("dataSet");
        picture.field = text("field");
        picture.mode = enumValue(pictureModeNames, "mode");
        picture.background = colourValue("background", picture.background);
        // Trimming removes line breaks and indents around the data, as an editor may add them.
        const QByteArray data = QByteArray::fromBase64(m_xml.readElementText().trimmed().toLatin1());
        // No data means no stored picture and is accepted; data that does not decode as PNG
        // throws.
        if (!data.isEmpty() && !picture.image.loadFromData(data, "PNG"))
            fail(QStringLiteral("the picture is not a PNG image"));
        return picture;
    }

    ShapeObject readShape()
    {
        ShapeObject shape;
        shape.kind = enumValue(shapeNames, "kind");
        shape.penWidth = real("penWidth", shape.penWidth);
        shape.penColor = colourValue("penColor", shape.penColor);
        shape.brush = colourValue("brush", shape.brush);
        // Leaves the parser on the shape's end tag, so that the loop in readBand goes on to the
        // next object.
        m_xml.skipCurrentElement();
        return shape;
    }

    QXmlStreamReader m_xml;
    QString m_source;
};

} // namespace

namespace LayoutFile {

QByteArray toXml(const ReportLayout &layout)
{
    QByteArray xml;
    QBuffer buffer(&xml);
    buffer.open(QIODevice::WriteOnly);
    Writer(&buffer).write(layout);
    return xml;
}

ReportLayout fromXml(const QByteArray &xml, const QString &sourceName)
{
    return Reader(xml, sourceName).read();
}

void save(const ReportLayout &layout, const QString &fileName)
{
    // The XML is complete in memory before the file is opened, so an exception while building it
    // does not touch the file.
    const QByteArray xml = toXml(layout);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot create the file \"%1\": %2").arg(fileName, file.errorString()));
    // The existing layout is replaced only when commit succeeds; after a short write commit is not
    // reached and the old file stays.
    if (file.write(xml) != xml.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot write the file \"%1\": %2").arg(fileName, file.errorString()));
}

ReportLayout load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open the layout file \"%1\": %2").arg(fileName, file.errorString()));
    // The file name is passed along for error messages only.
    return fromXml(file.readAll(), fileName);
}

} // namespace LayoutFile
