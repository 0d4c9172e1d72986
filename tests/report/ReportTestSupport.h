#pragma once

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/InMemoryProvider.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPages.h"
#include "platform/rtl/FormatSettings.h"

#include <QStringList>

#include <ostream>

#include <memory>

// Client datasets over rows held in memory.
class MemoryData
{
public:
    std::unique_ptr<TClientDataSet> open(const QString &name, const QVector<ColumnDef> &columns,
                                         const QVector<VariantList> &rows);

private:
    InMemoryProvider m_provider;
};

LayoutObject textCell(const QString &name, const QRectF &rect, const QString &text,
                      DisplayFormat format = {});
LayoutBand band(const QString &name, BandKind kind, double height, QVector<LayoutObject> objects = {});
LayoutBand groupHeader(const QString &name, const QString &dataSet, const QString &field, double height = 0);
LayoutBand groupFooter(const QString &name, const QString &header, double height, QVector<LayoutObject> objects = {});

// Names of the bands placed on a page, in order.
QStringList bandNames(const ReportPage &page);
// Texts of a page's text cells, in drawing order.
QStringList cellTexts(const ReportPage &page);
// The texts of the cells of one band placed on a page.
QStringList bandTexts(const ReportPage &page, int bandIndex);

// Output of a command-line tool; empty when it fails.
QString runTool(const QString &program, const QStringList &arguments, int *exitCode = nullptr);

// Sets the global format settings for a test and restores them after it.
class FormatSettingsScope
{
public:
    explicit FormatSettingsScope(const FormatSettings &settings);
    ~FormatSettingsScope();

private:
    FormatSettings m_saved;
};

// The settings a Colombian locale gives: '.' thousands and ',' decimals.
FormatSettings colombianSettings();

// Readable test output.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
