#pragma once

#include "rtl/Component.h"

class SClientDataSet;

// The DANE report's data module; for now only the contracts query the parameter form's grid
// and selection button work on.
class TDtmTovrike : public TComponent
{
    Q_OBJECT

public:
    explicit TDtmTovrike(QObject *owner = nullptr);

    // The contracts joined with their employees. Its remote server is the parameter form's
    // connection, which the form assigns when it is created.
    SClientDataSet *QryNmContr;

private:
    void buildQryNmContr();
};

extern TDtmTovrike *DtmTovrike;
