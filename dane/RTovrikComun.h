#pragma once

#include <QString>

#include <cstdint>

class FormBand;
class FormDBText;
class FormElement;
class FormLabel;
class TDataSet;
class TRptReporteMaestro;

// What the three DANE report forms share: their working values, the columns of the group line
// and of the totals line with their titles, and the steps of their band handlers.
class TRptTovrikComun
{
public:
    // Men and women and the five figures of the current group.
    int32_t gInHomb = 0;
    int32_t gInMuje = 0;
    long double gExValFact = 0;
    long double gExValSueldo = 0;
    long double gExCanHoOr = 0;
    long double gExCanHoEx = 0;
    long double gExCanHoDo = 0;
    // The same of the report (of the client in the city-and-client form).
    int32_t gInHombTot = 0;
    int32_t gInMujeTot = 0;
    long double gExValFactTot = 0;
    long double gExValSueldoTot = 0;
    long double gExCanHoOrTot = 0;
    long double gExCanHoExTot = 0;
    long double gExCanHoDoTot = 0;

    // Column titles.
    FormLabel *QRLabel1;
    FormLabel *QRLabel2;
    FormLabel *QRLabel3;
    FormLabel *QRLabel4;
    FormLabel *QRLabel9;
    FormLabel *QRLabel10;
    FormLabel *QRLabel11;
    FormLabel *QRLabel12;
    FormLabel *QRLabel13;
    FormLabel *QRLabel14;
    FormLabel *QRLabel15;
    FormLabel *QRLabel16;
    // Group line.
    FormDBText *QRDBText1;
    FormLabel *QRLblnom_ccos;
    FormLabel *QRLblHomb;
    FormLabel *QRLblMuje;
    FormLabel *QRLblValorFact;
    FormLabel *QRLblValSueldo;
    FormLabel *QRLblCanHoOr;
    FormLabel *QRLblCanHoEx;
    FormLabel *QRLblCanHoDo;
    // Totals line.
    FormLabel *QRLabel5;
    FormLabel *QRLblHombTot;
    FormLabel *QRLblMujeTot;
    FormLabel *QRLblValorFactTot;
    FormLabel *QRLblValSueldoTot;
    FormLabel *QRLblCanHoOrTot;
    FormLabel *QRLblCanHoExTot;
    FormLabel *QRLblCanHoDoTot;

protected:
    TRptTovrikComun() = default;
    ~TRptTovrikComun() = default;

    struct Geometry
    {
        double codeWidth;        // 15.3 by cost centre, 13.8 by level
        double nameLeft = 19.1;  // the name column
        double nameWidth = 104.0;
        double titleBandHeight = 13.2;
    };
    // The landscape page and the master's header and columns as the DANE forms have them, the
    // column titles, the group line in groupFooter and the totals line in totalsBand.
    void buildColumns(TRptReporteMaestro &form, const QString &codeTitle, const Geometry &geometry,
                      FormBand *groupFooter, FormBand *totalsBand);

    void zeroGroup();
    void zeroTotals();
    // Counts the row's sex ("M" exactly is a man) and adds its five figures to the group.
    void countRow(const TDataSet &data, const QString &employeeField, bool billedFromAccumulation);
    // The group's counts and figures into the group line, then into the totals.
    void closeGroup();
    void showTotals();
};

// Moves an element, keeping its size.
void moveElement(FormElement *element, double left, double top);

// The level name of the level query's current row, for the level forms' group line.
QString levelNameOfRow(const TDataSet &levels);
