#pragma once

#include "platform/vcl/Forms.h"

// The report form by level within client within city; for now only the form the module
// creates and frees.
class TRptTovrikNCiudad : public TForm
{
    Q_OBJECT

public:
    explicit TRptTovrikNCiudad(QObject *owner = nullptr);
};

extern TRptTovrikNCiudad *RptTovrikNCiudad;
