// The contracts query's record count and cost-centre names, through the selection button.
#include "tests/dane/support/DaneModuleTest.h"
#include "tests/appserver/TestDatabase.h"

#include "dane/DTovrike.h"
#include "dane/UTovrike.h"
#include "suite/mendrel/SClientDataSet.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// Contracts of company 1 that only this test's selection finds, by their internal code.
const QString ownCode = QStringLiteral("TSTCC");

// One contract to insert, together with the cost-centre name its row should show.
struct OwnContract
{
    // A floating-point type because the employee codes, such as 9100000001, do not fit in 32 bits.
    double employee;
    const char *number;
    // A default-constructed value is bound as NULL, which stands for a contract with no cost
    // centre.
    QVariant costCentre;
    const char *expectedName;
};

// Covers a missing, an unknown and a valid cost centre. The valid one appears twice, to show that
// the name is requested for each row and not remembered.
const OwnContract ownContracts[] = {
    {9100000001, "CC-NULO", QVariant(), ""},
    {9100000002, "CC-AJENO", 999, ""}, // no such cost centre in the company
    {9100000003, "CC-ADMIN-1", 10, "Administración"},
    {9100000004, "CC-ADMIN-2", 10, "Administración"},
};

class ContractsQuery : public DaneModuleTest
{
protected:
    void SetUp() override
    {
        DaneModuleTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the inserts would run on a database or form that may not exist.
        if (HasFatalFailure())
            return;
        for (const OwnContract &contract : ownContracts) {
            // The code that the tests select by is stored with the employee, so each contract
            // needs an employee row of its own.
            sql().run(QStringLiteral("INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, NOM_EMPL, APE_EMPL, COD_INTE, SEX_EMPL) "
                                     "VALUES (1, ?, 'Prueba', ?, ?, 'F')"),
                      {contract.employee, QString::fromLatin1(contract.number), ownCode});
            sql().run(QStringLiteral("INSERT INTO NM_CONTR (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, COD_EMPL, "
                                     "NRO_CONT, COD_CCOS, IND_ACTI) VALUES ('ADMIN', '2024-01-02 08:00:00', 'I', 1, ?, "
                                     "?, ?, 'A')"),
                      {contract.employee, QString::fromLatin1(contract.number), contract.costCentre});
        }
    }

    QString countCaption() const { return form().LblNroRegi->Caption(); }
};

TEST_F(ContractsQuery, TheRecordCountFollowsEachSelection)
{
    // The start-up's empty selection, counted while the form was still being created.
    EXPECT_EQ(countCaption(), QStringLiteral("Nro. de Registros Seleccionados : 0"));

    // The two selections go from 0 to 4 and back to 0, so a caption that is updated only when
    // records are found would fail.
    selectWhere(QStringLiteral("COD_INTE"), QbeOperator::Equal, ownCode);
    EXPECT_EQ(dtm().QryNmContr->RecordCount(), 4);
    EXPECT_EQ(countCaption(), QStringLiteral("Nro. de Registros Seleccionados : 4"));

    selectWhere(QStringLiteral("COD_INTE"), QbeOperator::Equal, QStringLiteral("NADIE"));
    EXPECT_EQ(countCaption(), QStringLiteral("Nro. de Registros Seleccionados : 0"));
}

TEST_F(ContractsQuery, EachRowAsksForItsOwnCostCentreNameEmptyWhenThereIsNone)
{
    selectWhere(QStringLiteral("COD_INTE"), QbeOperator::Equal, ownCode);
    SClientDataSet &contracts = *dtm().QryNmContr;
    // Forgets the requests of the selection itself, so that the count below covers only the walk
    // through the rows.
    server().clear();
    int rows = 0;
    for (contracts.First(); !contracts.Eof(); contracts.Next()) {
        const QString number = contracts.FieldByName(QStringLiteral("NRO_CONT"))->AsString().trimmed();
        // Rows are matched by contract number because the query's order is not part of the test.
        const auto own = std::find_if(std::begin(ownContracts), std::end(ownContracts),
                                      [&](const OwnContract &c) { return number == QLatin1String(c.number); });
        // Has to stop the test here, since the following lines dereference the result.
        ASSERT_NE(own, std::end(ownContracts)) << number.toStdString();
        SCOPED_TRACE(own->number);
        EXPECT_EQ(contracts.FieldByName(QStringLiteral("DtfNomCCos"))->AsString().trimmed(),
                  QString::fromUtf8(own->expectedName));
        ++rows;
    }
    EXPECT_EQ(rows, 4);
    // One name request per row calculation, for the company and the row's cost centre (0 for none).
    const auto requests = server().requestsOf(QStringLiteral("DtsPGnCcost"));
    ASSERT_EQ(requests.size(), 4);
    QList<int> costCentres;
    for (const auto &request : requests) {
        EXPECT_EQ(request.params.ParamByName(QStringLiteral("codempr")).Value(), Variant(int16_t(1)));
        EXPECT_EQ(request.params.ParamByName(QStringLiteral("codccos")).DataType(), ftSmallint);
        costCentres << request.params.ParamByName(QStringLiteral("codccos")).AsInteger();
    }
    // Sorted for the same reason as the match by number: only the set of requests counts. NULL
    // arrives as 0, the shared centre 10 twice, and 999 is asked for although it has no name.
    std::sort(costCentres.begin(), costCentres.end());
    EXPECT_EQ(costCentres, (QList<int>{0, 10, 10, 999}));
}

} // namespace
