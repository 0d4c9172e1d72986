#pragma once

#include "platform/vcl/Forms.h"

// The report form by cost centre; for now only the form the module creates and frees.
class TRptTovrikC : public TForm
{
    Q_OBJECT

public:
    explicit TRptTovrikC(QObject *owner = nullptr);
};

extern TRptTovrikC *RptTovrikC;
