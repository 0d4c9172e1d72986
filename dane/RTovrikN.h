#pragma once

#include "platform/vcl/Forms.h"

// The report form by level; for now only the form the module creates and frees.
class TRptTovrikN : public TForm
{
    Q_OBJECT

public:
    explicit TRptTovrikN(QObject *owner = nullptr);
};

extern TRptTovrikN *RptTovrikN;
