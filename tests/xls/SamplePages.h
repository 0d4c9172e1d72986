#pragma once

#include "platform/report/ReportPages.h"

// Prepared pages shaped like the cost-centre report: Letter landscape, the column headings with
// "Cantidad Personas" over "Hombres" and "Mujeres", one line per group with its head counts and
// five figures, a totals line at the end. With page bands each page carries the page header
// (framed headings) and the page footer; without them the headings print once, as in
// spreadsheet mode. Group g has the figures groupFigure(g, 0..4).
ReportPages samplePages(int groups, int groupsPerPage, bool withPageBands);

double groupFigure(int group, int figure);
// The figure as the report shows it under the es_CO settings ("1.234,56").
QString shownFigure(double value);
