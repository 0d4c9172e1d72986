#pragma once

#include "platform/vcl/Forms.h"

class TBitBtn;
class TComboBox;
class TDataSource;
class TDBGrid;
class TEdit;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPageControl;
class TPanel;
class TRadioButton;
class TRadioGroup;
class TTabSheet;
class TApplicationEvents;

// A small form built as the module's forms are: controls in buildLayout, events bound in
// bindEvents, visible from its definition. Its handlers record what ran in `log`.
class TFrmPrueba : public TForm
{
    Q_OBJECT

public:
    explicit TFrmPrueba(QObject *owner, bool visible = true);

    QStringList log;

    TMainMenu *MnPrincipal;
    TMenuItem *Archivo1;
    TMenuItem *Imprimir1;
    TPanel *PnlStatus;
    TPageControl *PgcParametros;
    TTabSheet *TSGeneral;
    TTabSheet *TSTitulos;
    TLabel *Label1;
    TEdit *EdtCodigo;
    TEdit *EdtNombre;
    TComboBox *cmbEmpresa;
    TRadioGroup *RGTipo;
    TRadioButton *RBNoCiudad;
    TRadioButton *RBFijoCiudad;
    TEdit *EdtCiudad;
    TDataSource *DtsFrm;
    TDBGrid *DBGFrm;
    TBitBtn *BitBtnAceptar;
    TBitBtn *BitBtnCancelar;
    TApplicationEvents *ApplicationEvents;

    virtual void FormCreate(TObject *sender);
    virtual void FormShow(TObject *sender);
    virtual void FormClose(TObject *sender, TCloseAction &action);
    virtual void FormDestroy(TObject *sender);
    virtual void FormKeyPress(TObject *sender, QChar &key);
    virtual void BitBtnAceptarClick(TObject *sender);
    virtual void RGTipoClick(TObject *sender);
    virtual void RBNoCiudadClick(TObject *sender);
    virtual void RBFijoCiudadClick(TObject *sender);
    virtual void cmbEmpresaChange(TObject *sender);
    virtual void EdtCodigoChange(TObject *sender);

    TCloseAction closeAction = caHide;

private:
    void buildLayout(bool visible);
    void bindEvents();
};
