/*
 * Builds the report's parameter form in code, checks what the user enters and starts the report.
 * The constructor first creates the pages and then binds the events, and FormCreate connects the
 * grid and the query button to the data module. A print or preview request goes through
 * BitBtnReporte: it validates the parameters into the data module's fields, asks for a file if one
 * is needed, prepares the query for the chosen type and calls GenerarReporte with one of three
 * layouts. The data module is the shared state: the queries run there, and the title and
 * parameters have to be set before the report is generated.
 */
#include "UTovrike.h"

#include "DTovrike.h"

#include "platform/data/DataSource.h"
#include "framework/DLLUFORM.h"
#include "framework/SessionValues.h"
#include "framework/UGnLibre.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "suite/mendrel/SClientDataSet.h"
#include "suite/mendrel/SDCOMConnection.h"
#include "suite/mendrel/TZNDBQbe.h"
#include "suite/mendrel/TZNotas.h"
#include "suite/mendrel/TZPField.h"
#include "suite/mendrel/controls/TZnFecha.h"
#include "suite/mendrel/controls/TZorvanDBgrid.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <limits>

TFrmTovrike *FrmTovrike = nullptr;

namespace {

const QStringList nivelesUnoASiete = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                      QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                      QStringLiteral("7")};

TLabel *newLabel(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width)
{
    auto *label = new TLabel(parent, name);
    label->SetCaption(caption);
    label->setGeometry(left, top, width, 16);
    return label;
}

TRadioGroup *newRadioGroup(QWidget *parent, const QString &name, const QString &caption, const QStringList &items,
                           int columns, const QRect &geometry)
{
    auto *group = new TRadioGroup(parent, name);
    group->SetCaption(caption);
    group->SetColumns(columns);
    group->SetItems(items);
    // The selection comes after the items, and starting on the first one means readers of
    // ItemIndex() find an option chosen from the start.
    group->SetItemIndex(0);
    group->setGeometry(geometry);
    return group;
}

TEdit *newEdit(QWidget *parent, const QString &name, const QRect &geometry, int tabPosition)
{
    auto *edit = new TEdit(parent, name);
    edit->setGeometry(geometry);
    ::setTabOrder(edit, tabPosition);
    return edit;
}

TZnFecha *newDateButton(QWidget *parent, const QString &name, int left, int top)
{
    auto *button = new TZnFecha(parent, name);
    button->SetFlat(true);
    setHint(button, QStringLiteral("Fecha"));
    button->setGeometry(left, top, 23, 22);
    return button;
}

// One prototype row: label, code edit, read-only name edit and lookup button.
struct FilaPrototipo
{
    // The members are references to the form's own pointers, so what the builder creates is
    // assigned straight to the form's fields.
    TLabel *&etiqueta;
    TEdit *&codigo;
    TEdit *&nombre;
    TZPField *&lupa;
};

void buildPrototypeRow(QWidget *page, const FilaPrototipo &fila, const QString &sufijo, const QString &caption,
                       int row, int left, int top, SDCOMConnection *servidor)
{
    // All positions are offsets from the row's left edge: with left 8 the code edit starts at 112,
    // the name at 162 and the lookup button at 316.
    fila.etiqueta = newLabel(page, QStringLiteral("LblProt") + sufijo, caption, left, top + 3, 100);
    fila.codigo = newEdit(page, QStringLiteral("EdtCodProt") + sufijo, QRect(left + 104, top, 46, 21), row * 2);
    // Each row takes two consecutive tab positions: row 2 gives 4 to the code and 5 to the name.
    fila.nombre = newEdit(page, QStringLiteral("EdtNomProt") + sufijo, QRect(left + 154, top, 150, 21), row * 2 + 1);
    // The name can't be typed; it is filled by the lookup or from the code.
    fila.nombre->setReadOnly(true);
    setColor(fila.nombre, clInfoBk);
    // Rows count from 0 but the button names from 1, so row 0 holds ZPField1.
    fila.lupa = new TZPField(page, QStringLiteral("ZPField") + QString::number(row + 1));
    fila.lupa->setGeometry(left + 308, top - 1, 23, 23);
    fila.lupa->SetFlat(true);
    setHint(fila.lupa, QStringLiteral("Lupa"));
    fila.lupa->SetServidor(servidor);
    fila.lupa->Variables().Add(QStringLiteral("cod_prot"));
    fila.lupa->Variables().Add(QStringLiteral("nom_prot"));
    // The order matters: after a lookup, buscarPrototipo reads the code at index 0 and the name at
    // index 1.
    fila.lupa->Valores().Add(QStringLiteral("cod_prot"));
    fila.lupa->Valores().Add(QStringLiteral("nom_prot"));
    fila.lupa->Titulo = QStringLiteral("Lista de Prototipos");
    fila.lupa->Titulos().Add(QStringLiteral("Código"));
    fila.lupa->Titulos().Add(QStringLiteral("Nombre"));
    fila.lupa->DataBaseName = QStringLiteral("DBZorvan");
}

// One title group: its three options, the fixed text and the level choice in the same place.
struct GrupoTitulo
{
    // As with the prototype rows, these references let the builder fill the form's own fields.
    TGroupBox *&grupo;
    TRadioButton *&no;
    TRadioButton *&fijo;
    TRadioButton *&nivel;
    TEdit *&texto;
    TRadioGroup *&niveles;
};

void buildTitleGroup(QWidget *page, const GrupoTitulo &g, const QString &sufijo, const QString &caption, int top)
{
    g.grupo = new TGroupBox(page, QStringLiteral("Gbx") + sufijo);
    g.grupo->SetCaption(caption);
    g.grupo->setGeometry(8, top, 712, 66);
    // The button is taken by reference to the pointer, so each call creates one option and stores
    // it in the form; the name joins kind and suffix, as in RBFijoCiudad.
    const auto option = [&](TRadioButton *&button, const QString &kind, const QString &text, int left, int width) {
        button = new TRadioButton(g.grupo, QStringLiteral("RB") + kind + sufijo);
        button->SetCaption(text);
        button->setGeometry(left, 27, width, 20);
    };
    option(g.no, QStringLiteral("No"), QStringLiteral("No Incluir"), 12, 84);
    option(g.fijo, QStringLiteral("Fijo"), QStringLiteral("Fijo"), 100, 60);
    option(g.nivel, QStringLiteral("Nivel"), QStringLiteral("Nivel"), 164, 66);
    // The group starts on the option that leaves the title out, which is why the text and the
    // level choice below both start hidden.
    g.no->SetChecked(true);
    g.texto = new TEdit(g.grupo, QStringLiteral("Edt") + sufijo);
    g.texto->setGeometry(236, 26, 300, 21);
    g.texto->setVisible(false);
    // The level choice covers the same area as the fixed text, so at most one of the two should be
    // visible at a time.
    g.niveles = newRadioGroup(g.grupo, QStringLiteral("RG") + sufijo, QString(), nivelesUnoASiete, 7,
                              QRect(236, 12, 300, 48));
    g.niveles->setVisible(false);
}

// A title option shows or hides its group's level choice and fixed text by whether it is
// selected: each is visible when the option's selected state equals the flag given for it.
void mostrarTitulo(const TRadioButton *opcion, bool nivelSiSeleccionada, bool textoSiSeleccionada,
                   TRadioGroup *niveles, TEdit *texto)
{
    // For the fixed-text option the flags are false and true: once it is selected, the level
    // choice is hidden (true differs from false) and the text is shown (true equals true).
    niveles->setVisible(opcion->Checked() == nivelSiSeleccionada);
    texto->setVisible(opcion->Checked() == textoSiSeleccionada);
}

void copiarFecha(TObject *sender, TEdit *edit)
{
    // The cast is unchecked, so this may only be called from the click of a TZnFecha button. When
    // the button answers "Unknown" the edit keeps its text.
    const QString fecha = static_cast<TZnFecha *>(sender)->Fecha();
    if (fecha != QStringLiteral("Unknown"))
        edit->SetText(fecha);
}

void buscarPrototipo(TZPField *lupa, TEdit *codigo, TEdit *nombre)
{
    // The statement is built anew on every click, so it carries the company that is current now
    // and doesn't pile up lines from earlier clicks.
    lupa->SQL().Clear();
    lupa->SQL().Add(QStringLiteral("select cod_prot, nom_prot from nm_tprot"));
    lupa->SQL().Add(QStringLiteral("where cod_empr = ") + IntToStr(Application().Tag()));
    // When nothing is captured, both edits keep what they had.
    if (!CapturarCampo(lupa))
        return;
    codigo->SetText(lupa->Valores()[0]);
    nombre->SetText(lupa->Valores()[1]);
}

// Shows the typed prototype's name; a text that is no number or a failed query leaves the name
// as it was.
void mostrarNombrePrototipo(TEdit *codigo, TEdit *nombre)
{
    try {
        SClientDataSet &query = *DtmTovrike->QryNmTProt;
        // The values go in the order company, prototype. StrToInt throws on text that is no
        // number, an empty edit included, and the handler below then ends the lookup quietly while
        // the user is still typing.
        AbrirConsulta(query, {Variant(Application().Tag()), Variant(StrToInt(codigo->Text()))});
        const TField *nomProt = query.FieldByName(QStringLiteral("nom_prot"));
        // A number that matches no prototype, or one whose name is null, clears the name, so an
        // old name doesn't stay beside a new code.
        nombre->SetText(query.IsEmpty() || nomProt->IsNull() ? QString() : nomProt->AsString());
    } catch (const Exception &) {
    }
}

QString tablaAcumulados(const TRadioGroup *origen)
{
    // The first item, Prenómina, reads nm_preno; any other index reads nm_acumu.
    return origen->ItemIndex() == 0 ? QStringLiteral("nm_preno") : QStringLiteral("nm_acumu");
}

TDateTime validarFecha(const TEdit *edit, const QString &mensaje)
{
    TDateTime fecha;
    // The caller passes the full message, so the user is told which of the dates is wrong.
    if (!TryStrToDate(edit->Text(), fecha))
        throw Exception(mensaje);
    return fecha;
}

// The code as a 16-bit number, checked against the company's prototypes.
int16_t validarPrototipo(const TEdit *edit, const QString &nombre)
{
    int32_t codigo = 0;
    // Only the format and the 16-bit range are checked here: 40000 is a number but lies above
    // 32767 and is refused. Whether the prototype exists is left to validarExistencia.
    if (!TryStrToInt(edit->Text(), codigo) || codigo < std::numeric_limits<int16_t>::min()
        || codigo > std::numeric_limits<int16_t>::max())
        throw Exception(QStringLiteral("Formato de Prototipo de ") + nombre + QStringLiteral(" no Válido"));
    return static_cast<int16_t>(codigo);
}

void validarExistencia(int16_t codigo, const QString &nombre)
{
    SClientDataSet &query = *DtmTovrike->QryNmTProt;
    // The query is shared with the name lookup and may still be open with another code, so it is
    // closed before the parameters change and then opened again.
    query.Close();
    query.ParamByName(QStringLiteral("codempr")).SetAsSmallInt(static_cast<int16_t>(Application().Tag()));
    query.ParamByName(QStringLiteral("codprot")).SetAsSmallInt(codigo);
    query.Open();
    // The search is limited to the current company, so a code that exists only in another company
    // is refused too.
    if (query.IsEmpty())
        throw Exception(QStringLiteral("Prototipo de ") + nombre + QStringLiteral(" no Existe"));
}

// The file a PDF or spreadsheet goes to; Cancel ends the request silently.
QString rutaSalida(QObject *owner, QChar letra)
{
    // Made for this request and freed as soon as it has closed.
    TSaveDialog dialog(owner);
    // The dialog asks before an existing file is replaced, so callers don't have to check for one.
    dialog.SetOptions(TSaveDialog::ofOverwritePrompt);
    if (letra == u'P') {
        dialog.SetFilter(QStringLiteral("PDF|*.pdf"));
        dialog.SetDefaultExt(QStringLiteral("pdf"));
    } else if (letra == u'E') {
        dialog.SetFilter(QStringLiteral("Libro de Excel|*.xls"));
        dialog.SetDefaultExt(QStringLiteral("xls"));
    } else { // 'D', the layout file of the designer
        dialog.SetFilter(QStringLiteral("Reporte|*.fr3"));
        dialog.SetDefaultExt(QStringLiteral("fr3"));
    }
    // Abort throws, so the caller's remaining steps are skipped and no report is generated.
    if (!dialog.Execute())
        Abort();
    return dialog.FileName();
}

QString rangoFechas(const TDtmTovrike &dtm)
{
    // The text begins with a space because it is joined directly to the end of a title.
    return QStringLiteral(" Desde ") + DateToStr(dtm.gDtFecInic) + QStringLiteral(" Hasta ") +
           DateToStr(dtm.gDtFecFina);
}

} // namespace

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
    // The controls have to exist before bindEvents, which assigns handlers through their pointers.
    buildPages();
    bindEvents();
    // The data module, created first, runs its queries through this form's connection.
    if (DtmTovrike)
        DtmTovrike->SetRemoteServer(DCOMCnction);
}

void TFrmTovrike::buildPages()
{
    QWidget *area = ScBFrm->Contents();
    // The work area's height is fixed at 372, which leaves room for the button panel that starts
    // at 328 and is 40 high, ending at 368.
    ScBFrm->resize(ScBFrm->width(), 372);
    PageControl1 = new TPageControl(area, QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 4, 736, 180);
    buildGeneralPage();
    buildSpecificPage();
    buildTitlesPage();
    PageControl1->SetActivePage(TSGeneral);

    LblNroRegi = newLabel(area, QStringLiteral("LblNroRegi"), QStringLiteral("Nro. de Registros Seleccionados : "),
                          8, 188, 400);
    // Anchored right, the grid keeps the margin it has at the stored size, where it ends with the
    // pages, whatever width the work area has while the form is built.
    constexpr int gridRightMargin = 15;
    // With a work area 759 wide the grid gets 759 - 8 - 15 = 736, the same width as the pages
    // above it.
    DBGFrm->setGeometry(8, 206, area->width() - 8 - gridRightMargin, 118);
    // These are field names of the contracts query that FormCreate attaches to the grid's source;
    // a field renamed there has to be renamed here.
    DBGFrm->SetColumns({QStringLiteral("COD_EMPL"), QStringLiteral("NOM_EMPL"), QStringLiteral("APE_EMPL"),
                        QStringLiteral("NRO_CONT"), QStringLiteral("TIP_CONT"), QStringLiteral("TIP_SALA"),
                        QStringLiteral("FEC_CONT"), QStringLiteral("FEC_INGR"), QStringLiteral("FEC_VENC"),
                        QStringLiteral("IND_SIND"), QStringLiteral("COD_CARG"), QStringLiteral("COD_ESCA"),
                        QStringLiteral("COD_CENP"), QStringLiteral("COD_CCOS"), QStringLiteral("COD_GPRO"),
                        QStringLiteral("COD_TNOM"), QStringLiteral("COD_AREA"), QStringLiteral("COD_INTE"),
                        QStringLiteral("FOR_PAGO"), QStringLiteral("SEX_EMPL"), QStringLiteral("FEC_NACI"),
                        QStringLiteral("COD_ARBO"), QStringLiteral("RMT_NIVE"), QStringLiteral("COD_NIV1"),
                        QStringLiteral("COD_NIV2"), QStringLiteral("COD_NIV3"), QStringLiteral("COD_NIV4"),
                        QStringLiteral("COD_NIV5"), QStringLiteral("COD_NIV6"), QStringLiteral("COD_NIV7")});
    // The subtitle nobody reads sits where the grid covers it.
    Label1->setGeometry(16, 236, 120, 16);
    EdtTitulo->setGeometry(16, 256, 400, 21);
    // Both controls lie inside the grid's rectangle, so they are put at the bottom of the stacking
    // order to stay behind it.
    Label1->lower();
    EdtTitulo->lower();
    PnlOkCancel->setGeometry(PnlOkCancel->x(), 328, 325, 40);

    ::setTabOrder(DBGFrm, 0);
    ::setTabOrder(PnlOkCancel, 1);
    ::setTabOrder(EdtTitulo, 2);
    ::setTabOrder(PageControl1, 3);

    setComponentTag(DBQbe1, 1);
    DBQbe1->SetSQLUpperCase(true);
}

void TFrmTovrike::buildGeneralPage()
{
    TSGeneral = new TTabSheet(PageControl1, QStringLiteral("TSGeneral"));
    TSGeneral->SetCaption(QStringLiteral("Información &General"));
    RGTipo = newRadioGroup(TSGeneral, QStringLiteral("RGTipo"), QStringLiteral("  Tipo  "),
                           {QStringLiteral("Centro de Costos"), QStringLiteral("Niveles")}, 1, QRect(6, 4, 150, 84));
    RGOrigen = newRadioGroup(TSGeneral, QStringLiteral("RGOrigen"), QStringLiteral("  Origen de Datos  "),
                             {QStringLiteral("Prenómina"), QStringLiteral("Acumulados")}, 1, QRect(162, 4, 150, 84));
    // The item order carries meaning: ValidarParametros stores the index plus one, so levels 1 to
    // 7 keep their number and RMT becomes 8.
    RGNiveles = newRadioGroup(TSGeneral, QStringLiteral("RGNiveles"), QStringLiteral("  Niveles  "),
                              nivelesUnoASiete + QStringList{QStringLiteral("RMT")}, 4, QRect(318, 4, 196, 84));
    // The type starts on cost centres, where no level applies; RGTipoClick enables this group when
    // the type changes.
    RGNiveles->setEnabled(false);

    LblFecProc = newLabel(TSGeneral, QStringLiteral("LblFecProc"), QStringLiteral("Fecha Proceso"), 522, 13, 78);
    EdtFecProc = newEdit(TSGeneral, QStringLiteral("EdtFecProc"), QRect(602, 10, 92, 21), 3);
    ZnFecha1 = newDateButton(TSGeneral, QStringLiteral("ZnFecha1"), 696, 9);
    LblFecInic = newLabel(TSGeneral, QStringLiteral("LblFecInic"), QStringLiteral("Fecha Inicial"), 522, 41, 78);
    EdtFecInic = newEdit(TSGeneral, QStringLiteral("EdtFecInic"), QRect(602, 38, 92, 21), 4);
    ZnFecha2 = newDateButton(TSGeneral, QStringLiteral("ZnFecha2"), 696, 37);
    LblFecFina = newLabel(TSGeneral, QStringLiteral("LblFecFina"), QStringLiteral("Fecha Final"), 522, 69, 78);
    EdtFecFina = newEdit(TSGeneral, QStringLiteral("EdtFecFina"), QRect(602, 66, 92, 21), 5);
    ZnFecha3 = newDateButton(TSGeneral, QStringLiteral("ZnFecha3"), 696, 65);

    // The first letter of each caption is the output code BitBtnReporte passes on (V, P or E), and
    // rutaSalida picks the file type by it. Changing or translating a caption can therefore change
    // what is generated.
    RgpGenerar = newRadioGroup(TSGeneral, QStringLiteral("RgpGenerar"), QStringLiteral("Generar"),
                               {QStringLiteral("Vista Preliminar"), QStringLiteral("PDF"), QStringLiteral("Excel")}, 3,
                               QRect(6, 92, 508, 58));

    ::setTabOrder(RGTipo, 0);
    ::setTabOrder(RGOrigen, 1);
    ::setTabOrder(RGNiveles, 2);
    ::setTabOrder(RgpGenerar, 6);
}

void TFrmTovrike::buildSpecificPage()
{
    TSEspecifica = new TTabSheet(PageControl1, QStringLiteral("TSEspecifica"));
    TSEspecifica->SetCaption(QStringLiteral("Información &Especifica"));
    // The number after the caption is the row: it sets the tab positions and the lookup button's
    // name, so it must be unique and agree with the ZPField member given.
    buildPrototypeRow(TSEspecifica, {LblProtFact, EdtCodProtFact, EdtNomProtFact, ZPField1}, QStringLiteral("Fact"),
                      QStringLiteral("Valor Facturado"), 0, 8, 16, DCOMCnction);
    buildPrototypeRow(TSEspecifica, {LblProtSuel, EdtCodProtSuel, EdtNomProtSuel, ZPField2}, QStringLiteral("Suel"),
                      QStringLiteral("Valor Sueldos"), 1, 8, 46, DCOMCnction);
    buildPrototypeRow(TSEspecifica, {LblProtHoOr, EdtCodProtHoOr, EdtNomProtHoOr, ZPField3}, QStringLiteral("HoOr"),
                      QStringLiteral("Horas Ordinarias"), 2, 364, 16, DCOMCnction);
    buildPrototypeRow(TSEspecifica, {LblProtHoEx, EdtCodProtHoEx, EdtNomProtHoEx, ZPField4}, QStringLiteral("HoEx"),
                      QStringLiteral("Horas Extras"), 3, 364, 46, DCOMCnction);
    buildPrototypeRow(TSEspecifica, {LblProtHoDo, EdtCodProtHoDo, EdtNomProtHoDo, ZPField5}, QStringLiteral("HoDo"),
                      QStringLiteral("Horas Dominicales"), 4, 364, 76, DCOMCnction);
}

void TFrmTovrike::buildTitlesPage()
{
    TSTitulos = new TTabSheet(PageControl1, QStringLiteral("TSTitulos"));
    TSTitulos->SetCaption(QStringLiteral("Titulos de Niveles"));
    buildTitleGroup(TSTitulos, {GbxCiudad, RBNoCiudad, RBFijoCiudad, RBNivelCiudad, EdtCiudad, RGCiudad},
                    QStringLiteral("Ciudad"), QStringLiteral("  Titulo Ciudad  "), 6);
    buildTitleGroup(TSTitulos, {GbxCliente, RBNoCliente, RBFijoCliente, RBNivelCliente, EdtCliente, RGCliente},
                    QStringLiteral("Cliente"), QStringLiteral("  Titulo Cliente  "), 76);
    // The tab stays hidden until the type is set to levels, since the titles are used only for
    // that report.
    TSTitulos->SetTabVisible(false);
}

void TFrmTovrike::bindEvents()
{
    OnResize = bind(this, &TFrmTovrike::FormResize);
    ZnFecha1->OnClick = bind(this, &TFrmTovrike::ZnFecha1Click);
    ZnFecha2->OnClick = bind(this, &TFrmTovrike::ZnFecha2Click);
    ZnFecha3->OnClick = bind(this, &TFrmTovrike::ZnFecha3Click);
    RGTipo->OnClick = bind(this, &TFrmTovrike::RGTipoClick);
    // Buttons and menu items share one handler, which tells preview from print by comparing the
    // sender.
    for (TBitBtn *button : {BitBtnPrelimin, BitBtnImprimir})
        button->OnClick = bind(this, &TFrmTovrike::BitBtnReporte);
    for (TMenuItem *item : {PresentacinPreliminar1, Imprimir1})
        item->OnClick = bind(this, &TFrmTovrike::BitBtnReporte);
    ZPField1->OnClick = bind(this, &TFrmTovrike::ZPField1Click);
    ZPField2->OnClick = bind(this, &TFrmTovrike::ZPField2Click);
    ZPField3->OnClick = bind(this, &TFrmTovrike::ZPField3Click);
    ZPField4->OnClick = bind(this, &TFrmTovrike::ZPField4Click);
    ZPField5->OnClick = bind(this, &TFrmTovrike::ZPField5Click);
    DBQbe1->OnClick = bind(this, &TFrmTovrike::DBQbe1Click);
    // The name lookup is bound to each change of the code, so typing 123 runs it for 1, 12 and
    // 123.
    EdtCodProtFact->OnChange = bind(this, &TFrmTovrike::EdtCodProtFactChange);
    EdtCodProtSuel->OnChange = bind(this, &TFrmTovrike::EdtCodProtSuelChange);
    EdtCodProtHoOr->OnChange = bind(this, &TFrmTovrike::EdtCodProtHoOrChange);
    EdtCodProtHoEx->OnChange = bind(this, &TFrmTovrike::EdtCodProtHoExChange);
    EdtCodProtHoDo->OnChange = bind(this, &TFrmTovrike::EdtCodProtHoDoChange);
    RBNoCiudad->OnClick = bind(this, &TFrmTovrike::RBNoCiudadClick);
    RBFijoCiudad->OnClick = bind(this, &TFrmTovrike::RBFijoCiudadClick);
    RBNivelCiudad->OnClick = bind(this, &TFrmTovrike::RBNivelCiudadClick);
    RBNoCliente->OnClick = bind(this, &TFrmTovrike::RBNoClienteClick);
    RBFijoCliente->OnClick = bind(this, &TFrmTovrike::RBFijoClienteClick);
    RBNivelCliente->OnClick = bind(this, &TFrmTovrike::RBNivelClienteClick);
}

void TFrmTovrike::FormCreate(TObject *sender)
{
    // The data module has to exist by now, because its contracts query feeds both the grid's
    // source and the query button.
    DtsFrm->SetDataSet(DtmTovrike->QryNmContr);
    DBQbe1->SetDataset(DtmTovrike->QryNmContr);
    // The program code goes out at log-in, so it comes before the base start-up.
    gStPrograma = QStringLiteral("ROzuzuve");
    TfrmFormaReporte::FormCreate(sender);
    VqAsignarRptPreview({DtmTovrike});
}

void TFrmTovrike::cmbEmpresaChange(TObject *sender)
{
    TfrmFormaReporte::cmbEmpresaChange(sender);
    SClientDataSet &empresa = *DtmTovrike->QryGnEmpre;
    // The base handler has already run, so the tag is read after it; closing first makes the query
    // run again for the company now selected.
    empresa.Close();
    empresa.ParamByName(QStringLiteral("PSM_COD_EMPR")).SetAsSmallInt(static_cast<int16_t>(Application().Tag()));
    empresa.Open();
}

void TFrmTovrike::FormResize(TObject *)
{
    // Only the horizontal position follows the window: at a width of 769 the 325 wide panel moves
    // to (769 - 325) / 2 = 222.
    PnlOkCancel->move((width() - PnlOkCancel->width()) / 2, PnlOkCancel->y());
}

void TFrmTovrike::ZnFecha1Click(TObject *sender)
{
    copiarFecha(sender, EdtFecProc);
}

void TFrmTovrike::ZnFecha2Click(TObject *sender)
{
    copiarFecha(sender, EdtFecInic);
}

void TFrmTovrike::ZnFecha3Click(TObject *sender)
{
    copiarFecha(sender, EdtFecFina);
}

void TFrmTovrike::RGTipoClick(TObject *)
{
    // Hiding the titles tab doesn't reset its options. They are harmless for cost centres, since
    // BitBtnReporte looks at them only in its levels branch.
    RGNiveles->setEnabled(RGTipo->ItemIndex() != 0);
    TSTitulos->SetTabVisible(RGTipo->ItemIndex() == 1);
}

void TFrmTovrike::ZPField1Click(TObject *)
{
    // The five lookup handlers differ only in their controls; each button must be paired with the
    // code and name edits of its own row, as laid out in buildSpecificPage.
    buscarPrototipo(ZPField1, EdtCodProtFact, EdtNomProtFact);
}

void TFrmTovrike::ZPField2Click(TObject *)
{
    buscarPrototipo(ZPField2, EdtCodProtSuel, EdtNomProtSuel);
}

void TFrmTovrike::ZPField3Click(TObject *)
{
    buscarPrototipo(ZPField3, EdtCodProtHoOr, EdtNomProtHoOr);
}

void TFrmTovrike::ZPField4Click(TObject *)
{
    buscarPrototipo(ZPField4, EdtCodProtHoEx, EdtNomProtHoEx);
}

void TFrmTovrike::ZPField5Click(TObject *)
{
    buscarPrototipo(ZPField5, EdtCodProtHoDo, EdtNomProtHoDo);
}

void TFrmTovrike::DBQbe1Click(TObject *)
{
    // The source table is copied here as well as in ValidarParametros, so a query made before any
    // report already has the table of the chosen origin.
    DtmTovrike->gStTabla = tablaAcumulados(RGOrigen);
}

void TFrmTovrike::EdtCodProtFactChange(TObject *)
{
    // These five handlers must keep code and name of the same row together, or a name would appear
    // beside another figure's code.
    mostrarNombrePrototipo(EdtCodProtFact, EdtNomProtFact);
}

void TFrmTovrike::EdtCodProtSuelChange(TObject *)
{
    mostrarNombrePrototipo(EdtCodProtSuel, EdtNomProtSuel);
}

void TFrmTovrike::EdtCodProtHoOrChange(TObject *)
{
    mostrarNombrePrototipo(EdtCodProtHoOr, EdtNomProtHoOr);
}

void TFrmTovrike::EdtCodProtHoExChange(TObject *)
{
    mostrarNombrePrototipo(EdtCodProtHoEx, EdtNomProtHoEx);
}

void TFrmTovrike::EdtCodProtHoDoChange(TObject *)
{
    mostrarNombrePrototipo(EdtCodProtHoDo, EdtNomProtHoDo);
}

void TFrmTovrike::RBNoCiudadClick(TObject *)
{
    // Both flags are false, so selecting this option hides the level choice and the fixed text.
    mostrarTitulo(RBNoCiudad, false, false, RGCiudad, EdtCiudad);
}

void TFrmTovrike::RBFijoCiudadClick(TObject *)
{
    // Selecting the fixed option leaves only the text edit visible.
    mostrarTitulo(RBFijoCiudad, false, true, RGCiudad, EdtCiudad);
}

void TFrmTovrike::RBNivelCiudadClick(TObject *)
{
    // Selecting the level option leaves only the level choice visible.
    mostrarTitulo(RBNivelCiudad, true, false, RGCiudad, EdtCiudad);
}

void TFrmTovrike::RBNoClienteClick(TObject *)
{
    mostrarTitulo(RBNoCliente, false, false, RGCliente, EdtCliente);
}

void TFrmTovrike::RBFijoClienteClick(TObject *)
{
    mostrarTitulo(RBFijoCliente, false, true, RGCliente, EdtCliente);
}

void TFrmTovrike::RBNivelClienteClick(TObject *)
{
    mostrarTitulo(RBNivelCliente, true, false, RGCliente, EdtCliente);
}

QString TFrmTovrike::CodiUsua() const
{
    return gStUsuario;
}

void TFrmTovrike::ValidarParametros()
{
    TDtmTovrike &dtm = *DtmTovrike;
    // Each value is stored as soon as it passes, and the first one that fails throws. The
    // parameters before it have then already changed, while those after it keep their earlier
    // values.
    dtm.gStTabla = tablaAcumulados(RGOrigen);
    dtm.gDtFecProc = validarFecha(EdtFecProc, QStringLiteral("Formato de Fecha de Proceso no Válida"));
    dtm.gDtFecInic = validarFecha(EdtFecInic, QStringLiteral("Formato de Fecha Inicial no Válida"));
    dtm.gDtFecFina = validarFecha(EdtFecFina, QStringLiteral("Formato de Fecha Final no Válida"));
    // Each entry ties an edit to the data module field it fills and to the name used in the error
    // messages; a further prototype needs only another entry here.
    const struct
    {
        TEdit *codigo;
        int16_t TDtmTovrike::*campo;
        const char *nombre;
    } filas[] = {{EdtCodProtFact, &TDtmTovrike::gSmCodProtFact, "Valor Facturado"},
                 {EdtCodProtSuel, &TDtmTovrike::gSmCodProtSuel, "Valor Sueldos"},
                 {EdtCodProtHoOr, &TDtmTovrike::gSmCodProtHoOr, "Horas Ordinarias"},
                 {EdtCodProtHoEx, &TDtmTovrike::gSmCodProtHoEx, "Horas Extras"},
                 {EdtCodProtHoDo, &TDtmTovrike::gSmCodProtHoDo, "Horas Dominicales"}};
    for (const auto &fila : filas) {
        const QString nombre = QString::fromUtf8(fila.nombre);
        // The range check comes first because validarExistencia takes a 16-bit code. With two
        // wrong prototypes the message names the one that comes first in the table.
        dtm.*fila.campo = validarPrototipo(fila.codigo, nombre);
        validarExistencia(dtm.*fila.campo, nombre);
    }
    // The level is stored for both report types, although only the levels branch of BitBtnReporte
    // puts it in the title.
    dtm.gSmNumNive = static_cast<int16_t>(RGNiveles->ItemIndex() + 1);
}

void TFrmTovrike::OrdenarConsulta(const QString &campo, SClientDataSet &consulta)
{
    const QStringList lineas = consulta.SQL().lines();
    // The search is case-sensitive and line by line, so the clause is found only if "order by"
    // stands in lower case within a single line.
    const bool ordenada =
        std::any_of(lineas.begin(), lineas.end(), [](const QString &l) { return l.contains(QStringLiteral("order by")); });
    if (!ordenada) {
        // The statement is changed only while the query is closed. On a later request the clause
        // is already there, so it isn't added twice and the query isn't run again.
        consulta.Close();
        consulta.SQL().Add(QStringLiteral(" order by ") + campo);
        consulta.Open();
    }
    // The query also feeds the grid, where the user may have moved to another row; the report has
    // to start from the first.
    consulta.First();
}

void TFrmTovrike::BitBtnReporte(TObject *sender)
{
    // Validation comes before the file dialog, so a wrong date or prototype stops the request
    // before the user is asked for a name.
    ValidarParametros();
    const bool preliminar = sender == BitBtnPrelimin || sender == PresentacinPreliminar1;
    // A direct print has the fixed code R and ignores the output choice; only a preview request
    // takes its letter from the selected item.
    QChar letra = u'R';
    if (preliminar)
        letra = RgpGenerar->Items()[RgpGenerar->ItemIndex()].at(0);
    QString ruta;
    // The on-screen preview, V, needs no file and leaves the path empty; P and E ask for one, and
    // a cancel there ends the whole request.
    if (preliminar && letra != u'V')
        ruta = rutaSalida(this, letra);

    TDtmTovrike &dtm = *DtmTovrike;
    if (RGTipo->ItemIndex() == 0) {
        gStTitulo = QStringLiteral("Por Centro de Costos.") + rangoFechas(dtm);
        // The rows are sorted by cost centre before the report runs, so that those of one centre
        // follow each other and form a single group.
        OrdenarConsulta(QStringLiteral("A.COD_CCOS"), *dtm.QryNmContr);
        dtm.GenerarReporte(dtm.frxVrikC, QString(letra), ruta);
    } else {
        // The levels report doesn't sort the contracts query; its statement is prepared by the
        // data module, after the parameters have been validated.
        dtm.GenerarSQL();
        gStTitulo = QStringLiteral("Por Nivel ") + IntToStr(dtm.gSmNumNive) + rangoFechas(dtm);
        // One title taken from a level is enough for the city layout. A fixed text alone, for city
        // or client, still uses the plain level layout.
        const bool porCiudad = RBNivelCiudad->Checked() || RBNivelCliente->Checked();
        dtm.GenerarReporte(porCiudad ? dtm.frxVrikNCiudad : dtm.frxVrikN, QString(letra), ruta);
    }
    if (RgpGenerar->ItemIndex() == 1 || RgpGenerar->ItemIndex() == 2)
        Application().MessageBox(QStringLiteral("Reporte Generado exitosamente "), NotasZorvan->TituloForma,
                                 MB_OK | MB_ICONINFORMATION);
}
