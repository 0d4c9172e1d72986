#pragma once

#include "platform/vcl/Forms.h"

#include "platform/rtl/StringList.h"

class SClientDataSet;
class SDCOMConnection;
class TBitBtn;
class TDataSet;
class TDataSource;
class TEdit;
class TField;
class TImage;
class TLabel;
class TPanel;
class TSpeedButton;
class TZNavegador;
class TZNDBQbe;
class TZPField;
class TZnCmbCodigo;
class TZorvanDBgrid;

// The generic modal lookup: runs a lookup SQL on the application server, shows its rows under
// the caller's titles, narrows them by query-by-example or an incremental search, and hands back
// the chosen row's values of the named columns as text.
class TCaptura : public TForm
{
    Q_OBJECT

public:
    explicit TCaptura(QObject *owner);

    TPanel *Panel2;
    TBitBtn *BitBtnAceptar;
    TBitBtn *BitBtn2;
    TZNDBQbe *ZNDBQbe1;
    TBitBtn *BitBtn3;
    TPanel *Panel1;
    TImage *ImgZorvan;
    TLabel *Label1;
    TLabel *LblVersion;
    TLabel *LblNmVersion;
    TLabel *Label3;
    TZnCmbCodigo *CmbCampos;
    TLabel *Label4;
    TEdit *edtBusqueda;
    TLabel *Label5;
    TEdit *edtValor;
    TSpeedButton *SpeedButton1;
    TZorvanDBgrid *DBGrid1;
    TZNavegador *ZNavegador1;
    TDataSource *Datos1;
    SClientDataSet *CdsTmp;

    // True: the query opens with all its rows on show; false: the query-by-example dialog comes
    // first. Set by CapturarCampo before every lookup.
    bool FBoAbrir = false;
    // One value per variable, in variable order, collected by the accept button.
    TStringList FValores;
    // The column names to collect; trimmed and upper-cased by the accept button.
    TStringList FVariables;
    // Target field names, one per variable; used only with a target dataset.
    TStringList FDestino;
    // Optional dataset that receives the values (not owned).
    TDataSet *FDataSet = nullptr;

    virtual void FormShow(TObject *sender);
    virtual void CdsTmpAfterOpen(TDataSet *dataSet);
    virtual void Datos1DataChange(TObject *sender, TField *field);
    virtual void BitBtnAceptarClick(TObject *sender);
    virtual void DBGrid1DblClick(TObject *sender);
    virtual void CmbCamposClick(TObject *sender);
    virtual void edtBusquedaKeyPress(TObject *sender, QChar &key);
    virtual void edtBusquedaChange(TObject *sender);
    virtual void SpeedButton1Click(TObject *sender);

private:
    void buildLayout();
    void buildButtonPanel();
    void buildBrandPanel();
    void bindEvents();
    void fillColumnChoice();
    // Collects variable i (from 0); false when the collection has to stop.
    bool collectVariable(int i);
    // The target steps for variable i; false when the collection has to stop.
    bool writeTarget(int i);
};

// The one instance, created when the module loads.
extern TCaptura *Captura;
// Set when a double click on the grid accepted a row.
extern bool gBoDobleClic;
// "S": an empty target dataset goes into insert state, one with rows into edit state.
extern QString gStInsertar;
extern QString gStEditar;
// The title list of the current lookup: the caller's own list.
extern const TStringList *gLstTitulos;
// The lookup button being served.
extern TZPField *gZPFieldActual;
// The incremental-search text before the last key press or by-value search.
extern QString gStUltimaBusqueda;

// Runs a lookup in Captura. True when the user accepted a row (the accept button or a double
// click); then valores holds the row's values of the variables as text, else it keeps its lines.
bool CapturarValores(SDCOMConnection *servidor, const TStringList &sql, const TStringList &variables,
                     TStringList &valores, const TStringList &titulos, const QString &titulo);
// CapturarValores with the settings of a lookup button; its Tag 0 opens the rows at once.
bool CapturarCampo(TZPField *campo);
