#pragma once

#include "platform/data/ClientDataSet.h"
#include "platform/data/InMemoryProvider.h"
#include "platform/report/Report.h"

#include <memory>

// A small demo report on the engine: page header with a logo and Spanish text, column headings,
// a city group and a client group with totals, a report summary and a page footer. The running
// figures are summed by the dataset's after-scroll event and zeroed by the group header events.
class DemoReport
{
public:
    // rows: contract rows spread over clients of two cities.
    explicit DemoReport(int clients = 6, int rowsPerClient = 3);

    Report report;
    std::unique_ptr<TClientDataSet> company;
    std::unique_ptr<TClientDataSet> contracts;

private:
    void buildLayout();
    void bindEvents();
    void openData(int clients, int rowsPerClient);

    InMemoryProvider m_provider;
    double m_clientSum = 0;
    double m_citySum = 0;
    double m_total = 0;
    int m_clientRows = 0;
};

// A logo picture as PNG bytes.
QByteArray demoLogo();
