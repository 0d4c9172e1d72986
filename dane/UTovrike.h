#pragma once

#include "framework/UPARAREP.h"

class SClientDataSet;
class TEdit;
class TGroupBox;
class TLabel;
class TPageControl;
class TRadioButton;
class TRadioGroup;
class TTabSheet;
class TZPField;
class TZnFecha;

// The DANE report's parameter form, the module's main form: the base form over the contracts
// query, with three pages of report parameters above the grid and one report request behind the
// preview and print controls.
class TFrmTovrike : public TfrmFormaReporte
{
    Q_OBJECT

public:
    explicit TFrmTovrike(QObject *owner = nullptr);

    // Work area: the pages above the grid and the record count between them.
    TPageControl *PageControl1;
    TLabel *LblNroRegi;

    // Page "Información General".
    TTabSheet *TSGeneral;
    TRadioGroup *RGTipo;
    TRadioGroup *RGOrigen;
    TRadioGroup *RGNiveles;
    TLabel *LblFecProc;
    TEdit *EdtFecProc;
    TZnFecha *ZnFecha1;
    TLabel *LblFecInic;
    TEdit *EdtFecInic;
    TZnFecha *ZnFecha2;
    TLabel *LblFecFina;
    TEdit *EdtFecFina;
    TZnFecha *ZnFecha3;
    TRadioGroup *RgpGenerar;

    // Page "Información Especifica": the five prototypes.
    TTabSheet *TSEspecifica;
    TLabel *LblProtFact;
    TEdit *EdtCodProtFact;
    TEdit *EdtNomProtFact;
    TZPField *ZPField1;
    TLabel *LblProtSuel;
    TEdit *EdtCodProtSuel;
    TEdit *EdtNomProtSuel;
    TZPField *ZPField2;
    TLabel *LblProtHoOr;
    TEdit *EdtCodProtHoOr;
    TEdit *EdtNomProtHoOr;
    TZPField *ZPField3;
    TLabel *LblProtHoEx;
    TEdit *EdtCodProtHoEx;
    TEdit *EdtNomProtHoEx;
    TZPField *ZPField4;
    TLabel *LblProtHoDo;
    TEdit *EdtCodProtHoDo;
    TEdit *EdtNomProtHoDo;
    TZPField *ZPField5;

    // Page "Titulos de Niveles".
    TTabSheet *TSTitulos;
    TGroupBox *GbxCiudad;
    TRadioButton *RBNoCiudad;
    TRadioButton *RBFijoCiudad;
    TRadioButton *RBNivelCiudad;
    TEdit *EdtCiudad;
    TRadioGroup *RGCiudad;
    TGroupBox *GbxCliente;
    TRadioButton *RBNoCliente;
    TRadioButton *RBFijoCliente;
    TRadioButton *RBNivelCliente;
    TEdit *EdtCliente;
    TRadioGroup *RGCliente;

    // The show handler: binds the grid and the selection button to the contracts query, sets
    // the program code, runs the base start-up, then routes the reports' previews.
    void FormCreate(TObject *sender) override;
    // The base company change, then the company header of the reports.
    void cmbEmpresaChange(TObject *sender) override;

    // Handlers bound by the stored layout.
    void FormResize(TObject *sender);
    void ZnFecha1Click(TObject *sender);
    void ZnFecha2Click(TObject *sender);
    void ZnFecha3Click(TObject *sender);
    void RGTipoClick(TObject *sender);
    void BitBtnReporte(TObject *sender);
    void ZPField1Click(TObject *sender);
    void ZPField2Click(TObject *sender);
    void ZPField3Click(TObject *sender);
    void ZPField4Click(TObject *sender);
    void ZPField5Click(TObject *sender);
    void DBQbe1Click(TObject *sender);
    void EdtCodProtFactChange(TObject *sender);
    void EdtCodProtSuelChange(TObject *sender);
    void EdtCodProtHoOrChange(TObject *sender);
    void EdtCodProtHoExChange(TObject *sender);
    void EdtCodProtHoDoChange(TObject *sender);
    void RBNoCiudadClick(TObject *sender);
    void RBFijoCiudadClick(TObject *sender);
    void RBNivelCiudadClick(TObject *sender);
    void RBNoClienteClick(TObject *sender);
    void RBFijoClienteClick(TObject *sender);
    void RBNivelClienteClick(TObject *sender);

    // The user code the host handed over at load.
    QString CodiUsua() const;

private:
    void buildPages();
    void buildGeneralPage();
    void buildSpecificPage();
    void buildTitlesPage();
    void bindEvents();

    // Raises the first failing check's message; the values stored before it stay stored.
    void ValidarParametros();
    // Appends " order by <field>" unless the query's text already orders, then goes to the first row.
    void OrdenarConsulta(const QString &campo, SClientDataSet &consulta);
};

extern TFrmTovrike *FrmTovrike;
