#pragma once

#include "suite/pastrin/TFrmCliAncestro.h"

#include "platform/rtl/Variant.h"
#include "platform/vcl/Forms.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class Exception;
class Report;
class SClientDataSet;
class SDCOMConnection;
class TApplicationEvents;
class TBitBtn;
class TClientDataSet;
class TDataSet;
class TColorDialog;
class TDataSource;
class TDBText;
class TEdit;
class TField;
class TGridPanel;
class TImage;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TSaveDialog;
class TScrollBox;
class TStringList;
class TZNDBQbe;
class TZNotas;
class TZnCmbCodigo;
class TZorvanDBgrid;

// The base parameter form of a report module. Its start-up (FormCreate, the show handler) logs
// the user in to the application server, honours the menu's launch hand-off, checks the user's
// rights and offers the user's companies with the server's date format. A module's own form
// derives from it, places its parameters in the work area (ScBFrm), and replaces a handler by
// overriding it and calling this one. Create it with TForm::Create: it is visible from its
// definition, so the start-up runs before Create returns. The session values it reads and writes
// are those of framework/SessionValues.h.
class TfrmFormaReporte : public TFrmCliAncestro
{
    Q_OBJECT

public:
    explicit TfrmFormaReporte(QObject *owner = nullptr);
    ~TfrmFormaReporte() override;

    // Components, by area.
    SDCOMConnection *DCOMCnction;
    TClientDataSet *CdsGnEmpre;
    TField *CdsGnEmpreCOD_EMPR;
    TField *CdsGnEmpreINI_EMPR;
    TField *CdsGnEmpreNOM_EMPR;
    TField *CdsGnEmpreBMP_REPO;
    TField *CdsGnEmpreNIT_EMPR;
    TField *CdsGnEmprePAI_EMPR;
    TDataSource *DtsGnEmpre;
    SClientDataSet *QryGnUempr;
    TDataSource *DtsFrm;
    TGridPanel *GridPanel1;
    TPanel *PnlMenu;
    TZnCmbCodigo *cmbEmpresa;
    TZNotas *NotasZorvan;
    TPanel *PnlZorvaN;
    TImage *ImgZorvan;
    TPanel *PnlFrmPrncpal;
    TPanel *Panel2;
    TScrollBox *ScBFrm;
    TLabel *Label1;
    TEdit *EdtTitulo;
    TZorvanDBgrid *DBGFrm;
    TPanel *PnlOkCancel;
    TZNDBQbe *DBQbe1;
    TBitBtn *BitBtnImprimir;
    TBitBtn *BitBtnPrelimin;
    TBitBtn *BitBtnAyuda;
    TBitBtn *BitBtnCancelar;
    TPanel *PnlStatus;
    TPanel *PnlHint;
    TPanel *pnlEmpresa;
    TDBText *dbtEmpresa;
    TPanel *pnlUsuario;
    TPanel *pnlPrograma;
    TPanel *pnlMotor;
    TMainMenu *MnPrincipal;
    TMenuItem *Archivo1;
    TMenuItem *PresentacinPreliminar1;
    TMenuItem *PrepararPgina1;
    TMenuItem *Imprimir1;
    TMenuItem *Exportar1;
    TMenuItem *Texto1;
    TMenuItem *Dbase1;
    TMenuItem *Paradox1;
    TMenuItem *Vacio01;
    TMenuItem *InfoBde;
    TPopupMenu *PpMGrilla;
    TMenuItem *ColorFoco1;
    TMenuItem *DesactivarColores1;
    TMenuItem *ColoresDefault1;
    TMenuItem *ColorFilaA1;
    TMenuItem *ColorFilaB1;
    TColorDialog *ColorGrilla;
    TSaveDialog *Exportar;
    TApplicationEvents *ApplicationEvents;

    // Own fields.
    bool gBoTraza = false;       // log-in result 15
    QString gStSvrVersion;       // log-in result 9
    QString gStSvrDate;          // log-in result 10
    quintptr gHZulError = 0;     // the error library, loaded at the first exception
    uint32_t gWrTamano = 0;      // length the computer name is read with
    QString gStMaquina;
    int16_t gSmCantHilos = 0;    // log-in result 14, at least 1

    // The resting text of the hint panel.
    static QString restingHint();

    // Handlers bound by the stored layout; a derived form overrides them.
    virtual void GnParaRepFormCreate(TObject *sender);
    virtual void FormCreate(TObject *sender);
    virtual void FormClose(TObject *sender, TCloseAction &action);
    virtual void FormDestroy(TObject *sender);
    virtual void FormKeyPress(TObject *sender, QChar &key);
    virtual void cmbEmpresaChange(TObject *sender);
    virtual void NotasZorvanClick(TObject *sender);
    virtual void ImgZorvaNClick(TObject *sender);
    virtual void BitBtnAyudaClick(TObject *sender);
    virtual void BitBtnCancelarClick(TObject *sender);
    virtual void ObjectMouseEnter(TObject *sender);
    virtual void ObjectMouseLeave(TObject *sender);
    virtual void ApplicationEventsModalBegin(TObject *sender);
    virtual void ApplicationEventsModalEnd(TObject *sender);
    // The application's exception and hint handlers while the form lives.
    virtual void AppException(TObject *sender, Exception &error);
    virtual void MostrarAyuda(TObject *sender);
    // Run-time menu items and handlers no stored layout binds.
    virtual void ActivarQBE(TObject *sender);
    virtual void QBE1Click(TObject *sender);
    virtual void MostrarAdmonTareas(TObject *sender);
    virtual void ColorFoco1Click(TObject *sender);
    virtual void ColorFilaA1Click(TObject *sender);
    virtual void ColorFilaB1Click(TObject *sender);
    virtual void ColoresDefault1Click(TObject *sender);
    virtual void DesactivarColores1Click(TObject *sender);
    virtual void CustomColor(TObject *sender);
    virtual void Texto1Click(TObject *sender);
    // The preview event of the reports VqAsignarRptPreview routed here; sender is the report.
    virtual void VqRptPreview(TObject *sender);

    // Start-up steps.
    void AsignarEventosAplicacion();
    void ConfigurarSesion();
    QStringList DireccionesIP();
    void LeerNombreMaquina();
    bool ValidarAcceso(const QString &mensajeBloqueo, bool bloqueado, bool ignorado);
    void ValidarPermisoPrograma();
    void PrepararComponentes();
    void AsignarServidor();
    void PrepararMenuYCursor();

    // Company and status bar.
    void LlenarEmpresas(const TStringList &codigos, const TStringList &nombres);
    void SeleccionarEmpresa();
    void AplicarFormatoFecha(const QString &formato);
    void InicializarQBE();
    void MostrarInfoMotor(const QString &motor, const QString &baseDatos, const QString &servidor);
    void ColorearPaneles(TColor color);
    // The ancestor's remote-function call on this form's connection; pDataOut and pStError are
    // cleared first.
    int ExecRemoteFunction(const QString &FunctionName, const Variant &pDataIn, Variant &pDataOut, QString &pStError);

    // Hints.
    void MostrarHintControl(QObject *object);
    void RestaurarHint();

    // Size limits the host sets: 18 and 2 pixels of the host's own frame come off.
    void CambiarAltura(int Alto);
    void CambiarTamano(int Alto, int Ancho);

    // Notes glyph: NOTASB when the form has notes, NOTAS otherwise.
    void ActualizarIconoNotas();

    // Grid colours and export.
    void GuardarColores();
    // Mode 1: the grid dataset's rows as tab-separated text; mode 2: its XML data packet.
    void ExportarGrilla(int16_t modo, const QString &archivo);
    bool CampoExportable(const TField *campo) const;

    // Routes the preview of every report owned by the data modules to VqRptPreview.
    void VqAsignarRptPreview(const QList<QObject *> &dataModules);

protected:
    // The start-up's work with the log-in results once the user is known to have companies:
    // the company list, the date format, the menus, the notes glyph and the engine caption.
    void takeCompanies(const Variant &results);

private:
    void buildLayout();
    void buildTopBand();
    void buildWorkArea();
    void buildButtonPanel(QWidget *parent);
    void buildStatusBar(QWidget *parent);
    void buildMenus();
    void buildNonVisual();
    void bindEvents();
    void CrearLngDefi();

    // Log-in (results, or the refusal raised) and the launch hand-off (true when one was left).
    Variant programLogin();
    bool consumeLaunchHandOff();
    void hookHover(QObject *control);
    void exportText(TDataSet &dataSet, const QString &archivo);

    int m_loginCode = 0;
    bool m_applicationEventsBound = false;
};
