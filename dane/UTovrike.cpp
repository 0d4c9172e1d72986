#include "UTovrike.h"

#include "DTovrike.h"

#include "platform/data/DataSource.h"
#include "framework/SessionValues.h"
#include "suite/mendrel/SClientDataSet.h"
#include "suite/mendrel/SDCOMConnection.h"
#include "suite/mendrel/TZNDBQbe.h"
#include "suite/mendrel/TZNotas.h"

TFrmTovrike *FrmTovrike = nullptr;

TFrmTovrike::TFrmTovrike(QObject *owner)
    : TfrmFormaReporte(owner)
{
    setObjectName(QStringLiteral("FrmTovrike"));
    SetCaption(QStringLiteral("GESTION ADMON. REC. HUMANOS - Nómina - Reporte DANE"));
    resize(769, 480);
    NotasZorvan->TituloForma = QStringLiteral("Reporte DANE");
    NotasZorvan->Forma = QStringLiteral("FrmTovrike");
    // The form is shown while it is created (its start-up runs then), before any host holds
    // it: kept off the screen until TForm::embedInto puts it inside the host's window, it never
    // flashes up as a window of its own.
    setAttribute(Qt::WA_DontShowOnScreen);
    // The data module, created first, runs its queries through this form's connection.
    if (DtmTovrike)
        DtmTovrike->SetRemoteServer(DCOMCnction);
}

void TFrmTovrike::FormCreate(TObject *sender)
{
    DtsFrm->SetDataSet(DtmTovrike->QryNmContr);
    DBQbe1->SetDataset(DtmTovrike->QryNmContr);
    // The program code goes out at log-in, so it comes before the base start-up.
    gStPrograma = QStringLiteral("ROzuzuve");
    TfrmFormaReporte::FormCreate(sender);
}
