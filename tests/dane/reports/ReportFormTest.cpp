// The three report forms on the master layout: created by the load with their dataset, title and
// description, and, printed through the engine, their band handlers give the same lines as a
// plain GROUP BY computation.
#include "ReportsFixture.h"

#include "DaneUser.h"
#include "GroupBySql.h"
#include "tests/appserver/TestDatabase.h"

#include "platform/data/DataPacket.h"
#include "platform/data/Field.h"
#include "platform/data/InMemoryProvider.h"

#include "dane/DTovrike.h"
#include "dane/RTovrikC.h"
#include "dane/RTovrikN.h"
#include "dane/RTovrikNCiudad.h"
#include "dane/UTovrike.h"
#include "platform/report/ReportForm.h"
#include "platform/rtl/SysUtils.h"
#include "suite/appserver/SqlConnection.h"
#include "suite/mendrel/SClientDataSet.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/vcl/StdCtrls.h"

#include <QSqlQuery>

#include <functional>

namespace {

// Checks the state before any request: the datasets are closed and the forms hidden, so loading
// neither queries nor shows anything.
TEST_F(LoadedModule, TheLoadCreatesTheReportFormsWithTheirDataSetTitleAndDescription)
{
    // Built inside the test because the form and module pointers are read at this point, after the
    // fixture has loaded the module.
    const struct
    {
        TRptReporteMaestro *form;
        TDataSet *data;
        const char *description;
    } forms[] = {
        {RptTovrikC, DtmTovrike->QryNmContr, "Por Centro de Costos"},
        {RptTovrikN, DtmTovrike->QryContrNive, "Por Nivel 0"},
        {RptTovrikNCiudad, DtmTovrike->QryContrNive, "Por Nivel 0"},
    };
    for (const auto &f : forms) {
        // Names the form in a failure message, as the checks are the same for all three.
        SCOPED_TRACE(f.form->objectName().toStdString());
        EXPECT_EQ(f.form->QCKReporte->DataSet(), f.data);
        EXPECT_EQ(f.form->QCKReporte->ReportTitle(), QStringLiteral("NOMINA - Informe para el DANE"));
        EXPECT_EQ(f.form->QRLblDescripcion->Caption(), QString::fromLatin1(f.description));
        EXPECT_FALSE(f.form->QryEmpresa->Active());
        EXPECT_FALSE(f.form->QryTemp->Active());
        EXPECT_FALSE(f.form->isVisible());
    }
    EXPECT_FALSE(DtmTovrike->QryContrNive->Active());
}

// Counts whole, money with "#,##0.00", hours with "0.00".
QString formNumber(double value, int column)
{
    // Columns 2 and 3 are money and get a thousands separator, columns 4 to 6 are hours and get
    // none: 1234.5 becomes 1,234.50 in the first and 1234.50 in the second.
    if (column < 2)
        return QString::number(qRound(value));
    return FormatFloat(column < 4 ? QStringLiteral("#,##0.00") : QStringLiteral("0.00"), value);
}

// The group and totals lines of the prepared pages: each footer's texts, from "TOTALES:" on in a
// band that also holds the record count.
QStringList printedLines(const ReportPages &pages)
{
    QStringList lines;
    for (const ReportPage &page : pages) {
        for (const PageBand &band : page.bands) {
            if (band.kind != PageBandKind::GroupFooter && band.kind != PageBandKind::ReportSummary)
                continue;
            QStringList texts;
            for (int i = band.firstItem; i < band.firstItem + band.itemCount; ++i) {
                // Empty texts are skipped, or they would leave double blanks in the joined line.
                if (const auto *text = std::get_if<PageText>(&page.items[i]); text && !text->text.isEmpty())
                    texts << text->text.trimmed(); // names come padded to their fixed width
            }
            // The index is -1 when the band has no totals label. A summary band is then skipped,
            // while a group footer is an ordinary line and is taken whole, from index 0. With the
            // label at index 1, the text before it, the record count, is cut off.
            const qsizetype totals = texts.indexOf(QStringLiteral("TOTALES:"));
            if (band.kind == PageBandKind::ReportSummary && totals < 0)
                continue;
            lines << texts.mid(std::max<qsizetype>(totals, 0)).join(u' ');
        }
    }
    return lines;
}

// The members are functions because the cases are built before the module is loaded; the form
// pointer and the controls are only touched once a test runs.
struct FormCase
{
    const char *name;
    std::function<void()> choose;
    std::function<QVector<ReportLine>(SqlConnection &)> expected;
    std::function<TRptReporteMaestro *()> form;
};

class ReportForms : public LoadedModule, public testing::WithParamInterface<FormCase>
{
};

// Uses the request only to get the dataset filled, then prepares the form itself on that dataset
// and compares its footers with the SQL lines.
TEST_P(ReportForms, BandHandlersGiveTheGroupByLines)
{
    const FormCase &c = GetParam();
    DaneUser::selectAllContracts();
    c.choose();
    // A request validates the parameters and builds the report's dataset.
    ScriptedDialogs dialogs;
    DaneUser::requestOutput(2, output.filePath(QStringLiteral("dane.xls")), dialogs);

    // The application server has no provider for the master's company query: the header comes
    // from memory.
    TRptReporteMaestro &form = *c.form();
    InMemoryProvider header;
    DataPacket company({{"NOM_EMPR", ftString, 80}, {"NIT_EMPR", ftFloat}, {"BMP_REPO", ftBlob}});
    company.appendRow({QStringLiteral("Industrias Andinas S.A.S."), 900123456.0, QByteArray()});
    header.setRows(QStringLiteral("DtsPEmpresa"), company);
    form.QryEmpresa->SetRemoteServer(&header);
    // The parameter has to be set before Open, which fetches the rows.
    form.QryEmpresa->ParamByName(QStringLiteral("CODEMPR")).SetValue(Variant(int32_t(1)));
    form.QryEmpresa->Open();
    // Fatal on failure, since the comparison below needs the prepared pages.
    ASSERT_TRUE(form.QCKReporte->Prepare());
    EXPECT_EQ(printedLines(form.QCKReporte->PreparedPages()), lineTexts(c.expected(database->admin()), formNumber));
}

// The choices count from 0 and the levels from 1, so index 1 goes with level 2. The last case
// picks index 4 for the level, 1 for the city and 2 for the client, which is cityClientLines with
// 2, 3 and 5.
const FormCase formCases[] = {
    {"ByCostCentre", [] { DaneUser::fillParameters(0, 0); }, costCentreLines, [] { return RptTovrikC; }},
    {"ByLevel", [] { DaneUser::fillParameters(1, 1); }, [](SqlConnection &sql) { return levelLines(sql, 2); },
     [] { return RptTovrikN; }},
    {"ByLevelWithinClientWithinCity",
     [] {
         DaneUser::fillParameters(1, 4);
         FrmTovrike->RBNivelCiudad->click();
         FrmTovrike->RGCiudad->SetItemIndex(1);
         FrmTovrike->RBNivelCliente->click();
         FrmTovrike->RGCliente->SetItemIndex(2);
     },
     [](SqlConnection &sql) { return cityClientLines(sql, 2, 3, 5); }, [] { return RptTovrikNCiudad; }},
};

INSTANTIATE_TEST_SUITE_P(DaneReportForms, ReportForms, testing::ValuesIn(formCases),
                         [](const testing::TestParamInfo<FormCase> &info) { return std::string(info.param.name); });

// Calls the header's handler directly instead of printing, and reads the caption it leaves, for
// three states of the parameter form.
TEST_F(LoadedModule, TheCityAndClientFormNamesBothInItsPageHeader)
{
    DaneUser::selectAllContracts();
    DaneUser::fillParameters(1, 4);
    ScriptedDialogs dialogs;
    DaneUser::requestOutput(2, output.filePath(QStringLiteral("dane.xls")), dialogs);
    TRptTovrikNCiudad &form = *RptTovrikNCiudad;
    // Passed by reference to each call; the check at the end shows that no call suppressed the
    // band.
    bool print = true;
    form.PageHeaderBand1BeforePrint(form.PageHeaderBand1, print);
    EXPECT_EQ(form.QRLblTitulo->Caption(), QStringLiteral("      ")); // both "No Incluir"

    FrmTovrike->RBFijoCiudad->click();
    FrmTovrike->EdtCiudad->setText(QStringLiteral("Bogotá"));
    FrmTovrike->RBNivelCliente->click();
    FrmTovrike->RGCliente->SetItemIndex(2);
    // Requested again so that the dataset is rebuilt with the client level, whose code is read
    // from it below.
    DaneUser::requestOutput(2, output.filePath(QStringLiteral("dane.xls")), dialogs);
    form.PageHeaderBand1BeforePrint(form.PageHeaderBand1, print);
    // The code comes from the dataset's current row. Its name is looked up at level 3, the one
    // that index 2 of the client choice stands for.
    const int client = DtmTovrike->QryContrNive->FieldByName(QStringLiteral("COD_CLIE"))->AsInteger();
    QSqlQuery &names = database->admin().run(
        QStringLiteral("SELECT NOM_NIVE FROM GN_NIVEL WHERE COD_EMPR = 1 AND NUM_NIVE = 3 AND COD_NIVE = %1").arg(client));
    ASSERT_TRUE(names.next());
    // Copied into a string before finish releases the result.
    const QString name = names.value(0).toString().trimmed();
    names.finish();
    // Trimmed on both sides, since the stored name may be padded with blanks.
    EXPECT_EQ(form.QRLblTitulo->Caption().trimmed(), QStringLiteral("Ciudad: Bogotá      Cliente: ") + name);

    // A level above the report's level names nothing.
    FrmTovrike->RGCliente->SetItemIndex(6);
    // No new request is made: the handler goes by the choice as it stands when called. The city
    // part remains and the client label ends with its blank, which is why this caption is compared
    // untrimmed.
    form.PageHeaderBand1BeforePrint(form.PageHeaderBand1, print);
    EXPECT_EQ(form.QRLblTitulo->Caption(), QStringLiteral("Ciudad: Bogotá      Cliente: "));
    EXPECT_TRUE(print);
}

} // namespace
