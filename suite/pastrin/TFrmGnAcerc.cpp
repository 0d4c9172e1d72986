#include "TFrmGnAcerc.h"

#include "suite/mendrel/controls/SuiteGlyphs.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StdCtrls.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

QPointer<TFrmGnAcerc> FrmGnAcerc;

TFrmGnAcerc::TFrmGnAcerc(QObject *owner)
    : TForm(owner)
{
    setObjectName(QStringLiteral("FrmGnAcerc"));
    SetCaption(QStringLiteral("Acerca de"));
    SetBorderStyle(bsDialog);
    SetBorderIcons(biSystemMenu);
    buildLayout();
}

void TFrmGnAcerc::buildLayout()
{
    registerSuiteGlyphs();
    ImgLogo = new TImage(this, QStringLiteral("ImgLogo"));
    ImgLogo->SetPicture(LoadBitmapResource(QStringLiteral("ZORVANLOGO")));
    LblTitulo = new TLabel(this, QStringLiteral("LblTitulo"));
    QFont titleFont = LblTitulo->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    LblTitulo->setFont(titleFont);
    LblPrograma = new TLabel(this, QStringLiteral("LblPrograma"));
    LblFechaMenu = new TLabel(this, QStringLiteral("LblFechaMenu"));
    LblVersionMenu = new TLabel(this, QStringLiteral("LblVersionMenu"));
    LblFechaServidor = new TLabel(this, QStringLiteral("LblFechaServidor"));
    LblVersionServidor = new TLabel(this, QStringLiteral("LblVersionServidor"));
    BtnAceptar = new TBitBtn(this, QStringLiteral("BtnAceptar"));
    BtnAceptar->SetCaption(QStringLiteral("&Aceptar"));
    BtnAceptar->SetModalResult(mrOk);
    BtnAceptar->SetDefault(true);
    BtnAceptar->SetCancel(true);

    auto *details = new QFormLayout;
    details->addRow(QStringLiteral("Programa:"), LblPrograma);
    details->addRow(QStringLiteral("Fecha del menú:"), LblFechaMenu);
    details->addRow(QStringLiteral("Versión del menú:"), LblVersionMenu);
    details->addRow(QStringLiteral("Fecha del servidor:"), LblFechaServidor);
    details->addRow(QStringLiteral("Versión del servidor:"), LblVersionServidor);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnAceptar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ImgLogo, 0, Qt::AlignHCenter);
    layout->addWidget(LblTitulo, 0, Qt::AlignHCenter);
    layout->addLayout(details);
    layout->addLayout(buttons);
}

void TFrmGnAcerc::PGn_Acercade(const QString &titulo, const QString &programa, const QString &fechaMenu,
                               const QString &versionMenu, const QString &fechaServidor,
                               const QString &versionServidor)
{
    SetCaption(QStringLiteral("Acerca de ") + titulo);
    LblTitulo->SetCaption(titulo);
    LblPrograma->SetCaption(programa);
    LblFechaMenu->SetCaption(fechaMenu);
    LblVersionMenu->SetCaption(versionMenu);
    LblFechaServidor->SetCaption(fechaServidor);
    LblVersionServidor->SetCaption(versionServidor);
}
