#pragma once

#include "ReportLayout.h"
#include "platform/rtl/Variant.h"

#include <QHash>
#include <QString>

#include <functional>

class TDataSet;

// What the event callbacks of a run may ask and change. Valid only during the run.
class ReportContext
{
public:
    virtual ~ReportContext() = default;

    virtual int pageNumber() const = 0;
    // Rows of the master dataset walked so far in this run.
    virtual int detailCount() const = 0;
    // Asks for a page break before the next band that prints; dropped when no band follows.
    virtual void newPage() = 0;
    // Visibility of a band for the rest of the run (the layout itself is not changed).
    virtual void setBandVisible(const QString &bandName, bool visible) = 0;
    virtual bool bandVisible(const QString &bandName) const = 0;
    // The value a text cell would show for [name].
    virtual Variant value(const QString &name) = 0;
    // A dataset offered to the layout by its user name, or nullptr.
    virtual TDataSet *dataSet(const QString &userName) const = 0;
};

// A band about to print: the callback may change this copy of the band (texts, visibility,
// height) or clear print to leave it out.
struct BandPrint
{
    ReportContext &context;
    LayoutBand band;
    bool print = true;
};

// Asked for every report variable; a value left Empty counts as not answered.
using GetValueEvent = std::function<void(const QString &name, Variant &value)>;
// Runs once before anything is prepared; clearing print cancels the run (no pages).
using ReportStartEvent = std::function<void(ReportContext &context, bool &print)>;
using PageEvent = std::function<void(ReportContext &context)>;
using BandEvent = std::function<void(BandPrint &band)>;

// The callbacks that stand in for a layout's script; band events are looked up by band name.
struct ReportEvents
{
    GetValueEvent onGetValue;
    ReportStartEvent onReportStart;
    PageEvent onPageBeforePrint; // each page, before its bands are laid out
    QHash<QString, BandEvent> beforePrint;
    QHash<QString, BandEvent> afterPrint;
};
