#pragma once

#include "BandBuilder.h"
#include "ReportEvents.h"
#include "ReportLayout.h"
#include "ReportPages.h"
#include "platform/rtl/DateTime.h"

#include <QHash>

class TDataSet;
class TField;

// One preparation run: walks the master dataset by moving it (so its scroll events run once per
// row), opens and closes groups, breaks pages, runs the band events and collects the pages.
//
// Group changes are decided before the move: the next row's condition values are read with
// TDataSet::valueAt, so a group footer prints while the dataset stands on the group's last row
// and a group header's events run before the dataset moves onto the group's first row. While a
// group header prints, the master dataset's fields in its texts read that first row.
class ReportPreparer final : public ReportContext
{
public:
    // The datasets are offered by user name; the master band's dataset must be open.
    ReportPreparer(const ReportLayout &layout, const ReportEvents &events,
                   const QHash<QString, TDataSet *> &dataSets);

    ReportPages run();

    int pageNumber() const override;
    int detailCount() const override;
    void newPage() override;
    void setBandVisible(const QString &bandName, bool visible) override;
    bool bandVisible(const QString &bandName) const override;
    Variant value(const QString &name) override;
    TDataSet *dataSet(const QString &userName) const override;

private:
    struct Group
    {
        const LayoutBand *header = nullptr;
        const LayoutBand *footer = nullptr;
        TField *field = nullptr;
    };
    enum class Placement { Flow, PageTop, PageBottom };

    void collectBands();
    void bindGroups();
    void walkRows();
    QVector<Variant> groupValuesAt(int row) const;
    int firstChangedLevel(const QVector<Variant> &next) const;
    void openGroups(int fromLevel, int row, const QVector<Variant> &values);
    void closeGroups(int fromLevel);
    void startPage();
    void endPage();
    void breakPage();
    bool printBand(const LayoutBand &band, Placement placement = Placement::Flow);
    void placeBand(const BandPrint &print, const BandBuilder::Result &built, Placement placement);
    void runEvent(const QHash<QString, BandEvent> &events, BandPrint &print);
    bool isShown(const LayoutBand *band) const;
    QSizeF sheetSize() const;
    Variant fieldValue(const QString &dataSetName, const QString &fieldName) const;
    Variant variableValue(const QString &name);

    const ReportLayout &m_layout;
    const ReportEvents &m_events;
    const QHash<QString, TDataSet *> &m_dataSets;
    BandBuilder m_builder;
    ReportPages m_pages;
    QHash<QString, bool> m_visible;

    const LayoutBand *m_pageHeader = nullptr;
    const LayoutBand *m_pageFooter = nullptr;
    const LayoutBand *m_columnHeader = nullptr;
    const LayoutBand *m_master = nullptr;
    const LayoutBand *m_summary = nullptr;
    QVector<Group> m_groups;
    TDataSet *m_masterData = nullptr;
    QVector<Variant> m_groupValues;
    int m_openingRow = -1; // while group headers open: the row their groups start with

    double m_y = 0;
    double m_bodyBottom = 0;
    bool m_pageHasBody = false;
    bool m_breakPending = false;
    bool m_inPageBand = false;
    int m_detailCount = 0;
    TDateTime m_started = 0;
};
