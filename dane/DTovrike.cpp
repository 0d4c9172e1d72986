/*
 * Builds the datasets behind the DANE report and keeps the contracts query in step with the form
 * and with the cost-centre names. The constructor creates the datasets with their statements,
 * parameters and fields, then the reports, and binds the events last. SetRemoteServer has to give
 * the datasets their connection before one of them is opened. From then on events drive the work:
 * opening the contracts shows their number on the form, and calculating a row's fields runs a
 * second query for the name of its cost centre. The company for that lookup comes from the
 * application's tag.
 */
#include "DTovrike.h"
#include "UTovrike.h"

#include "platform/report/PdfExport.h"
#include "platform/report/xls/XlsExport.h"
#include "platform/rtl/SysUtils.h"
#include "suite/mendrel/SClientDataSet.h"
#include "suite/mendrel/SDCOMConnection.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/StdCtrls.h"

// Starts null, and the constructor does not set it, so creating a module is not by itself enough
// to make this pointer usable.
TDtmTovrike *DtmTovrike = nullptr;

// These variables live outside the module object, so their values outlast it: a new module does
// not reset them.
long double gExValFact = 0;
long double gExValSueldo = 0;
long double gExCanHoOr = 0;
long double gExCanHoEx = 0;
long double gExCanHoDo = 0;
QString gStNomNiv;
QString gStTitulo;

namespace {

// How a persistent field is stored: its column, kind, size, label and flags.
struct Campo
{
    const char *columna;
    TFieldType tipo; // ftFixedChar for fixed-width text
    // Width for text columns; 0 for types whose size is fixed by the type.
    int tamano;
    // In UTF-8, as labels such as "Operación" need; null leaves the field with its default label.
    const char *etiqueta;
    bool requerido;
    // The reverse of the field's Visible property, so false, the usual case, shows the column.
    bool oculto;
};

// Creates the persistent fields of a dataset, named after the dataset and the column.
void CrearCampos(TComponent *owner, TDataSet *dataSet, std::initializer_list<Campo> campos)
{
    for (const Campo &campo : campos) {
        const QString columna = QString::fromUtf8(campo.columna);
        // The component name is dataset plus column: QryNmContr and COD_CCOS give
        // QryNmContrCOD_CCOS. The owner deletes the field, so no pointer is kept here.
        auto *field = new TField(owner, dataSet->Name() + columna, campo.tipo, campo.tamano);
        field->SetFieldName(columna);
        if (campo.etiqueta)
            field->SetDisplayLabel(QString::fromUtf8(campo.etiqueta));
        field->SetRequired(campo.requerido);
        field->SetVisible(!campo.oculto);
        // The field joins the dataset last, when its column name and flags are already set.
        field->SetDataSet(dataSet);
    }
}

// Input parameters of the stored text, with their declared types.
void TiparParametros(TClientDataSet &query, std::initializer_list<std::pair<const char *, TFieldType>> tipos)
{
    // The parameters are looked up, not created, so the statement that names them must be in the
    // dataset before this is called.
    for (const auto &[nombre, tipo] : tipos) {
        TParam &param = query.ParamByName(QString::fromUtf8(nombre));
        param.SetDataType(tipo);
        param.SetParamType(ptInput);
    }
}

// Each piece becomes a line of its own, and the line break separates words at the seams: "from
// gn_ccost" needs no trailing blank before "where".
void AgregarLineas(TClientDataSet &query, std::initializer_list<const char *> lineas)
{
    for (const char *linea : lineas)
        query.SQL().Add(QString::fromUtf8(linea));
}

// Common settings of the module's queries. The dataset belongs to `owner`, and callers keep a
// plain pointer that they must not delete. Company is set to 0 here; the lookups filter on the
// company through a parameter of their own.
SClientDataSet *CrearConsulta(TComponent *owner, const char *nombre, const char *proveedor)
{
    auto *query = new SClientDataSet(owner, QString::fromUtf8(nombre));
    query->SetProviderName(QString::fromUtf8(proveedor));
    query->SetCompany(0);
    query->SetSAuditFields(false);
    return query;
}

} // namespace

TDtmTovrike::TDtmTovrike(QObject *owner)
    : TComponent(owner, QStringLiteral("DtmTovrike"))
{
    // The datasets must come first, because bindEvents assigns handlers on two of them through
    // their pointers.
    buildDataSets();
    buildReports();
    bindEvents();
}

// Nothing is deleted by hand: the datasets and fields were created with this module as their
// owner.
TDtmTovrike::~TDtmTovrike() = default;

void TDtmTovrike::buildDataSets()
{
    // The statement joins contracts to employees on company and employee code and restricts
    // nothing else. As it stands it returns contracts of all companies, and leaves out a contract
    // without an employee row.
    QryNmContr = CrearConsulta(this, "QryNmContr", "DtsPNmContr");
    AgregarLineas(*QryNmContr,
                  {"SELECT A.ACT_USUA, A.ACT_HORA, A.ACT_ESTA, A.COD_EMPR, A.COD_EMPL, B.NOM_EMPL, B.APE_EMPL,",
                   "       A.NRO_CONT, A.TIP_CONT, A.TIP_SALA, A.FEC_CONT, A.FEC_INGR,",
                   "       A.FEC_VENC, A.IND_SIND, A.COD_CARG, A.COD_ESCA,",
                   "       A.COD_CENP, A.COD_CCOS, A.COD_GPRO, A.COD_TNOM,",
                   "       A.COD_AREA, B.COD_INTE, A.FOR_PAGO, B.SEX_EMPL,",
                   "       B.FEC_NACI, A.COD_ARBO, A.RMT_NIVE, A.COD_NIV1, A.COD_NIV2,",
                   "       A.COD_NIV3, A.COD_NIV4, A.COD_NIV5, A.COD_NIV6, A.COD_NIV7,",
                   "       A.IND_ACTI",
                   "FROM NM_CONTR A, BI_EMPLE B",
                   "WHERE A.COD_EMPR = B.COD_EMPR",
                   "  AND A.COD_EMPL = B.COD_EMPL"});
    // One field for each of the 35 selected columns. A dataset with persistent fields exposes just
    // those, so a column added to the statement also needs an entry here. The three ACT_ columns
    // are required but hidden.
    CrearCampos(this, QryNmContr,
                {{"ACT_USUA", ftFixedChar, 8, "Usuario", true, true},
                 {"ACT_HORA", ftDateTime, 0, "Fecha", true, true},
                 {"ACT_ESTA", ftFixedChar, 1, "Operación", true, true},
                 {"COD_EMPR", ftSmallint, 0, "Empresa", false, false},
                 {"COD_EMPL", ftFloat, 0, "Identificación", false, false},
                 {"NOM_EMPL", ftFixedChar, 25, "Nombres", false, false},
                 {"APE_EMPL", ftFixedChar, 25, "Apellidos", false, false},
                 {"NRO_CONT", ftFixedChar, 12, "Nro. Contrato", false, false},
                 {"TIP_CONT", ftFixedChar, 1, "Tipo Contrato", false, false},
                 {"TIP_SALA", ftFixedChar, 1, "Tipo Salario", false, false},
                 {"FEC_CONT", ftDateTime, 0, "Fecha Contrato", false, false},
                 {"FEC_INGR", ftDateTime, 0, "Fecha Ingreso", false, false},
                 {"FEC_VENC", ftDateTime, 0, "Fecha Vencimiento", false, false},
                 {"IND_SIND", ftFixedChar, 1, "Ind. Sindicato", false, false},
                 {"COD_CARG", ftFixedChar, 6, "Cargo", false, false},
                 {"COD_ESCA", ftFixedChar, 5, "Estado Cargo", false, false},
                 {"COD_CENP", ftSmallint, 0, "Centro de Pago", false, false},
                 {"COD_CCOS", ftSmallint, 0, "Centro de Costos", false, false},
                 {"COD_GPRO", ftSmallint, 0, "Grupo Prototipos", false, false},
                 {"COD_TNOM", ftSmallint, 0, "Clase de Nómina", false, false},
                 {"COD_AREA", ftInteger, 0, "Area", false, false},
                 {"COD_INTE", ftFixedChar, 6, "Código Interno", false, false},
                 {"FOR_PAGO", ftFixedChar, 1, "Forma de Pago", false, false},
                 {"SEX_EMPL", ftFixedChar, 1, "Sexo", false, false},
                 {"FEC_NACI", ftDateTime, 0, "Fecha Nacimiento", false, false},
                 {"COD_ARBO", ftSmallint, 0, "Arbol", false, false},
                 {"RMT_NIVE", ftInteger, 0, "Nivel", false, false},
                 {"COD_NIV1", ftInteger, 0, "Nivel 1", false, false},
                 {"COD_NIV2", ftInteger, 0, "Nivel 2", false, false},
                 {"COD_NIV3", ftInteger, 0, "Nivel 3", false, false},
                 {"COD_NIV4", ftInteger, 0, "Nivel 4", false, false},
                 {"COD_NIV5", ftInteger, 0, "Nivel 5", false, false},
                 {"COD_NIV6", ftInteger, 0, "Nivel 6", false, false},
                 {"COD_NIV7", ftInteger, 0, "Nivel 7", false, false},
                 {"IND_ACTI", ftFixedChar, 1, "Indicador de Actividad", false, false}});
    // Not a column of the statement: QryNmContrCalcFields fills it by the name DtfNomCCos. Its
    // width of 100 leaves room for the 90 characters of nom_ccos.
    auto *nomCCos = new TField(this, QStringLiteral("QryNmContrDtfNomCCos"), ftString, 100);
    nomCCos->SetFieldName(QStringLiteral("DtfNomCCos"));
    nomCCos->SetDisplayLabel(QStringLiteral("Nombre Centro de Costo"));
    nomCCos->SetFieldKind(fkCalculated);
    nomCCos->SetDataSet(QryNmContr);

    // A lookup of one cost centre, which QryNmContrCalcFields closes and opens again with new
    // parameters.
    QryGnCcost = CrearConsulta(this, "QryGnCcost", "DtsPGnCcost");
    AgregarLineas(*QryGnCcost, {"select cod_ccos, nom_ccos from gn_ccost", "where cod_empr = :codempr ",
                                "  and cod_ccos = :codccos"});
    TiparParametros(*QryGnCcost, {{"codempr", ftSmallint}, {"codccos", ftSmallint}});
    CrearCampos(this, QryGnCcost,
                {{"cod_ccos", ftSmallint, 0, nullptr, false, false}, {"nom_ccos", ftFixedChar, 90, nullptr, false, false}});

    QryNmTProt = CrearConsulta(this, "QryNmTProt", "DtsPNmTProt");
    AgregarLineas(*QryNmTProt,
                  {"select cod_prot, nom_prot", "from nm_tprot", "where cod_empr = :codempr", "  and cod_prot = :codprot"});
    TiparParametros(*QryNmTProt, {{"codempr", ftSmallint}, {"codprot", ftSmallint}});
    CrearCampos(this, QryNmTProt,
                {{"cod_prot", ftSmallint, 0, nullptr, true, false}, {"nom_prot", ftFixedChar, 40, nullptr, false, false}});

    // Its text is rebuilt before every open; its fields come from the result columns.
    QryContrNive = CrearConsulta(this, "QryContrNive", "DtsPContrNive");

    // The two tables are joined on five columns. Dropping one of these conditions could pair a
    // level with rows of another company or tree and return it more than once.
    QryNiveles = CrearConsulta(this, "QryNiveles", "DtsPNiveles");
    AgregarLineas(*QryNiveles,
                  {"select a.cod_nive, a.nom_nive, b.rmt_ante, a.num_nive", "from gn_nivel a, gn_anive b",
                   "where a.cod_empr = b.cod_empr", "  and a.cod_arbo = b.cod_arbo", "  and a.ide_arbo = b.ide_arbo",
                   "  and a.num_nive = b.num_nive", "  and a.cod_nive = b.cod_nive", "  and a.cod_empr = :codempr",
                   "  and a.cod_arbo = :codarbo", "  and a.ide_arbo = :idearbo", "  and b.rmt_aniv = :rmtaniv"});
    // idearbo is the one text parameter here, and rmtaniv is a full integer like the RMT_NIVE and
    // rmt_ante fields; the others are small integers.
    TiparParametros(*QryNiveles,
                    {{"codempr", ftSmallint}, {"codarbo", ftSmallint}, {"idearbo", ftString}, {"rmtaniv", ftInteger}});
    CrearCampos(this, QryNiveles,
                {{"cod_nive", ftSmallint, 0, nullptr, false, false},
                 {"nom_nive", ftFixedChar, 40, nullptr, false, false},
                 {"rmt_ante", ftInteger, 0, nullptr, false, false},
                 {"num_nive", ftSmallint, 0, nullptr, false, false}});

    // Finds a level's name directly by its number and code within the tree, without the gn_anive
    // table that QryNiveles needs.
    QryGnNivel = CrearConsulta(this, "QryGnNivel", "DtsPGnNivel");
    AgregarLineas(*QryGnNivel, {"select nom_nive", "from gn_nivel", "where cod_empr = :codempr",
                                "  and cod_arbo = :codarbo", "  and ide_arbo = :idearbo", "  and num_nive = :numnive",
                                "  and cod_nive = :codnive"});
    TiparParametros(*QryGnNivel, {{"codempr", ftSmallint},
                                  {"codarbo", ftSmallint},
                                  {"idearbo", ftString},
                                  {"numnive", ftSmallint},
                                  {"codnive", ftSmallint}});
    CrearCampos(this, QryGnNivel, {{"nom_nive", ftFixedChar, 40, nullptr, false, false}});

    // The figure sums give it a command text each.
    CdsTemporal = new TClientDataSet(this, QStringLiteral("CdsTemporal"));
    // No persistent fields are made for it, so its columns can follow whichever statement it is
    // given.
    CdsTemporal->SetProviderName(QStringLiteral("DtsPTemporal"));

    // The provider holds the statement; the client sends only the company.
    QryGnEmpre = CrearConsulta(this, "QryGnEmpre", "DtsGnEmpre");
    // The parameter is created by hand because this dataset has no statement text from which its
    // name could be known.
    QryGnEmpre->Params().CreateParam(ftSmallint, QStringLiteral("PSM_COD_EMPR"), ptInput);
    CrearCampos(this, QryGnEmpre,
                {{"COD_EMPR", ftSmallint, 0, nullptr, true, false},
                 {"INI_EMPR", ftFixedChar, 10, nullptr, true, false},
                 {"NOM_EMPR", ftFixedChar, 80, nullptr, true, false},
                 {"BMP_REPO", ftBlob, 0, nullptr, false, false},
                 {"NIT_EMPR", ftFloat, 0, nullptr, true, false},
                 {"PAI_EMPR", ftSmallint, 0, nullptr, false, false}});
}

// The handlers capture `this`, which holds because the datasets belong to the module.
void TDtmTovrike::bindEvents()
{
    QryNmContr->AfterOpen = [this](TDataSet *dataSet) { QryNmContrAfterOpen(dataSet); };
    QryNmContr->AfterScroll = [this](TDataSet *dataSet) { QryNmContrAfterScroll(dataSet); };
    QryNmContr->OnCalcFields = [this](TDataSet *dataSet) { QryNmContrCalcFields(dataSet); };
    QryContrNive->AfterScroll = [this](TDataSet *dataSet) { QryContrNiveAfterScroll(dataSet); };
}

void TDtmTovrike::SetRemoteServer(SDCOMConnection *connection)
{
    // Lists all eight datasets of the module; one added in buildDataSets must be added here too,
    // or it has no connection to open through. The casts give the list a single element type,
    // which the loop needs to deduce it.
    for (TClientDataSet *query : {static_cast<TClientDataSet *>(QryNmContr), static_cast<TClientDataSet *>(QryGnCcost),
                                  static_cast<TClientDataSet *>(QryNmTProt), static_cast<TClientDataSet *>(QryContrNive),
                                  static_cast<TClientDataSet *>(QryNiveles), static_cast<TClientDataSet *>(QryGnNivel),
                                  CdsTemporal, static_cast<TClientDataSet *>(QryGnEmpre)})
        query->SetRemoteServer(connection);
}

void TDtmTovrike::QryNmContrAfterOpen(TDataSet *)
{
    // Uses the global form, so FrmTovrike must exist before the contracts query is opened.
    FrmTovrike->LblNroRegi->SetCaption(QStringLiteral("Nro. de Registros Seleccionados : ") +
                                       IntToStr(QryNmContr->RecordCount()));
}

// Runs when a contract row's calculated fields are needed, and each run costs a query to the
// server, so anything added here is multiplied by the number of rows.
void TDtmTovrike::QryNmContrCalcFields(TDataSet *)
{
    // Open does nothing on a dataset that is already open, so without this Close the previous
    // row's centre name would stay.
    QryGnCcost->Close();
    // The company is narrowed to 16 bits to suit the smallint parameter, so the tag must not
    // exceed 32,767.
    QryGnCcost->ParamByName(QStringLiteral("codempr")).SetAsSmallInt(static_cast<int16_t>(Application().Tag()));
    QryGnCcost->ParamByName(QStringLiteral("codccos"))
        .SetAsSmallInt(static_cast<int16_t>(QryNmContr->FieldByName(QStringLiteral("COD_CCOS"))->AsInteger()));
    QryGnCcost->Open();
    // A contract whose centre has no row in gn_ccost gets an empty name. With company 1 and centre
    // 120, the name is that of the row with cod_empr 1 and cod_ccos 120, if there is one.
    const QString nombre =
        QryGnCcost->IsEmpty() ? QString() : QryGnCcost->FieldByName(QStringLiteral("nom_ccos"))->AsString();
    QryNmContr->FieldByName(QStringLiteral("DtfNomCCos"))->SetAsString(nombre);
}
