/*
 * Gives the report tests their shared ground: a running QApplication, datasets filled from memory,
 * short builders for layout bands and cells, and readers that turn a prepared page back into
 * string lists. A test opens data through MemoryData, composes bands with the builders, lets a
 * report prepare its pages and compares the names or texts read back. The global format settings
 * are state shared by all tests in the process, so a test changes them through
 * FormatSettingsScope.
 */
#include "ReportTestSupport.h"

#include <QApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Fonts, widgets and printers need an application object.
class ApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // QApplication keeps references to argc and argv for its whole life, so they are static
        // and not locals of SetUp.
        static int argc = 1;
        static char name[] = "tests_report";
        static char *argv[] = {name, nullptr};
        m_application = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<QApplication> m_application;
};

// The initializer runs before main, which registers the environment ahead of RUN_ALL_TESTS.
// GoogleTest takes ownership of the object, so it must not be deleted here.
const auto *const environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace

std::unique_ptr<TClientDataSet> MemoryData::open(const QString &name, const QVector<ColumnDef> &columns,
                                                 const QVector<VariantList> &rows)
{
    DataPacket packet(columns);
    for (const VariantList &row : rows)
        packet.appendRow(row);
    // The rows are registered under the same name the dataset then asks for, and before Open.
    m_provider.setRows(name, packet);
    auto dataSet = std::make_unique<TClientDataSet>(nullptr, name);
    // The dataset receives the address of m_provider, so the MemoryData must outlive the datasets
    // it opened.
    dataSet->SetRemoteServer(&m_provider);
    dataSet->SetProviderName(name);
    dataSet->Open();
    return dataSet;
}

LayoutObject textCell(const QString &name, const QRectF &rect, const QString &text, DisplayFormat format)
{
    TextObject content;
    content.text = text;
    content.format = format;
    return LayoutObject{name, rect, true, content};
}

LayoutBand band(const QString &name, BandKind kind, double height, QVector<LayoutObject> objects)
{
    LayoutBand result;
    result.name = name;
    result.kind = kind;
    result.height = height;
    result.objects = std::move(objects);
    return result;
}

LayoutBand groupHeader(const QString &name, const QString &dataSet, const QString &field, double height)
{
    LayoutBand result = band(name, BandKind::GroupHeader, height);
    result.conditionDataSet = dataSet;
    result.conditionField = field;
    return result;
}

LayoutBand groupFooter(const QString &name, const QString &header, double height, QVector<LayoutObject> objects)
{
    LayoutBand result = band(name, BandKind::GroupFooter, height, std::move(objects));
    result.groupHeader = header;
    return result;
}

QStringList bandNames(const ReportPage &page)
{
    QStringList names;
    for (const PageBand &placed : page.bands)
        names << placed.name;
    return names;
}

QStringList cellTexts(const ReportPage &page)
{
    QStringList texts;
    for (const PageItem &item : page.items) {
        if (const auto *text = std::get_if<PageText>(&item))
            texts << text->text;
    }
    return texts;
}

QStringList bandTexts(const ReportPage &page, int bandIndex)
{
    QStringList texts;
    const PageBand &placed = page.bands.at(bandIndex);
    // A band owns a contiguous run of page.items: with firstItem 3 and itemCount 2 it covers items
    // 3 and 4. Items other than text are skipped.
    for (int i = placed.firstItem; i < placed.firstItem + placed.itemCount; ++i) {
        if (const auto *text = std::get_if<PageText>(&page.items[i]))
            texts << text->text;
    }
    return texts;
}

QString runTool(const QString &program, const QStringList &arguments, int *exitCode)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    // A crashed tool reports -1, as its exit code has no meaning then.
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

FormatSettingsScope::FormatSettingsScope(const FormatSettings &settings)
    : m_saved(FormatSettings::global())
{
    // The previous settings were already copied in the initializer list. Nested scopes must end in
    // reverse order, which block scoping gives, or an outer value is lost.
    FormatSettings::global() = settings;
}

FormatSettingsScope::~FormatSettingsScope()
{
    FormatSettings::global() = m_saved;
}

FormatSettings colombianSettings()
{
    // Starting from the invariant settings keeps the result independent of the machine's locale.
    FormatSettings settings = FormatSettings::invariant();
    settings.decimalSeparator = QLatin1Char(',');
    settings.thousandSeparator = QLatin1Char('.');
    settings.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    settings.dateSeparator = QLatin1Char('/');
    return settings;
}
