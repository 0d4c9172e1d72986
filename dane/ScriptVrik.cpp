// The DANE layouts' script, as behaviour bound to the report's events.
#include "LayoutVrik.h"

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"

#include <QHash>

#include <memory>

namespace {

// The script's own variables; every one is zero when a run starts.
struct ScriptCounters
{
    int32_t gInHomb = 0;
    int32_t gInMuje = 0;
    int32_t gInHombTot = 0;
    int32_t gInMujeTot = 0;
    long double gExValFactTot = 0;
    long double gExValSueldoTot = 0;
    long double gExCanHoOrTot = 0;
    long double gExCanHoExTot = 0;
    long double gExCanHoDoTot = 0;
    int32_t gIntCont = 0; // rows walked in the run

    void clearTotals()
    {
        gInHombTot = gInMujeTot = 0;
        gExValFactTot = gExValSueldoTot = gExCanHoOrTot = gExCanHoExTot = gExCanHoDoTot = 0;
    }

    // The script's variable of that name, or false when it has none.
    bool answer(const QString &name, Variant &value) const
    {
        static const QHash<QString, int32_t ScriptCounters::*> counts{
            {QStringLiteral("gInHomb"), &ScriptCounters::gInHomb},
            {QStringLiteral("gInMuje"), &ScriptCounters::gInMuje},
            {QStringLiteral("gInHombTot"), &ScriptCounters::gInHombTot},
            {QStringLiteral("gInMujeTot"), &ScriptCounters::gInMujeTot},
            {QStringLiteral("gIntCont"), &ScriptCounters::gIntCont}};
        static const QHash<QString, long double ScriptCounters::*> figures{
            {QStringLiteral("gExValFactTot"), &ScriptCounters::gExValFactTot},
            {QStringLiteral("gExValSueldoTot"), &ScriptCounters::gExValSueldoTot},
            {QStringLiteral("gExCanHoOrTot"), &ScriptCounters::gExCanHoOrTot},
            {QStringLiteral("gExCanHoExTot"), &ScriptCounters::gExCanHoExTot},
            {QStringLiteral("gExCanHoDoTot"), &ScriptCounters::gExCanHoDoTot}};
        if (const auto count = counts.constFind(name); count != counts.constEnd()) {
            value = Variant(this->*(*count));
            return true;
        }
        if (const auto figure = figures.constFind(name); figure != figures.constEnd()) {
            value = Variant(double(this->*(*figure)));
            return true;
        }
        return false;
    }
};

long double figure(ReportContext &context, const char *name)
{
    return context.value(QString::fromLatin1(name)).toDouble();
}

// The group line's head counts and figures go into the totals before it prints.
void addGroupIntoTotals(ScriptCounters &script, ReportContext &context)
{
    script.gInHombTot += script.gInHomb;
    script.gInMujeTot += script.gInMuje;
    script.gExValFactTot += figure(context, "gExValFact");
    script.gExValSueldoTot += figure(context, "gExValSueldo");
    script.gExCanHoOrTot += figure(context, "gExCanHoOr");
    script.gExCanHoExTot += figure(context, "gExCanHoEx");
    script.gExCanHoDoTot += figure(context, "gExCanHoDo");
}

} // namespace

void bindVrikScript(Report &report, VrikLayout kind, GetValueEvent moduleValues, std::function<void()> resetFigures)
{
    const auto script = std::make_shared<ScriptCounters>();
    const QString master = vrikMasterDataSet(kind);
    ReportEvents &events = report.events();

    events.onGetValue = [script, moduleValues](const QString &name, Variant &value) {
        if (!script->answer(name, value) && moduleValues)
            moduleValues(name, value);
    };
    events.onReportStart = [script, resetFigures](ReportContext &, bool &) {
        *script = ScriptCounters();
        resetFigures();
    };
    // The spreadsheet switch: no page header or footer, the headings once above the first line.
    events.onPageBeforePrint = [](ReportContext &context) {
        const bool sheet = context.value(QStringLiteral("gBoShowBand")).toBool();
        context.setBandVisible(QStringLiteral("PageHeader1"), !sheet);
        context.setBandVisible(QStringLiteral("PageFooter1"), !sheet);
        context.setBandVisible(QStringLiteral("Header1"), sheet);
    };
    events.beforePrint.insert(QStringLiteral("GroupHeader1"), [script, resetFigures](BandPrint &) {
        script->gInHomb = script->gInMuje = 0;
        resetFigures();
    });
    events.beforePrint.insert(QStringLiteral("MasterData1"), [script, master](BandPrint &print) {
        TDataSet *data = print.context.dataSet(master);
        // Only one capital M is a man; anything else, blank and null included, a woman.
        if (data->FieldByName(QStringLiteral("SEX_EMPL"))->AsString() == QLatin1String("M"))
            ++script->gInHomb;
        else
            ++script->gInMuje;
        ++script->gIntCont;
    });
    events.beforePrint.insert(QStringLiteral("GroupFooter1"),
                              [script](BandPrint &print) { addGroupIntoTotals(*script, print.context); });
    if (kind != VrikLayout::LevelCity)
        return;
    // After a client's totals: a new page unless every row has been walked, and the next
    // client's totals start from zero.
    events.afterPrint.insert(QStringLiteral("GroupFooter3"), [script, master](BandPrint &print) {
        if (script->gIntCont < print.context.dataSet(master)->RecordCount())
            print.context.newPage();
        script->clearTotals();
    });
}
