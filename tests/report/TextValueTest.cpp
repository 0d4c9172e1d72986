/*
 * Checks how a report cell's text becomes what is shown: bracketed expressions are resolved,
 * formatted and joined with the literal text around them. OneCellReport prepares a one-band report
 * around a single cell and answers some variable names through the value callback, recording the
 * names it is asked for. Number and date tests set the global format settings with a scope object
 * before preparing, since formatting reads them at that moment. The last test calls the template
 * parser directly, without a report.
 */
#include "ReportTestSupport.h"

#include "platform/report/Report.h"
#include "platform/report/TextTemplate.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// One row of "QryGnEmpre" and a summary band holding the cell under test.
class OneCellReport
{
public:
    // The company dataset is opened in the initializer list, so memory must already be
    // constructed.
    OneCellReport()
        : company(memory.open("QryGnEmpre", {{"NOM_EMPR", ftString, 40}, {"NIT_EMPR", ftString, 20}},
                              {{"Señor Año S.A.", "900.123"}}))
    {
        report.setDataSet("QryGnEmpre", company.get());
        // The callback captures this, so the object must stay where it was built. A name outside
        // the three branches is still recorded, but its value is left untouched, which is how a
        // variable goes unanswered.
        report.events().onGetValue = [this](const QString &name, Variant &value) {
            asked << name;
            if (name == "gExValFact")
                value = Variant(figure);
            else if (name == "gStTitulo")
                value = Variant(QStringLiteral("Título"));
            else if (name == "gInHomb")
                value = Variant(int32_t(7));
        };
    }

    // Replaces the whole band list and prepares again, so one object can serve several cells in
    // turn. The cell is the first item of the first page; std::get throws if that item is not
    // text.
    PageText cell(const QString &text, DisplayFormat format = {})
    {
        report.layout().bands = {band("Summary", BandKind::ReportSummary, 20,
                                      {textCell("Memo1", QRectF(0, 0, 300, 20), text, format)})};
        report.PrepareReport();
        return std::get<PageText>(report.PreparedPages().first().items.first());
    }

    // Member order matters: memory is built before company, and destruction runs backwards, so the
    // report goes first, then the dataset, then the provider behind it.
    MemoryData memory;
    std::unique_ptr<TClientDataSet> company;
    Report report;
    double figure = 1234567.891;
    QStringList asked;
};

} // namespace

TEST(DisplayFormats, NumbersFollowTheFormatAndTheLocaleSeparators)
{
    // Each row gives one value and format with its text under both settings. The rounding row
    // takes 2.0051 to 2.01, and the last row shows that an unformatted number still takes the
    // locale's decimal separator.
    const struct {
        const char *name;
        double value;
        DisplayFormat format;
        const char *colombian;
        const char *c;
    } cases[] = {
        {"%2.2n", 1234567.891, {DisplayFormatKind::Numeric, "%2.2n"}, "1.234.567,89", "1,234,567.89"},
        {"%2.2n negative", -1234.5, {DisplayFormatKind::Numeric, "%2.2n"}, "-1.234,50", "-1,234.50"},
        {"%2.2n zero", 0, {DisplayFormatKind::Numeric, "%2.2n"}, "0,00", "0.00"},
        {"#,##0.00", 1234567.891, {DisplayFormatKind::Float, "#,##0.00"}, "1.234.567,89", "1,234,567.89"},
        {"0.00", 1234567.891, {DisplayFormatKind::Float, "0.00"}, "1234567,89", "1234567.89"},
        {"0.00 rounding", 2.0051, {DisplayFormatKind::Float, "0.00"}, "2,01", "2.01"},
        {"no format", 2.5, {}, "2,5", "2.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OneCellReport one;
        one.figure = c.value;
        {
            // The inner block ends this scope before the invariant one starts, so the two never
            // overlap.
            FormatSettingsScope colombian(colombianSettings());
            EXPECT_EQ(one.cell("[gExValFact]", c.format).text, QString::fromUtf8(c.colombian));
        }
        FormatSettingsScope invariant(FormatSettings::invariant());
        EXPECT_EQ(one.cell("[gExValFact]", c.format).text, QString::fromUtf8(c.c));
    }
}

TEST(DisplayFormats, ACellShowingOneNumberKeepsTheNumberForSheets)
{
    FormatSettingsScope colombian(colombianSettings());
    OneCellReport one;
    const PageText figure = one.cell("[gExValFact]", {DisplayFormatKind::Numeric, "%2.2n"});
    // The stored value is the unrounded number, although the text shows two decimals.
    EXPECT_DOUBLE_EQ(figure.value.toDouble(), 1234567.891);
    EXPECT_EQ(figure.displayFormat, "%2.2n");
    const PageText count = one.cell("[gInHomb]");
    EXPECT_EQ(count.value.toInt(), 7);
    EXPECT_EQ(count.text, "7");
    // Literal text around the number makes the cell plain text, so there is no single number to
    // keep. A lone expression that yields a string keeps none either.
    EXPECT_TRUE(one.cell("Valor: [gExValFact]").value.isEmpty()) << "a cell mixing text keeps no value";
    EXPECT_TRUE(one.cell("[gStTitulo]").value.isEmpty());
}

TEST(Variables, NamesResolveExactlyAndUnansweredOnesAreReported)
{
    // The rows cover callback variables, dataset fields, built-in names and malformed brackets.
    // DetailCount shows 0 because the layout holds just a summary band, and blanks inside the
    // brackets are ignored.
    const struct {
        const char *text;
        const char *shown; // nullptr: preparing raises
    } cases[] = {
        {"[gStTitulo]", "Título"},
        {"NOMINA - [gStTitulo]!", "NOMINA - Título!"},
        {"[gsttitulo]", nullptr}, // letter case matters: the callback does not answer it
        {"NIT: [QryGnEmpre.\"NIT_EMPR\"]", "NIT: 900.123"},
        {"[QryGnEmpre.\"nom_empr\"]", "Señor Año S.A."}, // field names ignore letter case
        {"[qrygnempre.\"NOM_EMPR\"]", nullptr},         // dataset user names do not
        {"Página: [Page#]", "Página: 1"},
        {"[Page] [DetailCount]", "1 0"},
        {"[unclosed", "[unclosed"},
        {"[ gStTitulo ]", "Título"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        OneCellReport one;
        if (c.shown)
            EXPECT_EQ(one.cell(QString::fromUtf8(c.text)).text, QString::fromUtf8(c.shown));
        else
            EXPECT_THROW(one.cell(QString::fromUtf8(c.text)), Exception);
    }
}

TEST(Variables, DeclaredVariablesGiveTheirStoredValueWhenNotAnswered)
{
    OneCellReport one;
    // The callback answers none of these names, so the stored values must be used. A stored null
    // shows as empty text and does not raise, unlike an undeclared name.
    one.report.layout().variables = {{" Globales", Variant::null()}, {"gSmCodEmpr", Variant::null()},
                                     {"gStFijo", Variant("fijo")}};
    EXPECT_EQ(one.cell("[gSmCodEmpr]").text, "");
    EXPECT_EQ(one.cell("[gStFijo]").text, "fijo");
    // Drops the names recorded by the two cells above, so the list holds what this one cell asks.
    one.asked.clear();
    one.cell("[gExValFact]");
    EXPECT_EQ(one.asked, QStringList({"gExValFact"})) << "the callback is asked once per cell";
    EXPECT_FALSE(one.asked.contains("Page#"));
}

TEST(Variables, DateAndTimeAreTheRunsStartInTheSessionFormats)
{
    FormatSettings settings = colombianSettings();
    // A fixed-width time format lets the test check the time by its length.
    settings.longTimeFormat = "hh:nn";
    FormatSettingsScope scope(settings);
    OneCellReport one;
    const TDateTime before = Now();
    const QString shown = one.cell("[Date] [Time]").text;
    // The date takes ten characters and the blank one more, so the time starts at index 11 and
    // "hh:nn" fills five.
    EXPECT_EQ(shown.left(10), DateToStr(before, settings));
    EXPECT_EQ(shown.mid(11).size(), 5);
}

TEST(TextTemplate, SplitsLiteralsAndExpressions)
{
    // The five parts are "A ", x, " B ", Q."F" and "[y". No empty literal is produced between the
    // adjoining "]" and "[".
    const QVector<TextPart> parts = parseTextTemplate("A [x] B [Q.\"F\"][y");
    ASSERT_EQ(parts.size(), 5);
    EXPECT_EQ(parts[0].text, "A ");
    EXPECT_TRUE(parts[1].expression);
    EXPECT_EQ(parts[1].text, "x");
    EXPECT_EQ(parts[2].text, " B ");
    EXPECT_EQ(parts[3].text, "Q.\"F\"");
    EXPECT_FALSE(parts[4].expression) << "a bracket without its end is text";
    EXPECT_EQ(parts[4].text, "[y");
    const auto field = parseFieldReference("QryContrNive.\"COD_NIVE\"");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->dataSet, "QryContrNive");
    EXPECT_EQ(field->field, "COD_NIVE");
    // A plain variable name without the dataset and quoted field form gives no reference, which is
    // how the two kinds of expression are told apart.
    EXPECT_FALSE(parseFieldReference("gExValFact"));
}
