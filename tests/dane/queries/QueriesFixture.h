#pragma once

#include "PayrollRows.h"

#include "suite/appserver/DatabaseLocation.h"
#include "suite/mendrel/QbeSelection.h"

#include <gtest/gtest.h>

#include <memory>

class TDtmTovrike;
class TestDatabase;
class TFrmTovrike;

enum class Title { No, Fijo, Nivel };

// The module loaded on a demo database of the test's engine with the tests' own payroll rows,
// company 1 chosen; every request of the data module's datasets passes through a counter.
class DaneQueriesTest : public testing::TestWithParam<Engine>
{
protected:
    DaneQueriesTest();
    ~DaneQueriesTest() override;
    void SetUp() override;
    void TearDown() override;

    TDtmTovrike &dtm();
    TFrmTovrike &form();
    TestDatabase &database();

    // Reopens the contracts query with the selection's conditions and orderings, as the
    // query-by-example button writes them (values as :qbeN parameters, company 1).
    void select(const QbeSelection &selection);
    // The tests' own three contracts, by their internal code.
    void selectOwnContracts(const QVector<QbeOrdering> &orderings = {});
    // Appends the cost-centre ordering line, as the cost-centre report does.
    void orderByCostCentre();

    // The report parameters of a request on the tests' prototypes, process date 15 March 2024.
    void setReportParameters(int16_t level, const QString &table = QStringLiteral("nm_preno"));
    void setTitles(Title city, int cityLevel, Title client, int clientLevel);

    std::unique_ptr<CountingServer> m_server;

private:
    struct Module;
    std::unique_ptr<Module> m_module;
};

// The five running values, in the order of the figures.
struct RunningValues
{
    long double values[5];
    static RunningValues current();
    static void zero();
};
