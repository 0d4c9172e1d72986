/*
 * Checks that a report layout survives being written as XML and read back, in its properties, its
 * pictures and the pages prepared from it. A helper extends the demo layout with less common
 * settings for the round trip. The failure tests load absent or faulty input and compare the
 * layout's XML before and after, to show that a failed load changes nothing.
 */
#include "DemoReport.h"
#include "ReportTestSupport.h"

#include "platform/report/LayoutFile.h"
#include "platform/rtl/Exceptions.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Everything the layout can hold, beyond the demo's defaults.
ReportLayout richLayout()
{
    // The layout is copied out of the local demo, so it stays valid after the demo is destroyed.
    DemoReport demo;
    ReportLayout layout = demo.report.layout();
    layout.units = LayoutUnits::Millimetres;
    layout.printIfEmpty = false;
    layout.page.marginLeft = 10.00125;
    // Covers empty, empty string, null, integer, boolean and floating values; empty and null must
    // stay distinct after loading.
    layout.variables = {{" Globales", Variant()}, {"gStTitulo", Variant("")}, {"gExValFact", Variant::null()},
                        {"gSmCodEmpr", Variant(int32_t(12))}, {"gBoShowBand", Variant(true)}, {"gEx", Variant(0.25)}};
    // The demo layout must keep bands named GroupHeader2 and PageHeader1, since the pointers from
    // findBand are used directly.
    LayoutBand &header = *layout.findBand("GroupHeader2");
    header.startNewPage = true;
    header.visible = false;
    TextObject framed;
    // Markup characters, quotes and a non-ASCII letter, which must come back unchanged from the
    // XML.
    framed.text = "Señor <&> \"x\"";
    framed.frame = {FrameSide::Top | FrameSide::Bottom, 0.5, Qt::red};
    framed.background = QColor(255, 255, 0);
    framed.font = {"Courier New", 8, false, true, true};
    framed.hAlign = PageHAlign::Justify;
    framed.vAlign = PageVAlign::Bottom;
    framed.wordWrap = false;
    framed.format = {DisplayFormatKind::Float, "#,##0.00"};
    ShapeObject ellipse{ShapeKind::Ellipse, 3, Qt::blue, Qt::green};
    PictureObject fixed;
    fixed.image.loadFromData(demoLogo());
    fixed.mode = PagePictureMode::Stretch;
    // The test below reads object 0 as text and object 2 as a picture, and std::get throws if the
    // order changes.
    header.objects = {LayoutObject{"Framed", QRectF(1.5, 2.25, 30, 4), false, framed},
                      LayoutObject{"Ellipse", QRectF(0, 0, 5, 5), true, ellipse},
                      LayoutObject{"Fixed", QRectF(0, 0, 20, 10), true, fixed}};
    layout.findBand("PageHeader1")->reprintOnNewPage = true;
    return layout;
}

} // namespace

TEST(LayoutFile, SavesAndLoadsEverythingALayoutHolds)
{
    QTemporaryDir dir;
    const ReportLayout layout = richLayout();
    const QString fileName = dir.filePath("layout.xml");
    LayoutFile::save(layout, fileName);
    const ReportLayout loaded = LayoutFile::load(fileName);
    // The XML covers only what toXml writes, so some values are also read directly from the loaded
    // layout.
    EXPECT_EQ(LayoutFile::toXml(loaded), LayoutFile::toXml(layout));
    const auto &framed = std::get<TextObject>(loaded.findBand("GroupHeader2")->objects[0].content);
    EXPECT_EQ(framed.text, "Señor <&> \"x\"");
    EXPECT_EQ(framed.frame.sides, FrameSide::Top | FrameSide::Bottom);
    EXPECT_EQ(loaded.variables[0].value.kind(), Variant::Kind::Empty);
    EXPECT_EQ(loaded.variables[2].value.kind(), Variant::Kind::Null);
    EXPECT_EQ(loaded.variables[3].value.toInt(), 12);
    const auto &fixed = std::get<PictureObject>(loaded.findBand("GroupHeader2")->objects[2].content);
    // Both pictures are brought to one pixel format because QImage's equality compares the format
    // as well as the pixels.
    EXPECT_EQ(fixed.image.convertToFormat(QImage::Format_RGB32),
              std::get<PictureObject>(layout.findBand("GroupHeader2")->objects[2].content).image.convertToFormat(QImage::Format_RGB32));
}

TEST(LayoutFile, ALoadedLayoutPreparesTheSamePages)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("demo.xml");
    DemoReport demo;
    demo.report.SaveToFile(fileName);
    demo.report.PrepareReport();
    const QStringList before = cellTexts(demo.report.PreparedPages().first());
    // Emptied first, so the second set of pages can only come from the loaded layout.
    demo.report.layout() = ReportLayout();
    ASSERT_TRUE(demo.report.LoadFromFile(fileName, false));
    demo.report.PrepareReport();
    const QStringList after = cellTexts(demo.report.PreparedPages().first());
    // A difference in size has to stop the test here, as the loop indexes both lists with one
    // counter.
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        // The printed time may differ between the two runs.
        if (!before[i].startsWith("Hora:")) {
            EXPECT_EQ(after[i], before[i]);
        }
    }
}

TEST(LayoutFile, AMissingFileLeavesTheLayoutAsItWasOrRaisesWhenAsked)
{
    QTemporaryDir dir;
    DemoReport demo;
    const QByteArray before = LayoutFile::toXml(demo.report.layout());
    const QString missing = dir.filePath("missing.fr3");
    // The second argument chooses how an absent file is reported: false gives a false result, true
    // raises an Exception.
    EXPECT_FALSE(demo.report.LoadFromFile(missing, false));
    EXPECT_EQ(LayoutFile::toXml(demo.report.layout()), before);
    EXPECT_THROW(demo.report.LoadFromFile(missing, true), Exception);
    EXPECT_EQ(LayoutFile::toXml(demo.report.layout()), before);
}

TEST(LayoutFile, AFaultyFileRaisesAndLeavesTheLayoutAsItWas)
{
    // Each reason is a fragment that the error message must contain. The decimal comma in 2,5 must
    // be refused, not read as some other number.
    const struct {
        const char *name;
        const char *xml;
        const char *reason;
    } cases[] = {
        {"not XML", "this is not a layout", "it is not a report layout"},
        {"another root", "<form/>", "it is not a report layout"},
        {"unknown band kind", "<report><band name='B' kind='sideBand'/></report>", "\"sideBand\" is not a value of attribute kind"},
        {"bad number", "<report><band name='B' kind='masterData' height='2,5'/></report>", "\"2,5\" is not a number in attribute height"},
        {"bad colour", "<report><band name='B'><text name='T' color='bluish'/></band></report>", "\"bluish\" is not a colour"},
        {"unknown object", "<report><band name='B'><chart/></band></report>", "unknown object <chart>"},
        {"cut short", "<report><band name='B'>", "Premature end of document"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString fileName = dir.filePath("faulty.xml");
        QFile file(fileName);
        // The cases share one file name, so the contents of the case before are cut off first.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.xml);
        file.close();
        DemoReport demo;
        const QByteArray before = LayoutFile::toXml(demo.report.layout());
        try {
            demo.report.LoadFromFile(fileName);
            // A non-fatal failure, so the layout comparison after the catch still runs.
            ADD_FAILURE() << "no exception";
        } catch (const Exception &error) {
            EXPECT_TRUE(error.message().startsWith("The layout file \"" + fileName + "\" cannot be read")) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.reason))) << error.message().toStdString();
        }
        EXPECT_EQ(LayoutFile::toXml(demo.report.layout()), before);
    }
}
