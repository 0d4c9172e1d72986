#pragma once

#include "platform/vcl/Forms.h"

#include <QPointer>

class TBitBtn;
class TImage;
class TLabel;

// The suite's about box: the product logo, the title, the program code, the menu's and the
// server's dates and versions, and an "Aceptar" button that closes it. Filled with
// PGn_Acercade, then shown with ShowModal.
class TFrmGnAcerc : public TForm
{
    Q_OBJECT

public:
    explicit TFrmGnAcerc(QObject *owner = nullptr);

    void PGn_Acercade(const QString &titulo, const QString &programa, const QString &fechaMenu,
                      const QString &versionMenu, const QString &fechaServidor, const QString &versionServidor);

    TImage *ImgLogo;
    TLabel *LblTitulo;
    TLabel *LblPrograma;
    TLabel *LblFechaMenu;
    TLabel *LblVersionMenu;
    TLabel *LblFechaServidor;
    TLabel *LblVersionServidor;
    TBitBtn *BtnAceptar;

private:
    void buildLayout();
};

// The package's variable for the about box on display; set by whoever creates one.
extern QPointer<TFrmGnAcerc> FrmGnAcerc;
