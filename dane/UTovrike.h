#pragma once

#include "framework/UPARAREP.h"

// The DANE report's parameter form, the module's main form. For now the base form over the
// contracts query, with the program code set before the base start-up; its parameters and
// report request come with the report itself.
class TFrmTovrike : public TfrmFormaReporte
{
    Q_OBJECT

public:
    explicit TFrmTovrike(QObject *owner = nullptr);

    // The show handler: binds the grid and the selection button to the contracts query, sets
    // the program code, then runs the base start-up.
    void FormCreate(TObject *sender) override;
};

extern TFrmTovrike *FrmTovrike;
