/*
 * Brings the form, the module and the database into a known state for the query tests. After
 * SetUp, a test picks contracts, sets the report parameters and titles, and then asks the module
 * for its query. Contracts are chosen through the selection dialog, while the parameters go
 * straight into the module's fields. The running values are globals that outlive a test, hence
 * their reset in SetUp.
 */
#include "QueriesFixture.h"

#include "PayrollRows.h"

#include "tests/appserver/TestDatabase.h"

#include "dane/DTovrike.h"
#include "dane/UTovrike.h"
#include "platform/rtl/DateTime.h"
#include "suite/mendrel/QbeDialog.h"
#include "suite/mendrel/SClientDataSet.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

void DaneQueriesTest::SetUp()
{
    SKIP_WITHOUT(GetParam());
    DaneModuleTest::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so without this check the
    // inserts would run on a half-prepared fixture.
    if (HasFatalFailure())
        return;
    PayrollRows::insert(sql());
    zeroRunningValues();
}

int DaneQueriesTest::requestsOf(const QString &provider) const
{
    return int(server().requestsOf(provider).size());
}

void DaneQueriesTest::selectEqual(const QString &field, const QString &value, const QStringList &orderingLabels)
{
    select([&](TFrmQbeSeleccion &dialog) {
        chooseCondition(dialog, field, QbeOperator::Equal, value);
        // The orderings apply in the order of the labels, each one descending.
        for (const QString &label : orderingLabels)
            chooseOrdering(dialog, label, true);
        press(dialog, QStringLiteral("BtnAceptar"));
    });
}

void DaneQueriesTest::selectOwnContracts(const QStringList &orderingLabels)
{
    selectEqual(QStringLiteral("COD_INTE"), PayrollRows::selectedCode, orderingLabels);
}

// Adds a line on every call, so it expects a text without an ordering; a second call would give
// two ORDER BY clauses. Reopening runs the changed text.
void DaneQueriesTest::orderByCostCentre()
{
    SClientDataSet &contracts = *dtm().QryNmContr;
    contracts.Close();
    contracts.SQL().Add(QStringLiteral(" order by A.COD_CCOS"));
    contracts.Open();
}

// The prototypes are assigned in figure order, 901 to 905, matching runningValues(). Level 8
// selects RMT.
void DaneQueriesTest::setReportParameters(int16_t level, const QString &table)
{
    TDtmTovrike &module = dtm();
    module.gSmCodProtFact = int16_t(PayrollRows::figurePrototypes[0]);
    module.gSmCodProtSuel = int16_t(PayrollRows::figurePrototypes[1]);
    module.gSmCodProtHoOr = int16_t(PayrollRows::figurePrototypes[2]);
    module.gSmCodProtHoEx = int16_t(PayrollRows::figurePrototypes[3]);
    module.gSmCodProtHoDo = int16_t(PayrollRows::figurePrototypes[4]);
    module.gDtFecProc = EncodeDate(2024, 3, 15);
    module.gSmNumNive = level;
    module.gStTabla = table;
}

void DaneQueriesTest::setTitles(Title city, int cityLevel, Title client, int clientLevel)
{
    TFrmTovrike &f = form();
    const auto choose = [](Title title, TRadioButton *no, TRadioButton *fijo, TRadioButton *nivel, TRadioGroup *levels,
                           int level) {
        (title == Title::No ? no : title == Title::Fijo ? fijo : nivel)->SetChecked(true);
        // Levels count from 1 and items from 0, so level 7 selects item 6. The item is set even
        // for No and Fijo, which lets a test show that it is then ignored.
        levels->SetItemIndex(level - 1);
    };
    choose(city, f.RBNoCiudad, f.RBFijoCiudad, f.RBNivelCiudad, f.RGCiudad, cityLevel);
    choose(client, f.RBNoCliente, f.RBFijoCliente, f.RBNivelCliente, f.RGCliente, clientLevel);
}

RunningValues runningValues()
{
    return {gExValFact, gExValSueldo, gExCanHoOr, gExCanHoEx, gExCanHoDo};
}

void zeroRunningValues()
{
    gExValFact = gExValSueldo = gExCanHoOr = gExCanHoEx = gExCanHoDo = 0;
}
