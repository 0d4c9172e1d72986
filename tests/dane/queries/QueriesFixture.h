#pragma once

#include "tests/dane/support/DaneModuleTest.h"

#include <array>

enum class Title { No, Fijo, Nivel };

// The shared module fixture on a demo database of the test's engine, with the tests' own
// payroll rows (PayrollRows.h) and the five running values zeroed.
class DaneQueriesTest : public DaneModuleTest, public testing::WithParamInterface<Engine>
{
protected:
    void SetUp() override;
    Engine engine() const override { return GetParam(); }

    // Requests of the provider since the recording was last cleared.
    int requestsOf(const QString &provider) const;

    // Selects the contracts whose field equals the value through the selection dialog; the open
    // moves onto the first row.
    void selectEqual(const QString &field, const QString &value, const QStringList &orderingLabels = {});
    // The tests' own three contracts.
    void selectOwnContracts(const QStringList &orderingLabels = {});
    // Appends the cost-centre ordering line, as the cost-centre report does.
    void orderByCostCentre();

    // The report parameters of a request on the tests' prototypes, process date 15 March 2024.
    void setReportParameters(int16_t level, const QString &table = QStringLiteral("nm_preno"));
    void setTitles(Title city, int cityLevel, Title client, int clientLevel);
};

// The five running values, in the order of the figures.
using RunningValues = std::array<long double, 5>;
RunningValues runningValues();
void zeroRunningValues();
