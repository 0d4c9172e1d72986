#include "QueriesFixture.h"

#include "ModuleTestSupport.h"
#include "TestDatabase.h"

#include "dane/DTovrike.h"
#include "dane/UTovrike.h"
#include "rtl/DateTime.h"
#include "suite/mendrel/SClientDataSet.h"
#include "suite/mendrel/SDCOMConnection.h"
#include "suite/mendrel/TZNDBQbe.h"
#include "vcl/Application.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

struct DaneQueriesTest::Module
{
    IsolatedSuite suite;
    std::unique_ptr<TestDatabase> database;
    ErrorWindows errors;
    bool loaded = false;
};

DaneQueriesTest::DaneQueriesTest() = default;
DaneQueriesTest::~DaneQueriesTest() = default;

void DaneQueriesTest::SetUp()
{
    SKIP_WITHOUT(GetParam());
    m_module = std::make_unique<Module>();
    m_module->database = std::make_unique<TestDatabase>(GetParam(), 30);
    PayrollRows::insert(m_module->database->admin());
    qputenv("ZORVAN_DB", m_module->database->computerName().toLocal8Bit());

    LoadArguments arguments;
    arguments.user = QStringLiteral("ADMIN");
    arguments.token = m_module->database->tokenOf(QStringLiteral("ADMIN"));
    arguments.permissions = QStringLiteral("1ASSSSS");
    ASSERT_NE(loadW(arguments), 0u);
    m_module->loaded = true;
    ASSERT_TRUE(m_module->errors.shown.isEmpty()) << m_module->errors.shown.value(0).message.toStdString();
    ASSERT_EQ(Application().Tag(), 1);

    m_server = std::make_unique<CountingServer>(*FrmTovrike->DCOMCnction);
    for (TClientDataSet *dataSet : DtmTovrike->findChildren<TClientDataSet *>())
        dataSet->SetRemoteServer(m_server.get());
    RunningValues::zero();
}

void DaneQueriesTest::TearDown()
{
    if (m_module && m_module->loaded) {
        EXPECT_TRUE(m_module->errors.shown.isEmpty()) << m_module->errors.shown.value(0).message.toStdString();
        ModuleEntryPoints::get().unload();
    }
    m_server.reset();
    m_module.reset();
}

TDtmTovrike &DaneQueriesTest::dtm()
{
    return *DtmTovrike;
}

TFrmTovrike &DaneQueriesTest::form()
{
    return *FrmTovrike;
}

TestDatabase &DaneQueriesTest::database()
{
    return *m_module->database;
}

void DaneQueriesTest::select(const QbeSelection &selection)
{
    const QVector<QbeField> fields = {{QStringLiteral("COD_CCOS"), QStringLiteral("Centro de Costos"), ftSmallint},
                                      {QStringLiteral("SEX_EMPL"), QStringLiteral("Sexo"), ftFixedChar},
                                      {QStringLiteral("COD_INTE"), QStringLiteral("Código Interno"), ftFixedChar},
                                      {QStringLiteral("APE_EMPL"), QStringLiteral("Apellidos"), ftFixedChar},
                                      {QStringLiteral("NRO_CONT"), QStringLiteral("Nro. Contrato"), ftFixedChar}};
    const QbeQuery query = buildQbeQuery(form().DBQbe1->StoredSQL(), selection, fields,
                                         {true, false, QString(), QStringLiteral("1")});
    SClientDataSet &contracts = *dtm().QryNmContr;
    contracts.Close();
    contracts.SetCommandText(query.commandText);
    for (int i = 0; i < query.params.Count(); ++i) {
        TParam &target = contracts.ParamByName(query.params[i].Name());
        target.SetDataType(query.params[i].DataType());
        target.SetParamType(query.params[i].ParamType());
        target.SetValue(query.params[i].Value());
    }
    contracts.Open();
}

void DaneQueriesTest::selectOwnContracts(const QVector<QbeOrdering> &orderings)
{
    QbeSelection selection;
    selection.conditions = {{QStringLiteral("COD_INTE"), QbeOperator::Equal, PayrollRows::selectedCode, QString()}};
    selection.orderings = orderings;
    select(selection);
}

void DaneQueriesTest::orderByCostCentre()
{
    SClientDataSet &contracts = *dtm().QryNmContr;
    contracts.Close();
    contracts.SQL().Add(QStringLiteral(" order by A.COD_CCOS"));
    contracts.Open();
}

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
        levels->SetItemIndex(level - 1);
    };
    choose(city, f.RBNoCiudad, f.RBFijoCiudad, f.RBNivelCiudad, f.RGCiudad, cityLevel);
    choose(client, f.RBNoCliente, f.RBFijoCliente, f.RBNivelCliente, f.RGCliente, clientLevel);
}

RunningValues RunningValues::current()
{
    return {{gExValFact, gExValSueldo, gExCanHoOr, gExCanHoEx, gExCanHoDo}};
}

void RunningValues::zero()
{
    gExValFact = gExValSueldo = gExCanHoOr = gExCanHoEx = gExCanHoDo = 0;
}
