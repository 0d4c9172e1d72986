#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

class TClientDataSet;

// Opens a remote query with its parameters set from an ordered list of values, one per parameter
// position. A query already open with the same values is not fetched again. Empty and null values
// leave their parameter as it is. The query ends on its first row when it holds rows.
void AbrirConsulta(TClientDataSet &query, VariantList values);

// The first day of the date's month at 00:00.
TDateTime PrimerDiaMes(TDateTime date);
