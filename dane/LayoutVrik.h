#pragma once

#include "platform/report/ReportEvents.h"
#include "platform/report/ReportLayout.h"

#include <functional>

class Report;

// The three DANE report layouts: one line per group with its head counts and five figures,
// then totals.
enum class VrikLayout {
    CostCentre, // frxVrikC: groups of "QryNmContr" by COD_CCOS, report totals
    Level,      // frxVrikN: groups of "QryContrNive" by COD_NIVE, report totals
    LevelCity   // frxVrikNCiudad: city, client and level groups, totals per client
};

// Page, bands, cells and declared variables of a layout.
ReportLayout vrikLayout(VrikLayout kind);

// The user name of the dataset the layout walks.
QString vrikMasterDataSet(VrikLayout kind);

// Binds the layout's script to the report: the spreadsheet switch (gBoShowBand), counting men
// ("M" exactly) and women, the group line's totals, the client totals with their page breaks,
// and the script's own counters as report variables. Every other variable goes to
// moduleValues. resetFigures zeroes the module's running values: it runs when a run starts
// and when each inner group starts, so that each group line shows its own group's figures.
void bindVrikScript(Report &report, VrikLayout kind, GetValueEvent moduleValues, std::function<void()> resetFigures);
