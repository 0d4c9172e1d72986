#include "TestForm.h"

#include "platform/vcl/AppEvnts.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include "platform/data/DataSource.h"

TFrmPrueba::TFrmPrueba(QObject *owner, bool visible)
    : TForm(owner)
{
    buildLayout(visible);
    bindEvents();
}

void TFrmPrueba::buildLayout(bool visible)
{
    setObjectName(QStringLiteral("FrmPrueba"));
    SetCaption(QStringLiteral("Forma de prueba"));
    SetKeyPreview(true);
    resize(480, 360);
    setColor(this, clBtnFace);

    MnPrincipal = new TMainMenu(this, QStringLiteral("MnPrincipal"));
    Archivo1 = new TMenuItem(this, QStringLiteral("Archivo1"));
    Archivo1->SetCaption(QStringLiteral("&Archivo"));
    MnPrincipal->Items()->Add(Archivo1);
    Imprimir1 = new TMenuItem(this, QStringLiteral("Imprimir1"));
    Imprimir1->SetCaption(QStringLiteral("Imprimir ..."));
    Archivo1->Add(Imprimir1);
    SetMenu(MnPrincipal);

    PnlStatus = new TPanel(this, QStringLiteral("PnlStatus"));
    PnlStatus->resize(480, 22);
    PnlStatus->SetBevelOuter(bvLowered);
    PnlStatus->SetAlignment(taLeftJustify);
    PnlStatus->SetCaption(QStringLiteral("Listo"));
    setAlign(PnlStatus, alBottom);

    PgcParametros = new TPageControl(this, QStringLiteral("PgcParametros"));
    PgcParametros->resize(480, 150);
    setAlign(PgcParametros, alTop);
    TSGeneral = new TTabSheet(PgcParametros, QStringLiteral("TSGeneral"));
    TSGeneral->SetCaption(QStringLiteral("Información &General"));
    TSTitulos = new TTabSheet(PgcParametros, QStringLiteral("TSTitulos"));
    TSTitulos->SetCaption(QStringLiteral("Titulos de Niveles"));
    TSTitulos->SetTabVisible(false);

    Label1 = new TLabel(TSGeneral, QStringLiteral("Label1"));
    Label1->SetCaption(QStringLiteral("Código"));
    Label1->setGeometry(8, 8, 60, 16);
    EdtCodigo = new TEdit(TSGeneral, QStringLiteral("EdtCodigo"));
    EdtCodigo->setGeometry(8, 26, 80, 21);
    EdtNombre = new TEdit(TSGeneral, QStringLiteral("EdtNombre"));
    EdtNombre->setGeometry(92, 26, 180, 21);
    EdtNombre->setReadOnly(true);
    setColor(EdtNombre, clInfoBk);
    cmbEmpresa = new TComboBox(TSGeneral, QStringLiteral("cmbEmpresa"));
    cmbEmpresa->SetStyle(csDropDownList);
    cmbEmpresa->SetItems({QStringLiteral("Empresa Uno"), QStringLiteral("Empresa Dos")});
    cmbEmpresa->SetItemIndex(0);
    cmbEmpresa->setGeometry(8, 56, 180, 21);
    RGTipo = new TRadioGroup(TSGeneral, QStringLiteral("RGTipo"));
    RGTipo->SetCaption(QStringLiteral("  Tipo  "));
    RGTipo->SetItems({QStringLiteral("Centro de Costos"), QStringLiteral("Niveles")});
    RGTipo->SetItemIndex(0);
    RGTipo->setGeometry(284, 4, 180, 80);

    RBNoCiudad = new TRadioButton(TSTitulos, QStringLiteral("RBNoCiudad"));
    RBNoCiudad->SetCaption(QStringLiteral("No Incluir"));
    RBNoCiudad->SetChecked(true);
    RBNoCiudad->setGeometry(8, 8, 100, 20);
    RBFijoCiudad = new TRadioButton(TSTitulos, QStringLiteral("RBFijoCiudad"));
    RBFijoCiudad->SetCaption(QStringLiteral("Fijo"));
    RBFijoCiudad->setGeometry(8, 30, 100, 20);
    EdtCiudad = new TEdit(TSTitulos, QStringLiteral("EdtCiudad"));
    EdtCiudad->setGeometry(120, 30, 120, 21);
    EdtCiudad->hide();

    DtsFrm = new TDataSource(this, QStringLiteral("DtsFrm"));
    DBGFrm = new TDBGrid(this, QStringLiteral("DBGFrm"));
    DBGFrm->SetDataSource(DtsFrm);
    DBGFrm->setGeometry(0, 180, 480, 110);

    BitBtnAceptar = new TBitBtn(this, QStringLiteral("BitBtnAceptar"));
    BitBtnAceptar->SetCaption(QStringLiteral("&Aceptar"));
    BitBtnAceptar->SetDefault(true);
    BitBtnAceptar->SetModalResult(mrOk);
    BitBtnAceptar->setGeometry(280, 296, 92, 29);
    setHint(BitBtnAceptar, QStringLiteral("Aceptar los parámetros"));
    BitBtnCancelar = new TBitBtn(this, QStringLiteral("BitBtnCancelar"));
    BitBtnCancelar->SetCaption(QStringLiteral("&Cancelar"));
    BitBtnCancelar->SetCancel(true);
    BitBtnCancelar->SetModalResult(mrCancel);
    BitBtnCancelar->setGeometry(378, 296, 92, 29);

    ApplicationEvents = new TApplicationEvents(this, QStringLiteral("ApplicationEvents"));

    SetVisible(visible);
}

void TFrmPrueba::bindEvents()
{
    OnCreate = bind(this, &TFrmPrueba::FormCreate);
    OnShow = bind(this, &TFrmPrueba::FormShow);
    OnClose = bind(this, &TFrmPrueba::FormClose);
    OnDestroy = bind(this, &TFrmPrueba::FormDestroy);
    OnKeyPress = bind(this, &TFrmPrueba::FormKeyPress);
    BitBtnAceptar->OnClick = bind(this, &TFrmPrueba::BitBtnAceptarClick);
    RGTipo->OnClick = bind(this, &TFrmPrueba::RGTipoClick);
    RBNoCiudad->OnClick = bind(this, &TFrmPrueba::RBNoCiudadClick);
    RBFijoCiudad->OnClick = bind(this, &TFrmPrueba::RBFijoCiudadClick);
    cmbEmpresa->OnChange = bind(this, &TFrmPrueba::cmbEmpresaChange);
    EdtCodigo->OnChange = bind(this, &TFrmPrueba::EdtCodigoChange);
}

void TFrmPrueba::FormCreate(TObject *) { log << QStringLiteral("create"); }
void TFrmPrueba::FormShow(TObject *) { log << QStringLiteral("show"); }

void TFrmPrueba::FormClose(TObject *, TCloseAction &action)
{
    log << QStringLiteral("close");
    action = closeAction;
}

void TFrmPrueba::FormDestroy(TObject *) { log << QStringLiteral("destroy"); }
void TFrmPrueba::FormKeyPress(TObject *, QChar &) {}
void TFrmPrueba::BitBtnAceptarClick(TObject *) { log << QStringLiteral("aceptar"); }
void TFrmPrueba::RGTipoClick(TObject *) { log << QStringLiteral("tipo %1").arg(RGTipo->ItemIndex()); }
void TFrmPrueba::RBNoCiudadClick(TObject *) { EdtCiudad->setVisible(!RBNoCiudad->Checked()); }
void TFrmPrueba::RBFijoCiudadClick(TObject *) { EdtCiudad->setVisible(RBFijoCiudad->Checked()); }
void TFrmPrueba::cmbEmpresaChange(TObject *) { log << QStringLiteral("empresa %1").arg(cmbEmpresa->ItemIndex()); }
void TFrmPrueba::EdtCodigoChange(TObject *) { EdtNombre->SetText(QStringLiteral("Nombre ") + EdtCodigo->Text()); }
