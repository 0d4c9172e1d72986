/*
 * Runs the shared window of a report program: builds the controls in code, connects and logs in to
 * the application server, checks the user's access and loads the companies. The constructor builds
 * first and binds events second; showing the form then starts FormCreate, where session values
 * come before the connection, the connection before the log-in, and the log-in before access
 * checks and company data. State is kept mostly in session globals such as gStPermisos, gSmPosTipo
 * and gStCodEmpresa, and remote calls go through DCOMCnction. Picking a company tells the server
 * and reloads what depends on it. Other handlers serve hints, error display, help, grid colours
 * and export of the grid to a file.
 */
#include "UPARAREP.h"

#include "SessionValues.h"

#include "suite/appserver/LoginResults.h"
#include "suite/mendrel/SClientDataSet.h"
#include "suite/mendrel/SDCOMConnection.h"
#include "suite/mendrel/TZNDBQbe.h"
#include "suite/mendrel/TZNotas.h"
#include "suite/mendrel/TZPField.h"
#include "suite/mendrel/TZPQuery.h"
#include "suite/mendrel/controls/SuiteGlyphs.h"
#include "suite/mendrel/controls/TZGlyphButton.h"
#include "suite/mendrel/controls/TZLngDefi.h"
#include "suite/mendrel/controls/TZNavegador.h"
#include "suite/mendrel/controls/TZnCmbCodigo.h"
#include "suite/mendrel/controls/TZnFecha.h"
#include "suite/mendrel/controls/TZorvanDBgrid.h"
#include "suite/pastrin/TFrmGnAcerc.h"
#include "suite/pastrin/TZListComponents.h"
#include "suite/zulerror/ZulError.h"
#include "suite/zulparams/ZulParams.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Bstr.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/AppEvnts.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/IniFiles.h"
#include "platform/win/Libraries.h"
#include "platform/win/Registry.h"
#include "platform/win/SuitePaths.h"
#include "platform/win/SystemInfo.h"

#include <QFileInfo>
#include <QFont>
#include <QSaveFile>

namespace {

const QString kHelpIni = QStringLiteral("c:\\Zorvan\\Version\\help.ini");
const QString kColoursIni = QStringLiteral("c:\\Zorvan\\Version\\textos.ini");
const QString kHandOffKey = QStringLiteral("VoZadAzozEdo");
const QString kHandOffValue = QStringLiteral("CusVerZ");

// Sets the screen cursor back to the default when the scope ends, also by an exception.
struct DefaultCursorAtEnd
{
    ~DefaultCursorAtEnd() { Screen().SetCursor(crDefault); }
};

// The height is in pixels, not points, so the text keeps its proportion to the fixed pixel
// positions of the layout whatever the screen's DPI.
QFont arial(int pixelHeight, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The fixed size takes effect at once, which lets buildStatusBar read each panel's width right
// after this call to place the next one.
TPanel *statusPanel(QWidget *parent, const QString &name, int width)
{
    auto *panel = new TPanel(parent, name);
    panel->setFixedSize(width, 17);
    panel->SetBevelInner(bvLowered);
    panel->SetBevelOuter(bvSpace);
    return panel;
}

// The owner governs lifetime and the parent governs where the item shows. Items are appended, so
// the order of the calls is the order on the menu.
TMenuItem *menuItem(QObject *owner, TMenuItem *parent, const QString &name, const QString &caption)
{
    auto *item = new TMenuItem(owner, name);
    item->SetCaption(caption);
    parent->Add(item);
    return item;
}

// The components a form or data module owns, as the original ownership sees them.
QObjectList componentsOwnedBy(const QObject *owner)
{
    // A form answers with its own component list; other owners, such as data modules, are read
    // through ownedComponents.
    if (const auto *form = qobject_cast<const TForm *>(owner))
        return form->Components();
    return ownedComponents(owner);
}

// Colours in the runtime's colour-to-text form: a constant's name, else $ and eight hex digits.
QString colorToString(TColor color)
{
    // Values hold blue in the high byte and red in the low one, so 0xFFFF00 is aqua and 0x008080
    // is olive.
    static const QList<QPair<TColor, const char *>> names = {
        {clBlack, "clBlack"},         {clMaroon, "clMaroon"},
        {clGreen, "clGreen"},         {0x008080, "clOlive"},
        {clNavy, "clNavy"},           {0x800080, "clPurple"},
        {0x808000, "clTeal"},         {clGray, "clGray"},
        {clSilver, "clSilver"},       {clRed, "clRed"},
        {0x00FF00, "clLime"},         {clYellow, "clYellow"},
        {clBlue, "clBlue"},           {0xFF00FF, "clFuchsia"},
        {0xFFFF00, "clAqua"},         {clWhite, "clWhite"},
        {clScrollBar, "clScrollBar"}, {clBackground, "clBackground"},
        {clActiveCaption, "clActiveCaption"}, {clWindow, "clWindow"},
        {clWindowText, "clWindowText"}, {clCaptionText, "clCaptionText"},
        {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"},
        {clBtnFace, "clBtnFace"},     {clBtnShadow, "clBtnShadow"},
        {clGrayText, "clGrayText"},   {clBtnText, "clBtnText"},
        {clBtnHighlight, "clBtnHighlight"}, {clInfoText, "clInfoText"},
        {clInfoBk, "clInfoBk"}};
    for (const auto &[value, name] : names) {
        if (value == color)
            return QString::fromLatin1(name);
    }
    // A colour outside the table, such as 0x06FFFF, becomes $0006FFFF. The unsigned cast keeps a
    // value with its top bit set from printing with a minus sign.
    const QString digits = QString::number(static_cast<uint32_t>(color), 16).toUpper();
    return QLatin1Char('$') + digits.rightJustified(8, QLatin1Char('0'));
}

// The kind letter of the error display; 0 for the out-of-memory errors that are raised again.
QChar errorKind(const Exception &error)
{
    // In the runtime EOutOfResources is itself a kind of EOutOfMemory, so it has to be tested
    // first; after the next test it would never get its own letter.
    if (dynamic_cast<const EOutOfResources *>(&error))
        return QLatin1Char('R');
    if (dynamic_cast<const EOutOfMemory *>(&error))
        return QChar();
    if (dynamic_cast<const EDatabaseError *>(&error))
        return QLatin1Char('D');
    if (dynamic_cast<const EConvertError *>(&error))
        return QLatin1Char('C');
    // Whatever matched none of the classes above, plain Exception included, is shown as the
    // general kind.
    return QLatin1Char('X');
}

} // namespace

// The status bar starts with this text and RestaurarHint puts it back, so both must take it from
// here to stay alike.
QString TfrmFormaReporte::restingHint()
{
    return QStringLiteral("ZorvaN HCM");
}

TfrmFormaReporte::TfrmFormaReporte(QObject *owner)
    : TFrmCliAncestro(owner)
{
    // bindEvents dereferences the controls that buildLayout creates, so the two calls can't change
    // places.
    buildLayout();
    bindEvents();
}

TfrmFormaReporte::~TfrmFormaReporte()
{
    // The application object outlives the module: its handlers must not point at a freed form.
    if (m_applicationEventsBound) {
        // The flag is set only in AsignarEventosAplicacion. A form destroyed before that step
        // leaves the application's handlers as it found them.
        Application().OnHint = nullptr;
        Application().OnException = nullptr;
    }
}

void TfrmFormaReporte::buildLayout()
{
    // Comes ahead of the build steps below, which load their bitmaps by resource name.
    registerSuiteGlyphs();
    setObjectName(QStringLiteral("frmFormaReporte"));
    SetCaption(QStringLiteral("frmFormaReporte"));
    SetBorderStyle(bsNone);
    SetBorderIcons(biSystemMenu | biMinimize);
    setColor(this, clBtnFace);
    setFont(arial(11));
    // Lets the form see a key before the focused control does; FormKeyPress depends on it to
    // handle Tab.
    SetKeyPreview(true);
    resize(690, 450);

    // The data sources must exist before the work area, because the grid is tied to DtsFrm and the
    // company text in the status bar to DtsGnEmpre.
    buildNonVisual();
    buildMenus();
    buildTopBand();
    buildWorkArea();
    SetVisible(true);
}

void TfrmFormaReporte::buildNonVisual()
{
    // Gets no data set here. ExportarGrilla therefore has to test for a null one.
    DtsFrm = new TDataSource(this, QStringLiteral("DtsFrm"));
    ColorGrilla = new TColorDialog(this, QStringLiteral("ColorGrilla"));
    Exportar = new TSaveDialog(this, QStringLiteral("Exportar"));
    Exportar->SetTitle(QStringLiteral("ZorvaN - Exportar "));

    // Only created here: ConfigurarSesion fills in its address and FormCreate opens it. The data
    // sets below are merely wired to it until then.
    DCOMCnction = new SDCOMConnection(this, QStringLiteral("DCOMCnction"));
    QryGnUempr = new SClientDataSet(this, QStringLiteral("QryGnUempr"));
    QryGnUempr->SetRemoteServer(DCOMCnction);
    QryGnUempr->SetProviderName(QStringLiteral("DtsPGnUempr"));
    QryGnUempr->Params().CreateParam(ftString, QStringLiteral("P_COD_USUA"), ptInput);

    CdsGnEmpre = new TClientDataSet(this, QStringLiteral("CdsGnEmpre"));
    CdsGnEmpre->SetRemoteServer(DCOMCnction);
    CdsGnEmpre->SetProviderName(QStringLiteral("DtsGnEmpre"));
    // Stays without a value until cmbEmpresaChange sets it, which it does just before opening the
    // data set.
    CdsGnEmpre->Params().CreateParam(ftSmallint, QStringLiteral("PSM_COD_EMPR"), ptInput);
    // Builds a fixed field named after the data set and its column, for example
    // CdsGnEmpreCOD_EMPR. The column name is set before the field joins the data set. A size of 0
    // goes with the types that carry no length of their own, such as ftSmallint and ftFloat.
    auto field = [this](const QString &column, TFieldType type, int size, bool required) {
        auto *f = new TField(this, QStringLiteral("CdsGnEmpre") + column, type, size);
        f->SetFieldName(column);
        f->SetRequired(required);
        f->SetFixedChar(type == ftFixedChar);
        f->SetDataSet(CdsGnEmpre);
        return f;
    };
    CdsGnEmpreCOD_EMPR = field(QStringLiteral("COD_EMPR"), ftSmallint, 0, true);
    CdsGnEmpreINI_EMPR = field(QStringLiteral("INI_EMPR"), ftFixedChar, 10, true);
    CdsGnEmpreNOM_EMPR = field(QStringLiteral("NOM_EMPR"), ftFixedChar, 80, true);
    CdsGnEmpreBMP_REPO = field(QStringLiteral("BMP_REPO"), ftBlob, 0, false);
    CdsGnEmpreNIT_EMPR = field(QStringLiteral("NIT_EMPR"), ftFloat, 0, true);
    CdsGnEmprePAI_EMPR = field(QStringLiteral("PAI_EMPR"), ftSmallint, 0, false);
    DtsGnEmpre = new TDataSource(this, QStringLiteral("DtsGnEmpre"));
    DtsGnEmpre->SetDataSet(CdsGnEmpre);

    ApplicationEvents = new TApplicationEvents(this, QStringLiteral("ApplicationEvents"));
}

void TfrmFormaReporte::buildMenus()
{
    MnPrincipal = new TMainMenu(this, QStringLiteral("MnPrincipal"));
    TMenuItem *bar = MnPrincipal->Items();
    Archivo1 = menuItem(this, bar, QStringLiteral("Archivo1"), QStringLiteral("&Archivo"));
    PresentacinPreliminar1 = menuItem(this, Archivo1, QStringLiteral("PresentacinPreliminar1"),
                                      QStringLiteral("Presentación Preliminar"));
    PrepararPgina1 = menuItem(this, Archivo1, QStringLiteral("PrepararPgina1"), QStringLiteral("Preparar Página ..."));
    Imprimir1 = menuItem(this, Archivo1, QStringLiteral("Imprimir1"), QStringLiteral("Imprimir ..."));
    PresentacinPreliminar1->SetBitmap(LoadBitmapResource(QStringLiteral("PRELIMINAR")));
    PrepararPgina1->SetBitmap(LoadBitmapResource(QStringLiteral("PREPARARPAGINA")));
    Imprimir1->SetBitmap(LoadBitmapResource(QStringLiteral("IMPRIMIR")));
    Exportar1 = menuItem(this, bar, QStringLiteral("Exportar1"), QStringLiteral("E&xportar"));
    Texto1 = menuItem(this, Exportar1, QStringLiteral("Texto1"), QStringLiteral("Texto"));
    Dbase1 = menuItem(this, Exportar1, QStringLiteral("Dbase1"), QStringLiteral("Dbase"));
    Paradox1 = menuItem(this, Exportar1, QStringLiteral("Paradox1"), QStringLiteral("Paradox"));
    // A caption of 64 blanks acts as a spacer that pushes the next entry away from the real menus.
    Vacio01 = menuItem(this, bar, QStringLiteral("Vacio01"), QString(64, QLatin1Char(' ')));
    // Used as a text display rather than a menu: the caption is empty until MostrarInfoMotor
    // writes the engine, database and protocol there.
    InfoBde = menuItem(this, bar, QStringLiteral("InfoBde"), QString());
    SetMenu(MnPrincipal);

    PpMGrilla = new TPopupMenu(this, QStringLiteral("PpMGrilla"));
    TMenuItem *popup = PpMGrilla->Items();
    ColorFoco1 = menuItem(this, popup, QStringLiteral("ColorFoco1"), QStringLiteral("Color Foco"));
    DesactivarColores1 =
        menuItem(this, popup, QStringLiteral("DesactivarColores1"), QStringLiteral("Desactivar Colores"));
    ColoresDefault1 = menuItem(this, popup, QStringLiteral("ColoresDefault1"), QStringLiteral("Colores Default"));
    ColorFilaA1 = menuItem(this, popup, QStringLiteral("ColorFilaA1"), QStringLiteral("Color Fila A"));
    ColorFilaB1 = menuItem(this, popup, QStringLiteral("ColorFilaB1"), QStringLiteral("Color Fila B"));
}

void TfrmFormaReporte::buildTopBand()
{
    GridPanel1 = new TGridPanel(this, QStringLiteral("GridPanel1"));
    GridPanel1->resize(690, 63);
    GridPanel1->SetBevelOuter(bvNone);
    // The second column keeps 185 pixels and the first takes the rest, which is 505 at the
    // starting width of 690.
    GridPanel1->AddColumn(ssPercent, 100);
    GridPanel1->AddColumn(ssAbsolute, 185);
    setAlign(GridPanel1, alTop);

    PnlMenu = new TPanel(GridPanel1, QStringLiteral("PnlMenu"));
    PnlMenu->SetBevelOuter(bvNone);
    GridPanel1->SetControl(0, PnlMenu);
    cmbEmpresa = new TZnCmbCodigo(PnlMenu, QStringLiteral("cmbEmpresa"));
    // The user can pick but not type, so a change made by hand lands on a listed company.
    cmbEmpresa->SetStyle(csDropDownList);
    setColor(cmbEmpresa, clInfoBk);
    cmbEmpresa->setFont(arial(11, true));
    cmbEmpresa->setGeometry(8, 20, 360, 21);
    NotasZorvan = new TZNotas(PnlMenu, QStringLiteral("NotasZorvan"));
    NotasZorvan->setGeometry(376, 17, 28, 28);
    NotasZorvan->SetFlat(true);

    PnlZorvaN = new TPanel(GridPanel1, QStringLiteral("PnlZorvaN"));
    PnlZorvaN->SetBevelOuter(bvLowered);
    GridPanel1->SetControl(1, PnlZorvaN);
    ImgZorvan = new TImage(PnlZorvaN, QStringLiteral("ImgZorvan"));
    ImgZorvan->SetStretch(true);
    ImgZorvan->SetPicture(LoadBitmapResource(QStringLiteral("ZORVANLOGO")));
    setHint(ImgZorvan, QStringLiteral("Acerca de ZorvaN"));
    setAlign(ImgZorvan, alClient);
}

void TfrmFormaReporte::buildWorkArea()
{
    PnlFrmPrncpal = new TPanel(this, QStringLiteral("PnlFrmPrncpal"));
    PnlFrmPrncpal->SetBevelOuter(bvNone);
    // Fills what the top band and the bottom status bar leave free.
    setAlign(PnlFrmPrncpal, alClient);
    Panel2 = new TPanel(PnlFrmPrncpal, QStringLiteral("Panel2"));
    Panel2->SetBevelOuter(bvNone);
    Panel2->SetBevelInner(bvLowered);
    Panel2->SetBorderWidth(4);
    setAlign(Panel2, alClient);

    ScBFrm = new TScrollBox(Panel2, QStringLiteral("ScBFrm"));
    ScBFrm->setFrameShape(QFrame::NoFrame);
    ScBFrm->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScBFrm->resize(670, 330);
    setAlign(ScBFrm, alTop);
    // Controls go on the inner contents widget, not on the scroll box itself, so that they scroll
    // with it.
    QWidget *area = ScBFrm->Contents();

    Label1 = new TLabel(area, QStringLiteral("Label1"));
    Label1->SetCaption(QStringLiteral("Subtítulo Reporte"));
    Label1->setGeometry(8, 8, 120, 16);
    EdtTitulo = new TEdit(area, QStringLiteral("EdtTitulo"));
    EdtTitulo->setGeometry(8, 26, 400, 21);

    DBGFrm = new TZorvanDBgrid(area, QStringLiteral("DBGFrm"));
    DBGFrm->setGeometry(8, 56, 654, 220);
    // Anchored on both sides, the grid widens with its parent while its height stays at 220.
    setAnchors(DBGFrm, akLeft | akTop | akRight);
    DBGFrm->SetDataSource(DtsFrm);
    DBGFrm->SetOptions(dgEditing | dgAlwaysShowEditor | dgTitles | dgIndicator | dgColumnResize | dgColLines
                       | dgRowLines | dgTabs | dgConfirmDelete | dgCancelOnExit | dgTitleClick | dgTitleHotTrack);
    // Both row colours start white, so no striping shows until a user picks different ones.
    DBGFrm->SetColorFilaA(clWhite);
    DBGFrm->SetColorFilaB(clWhite);
    DBGFrm->SetColorFoco(clBlue);

    buildButtonPanel(area);
    // The bar is placed on the form and not in the scroll area, so it stays at the bottom edge
    // when the contents move.
    buildStatusBar(this);
}

void TfrmFormaReporte::buildButtonPanel(QWidget *parent)
{
    PnlOkCancel = new TPanel(parent, QStringLiteral("PnlOkCancel"));
    PnlOkCancel->SetBevelOuter(bvLowered);
    // Starts 8 pixels under the grid (56 + 220 + 8 = 284) and ends at 324, inside the 330 pixels
    // of the scroll box.
    PnlOkCancel->setGeometry(8, 284, 654, 40);

    BitBtnPrelimin = new TBitBtn(PnlOkCancel, QStringLiteral("BitBtnPrelimin"));
    BitBtnPrelimin->SetCaption(QStringLiteral("&Preliminar"));
    // Makes Enter press this button when no other button has the focus.
    BitBtnPrelimin->SetDefault(true);
    setHint(BitBtnPrelimin, QStringLiteral("Presentación Preliminar"));
    BitBtnPrelimin->setGeometry(8, 6, 100, 28);
    BitBtnImprimir = new TBitBtn(PnlOkCancel, QStringLiteral("BitBtnImprimir"));
    BitBtnImprimir->SetCaption(QStringLiteral("&Imprimir"));
    setHint(BitBtnImprimir, QStringLiteral("Imprimir"));
    BitBtnImprimir->setGeometry(114, 6, 100, 28);
    DBQbe1 = new TZNDBQbe(PnlOkCancel, QStringLiteral("DBQbe1"));
    DBQbe1->SetCaption(QStringLiteral("&Selección"));
    DBQbe1->SetFlat(true);
    DBQbe1->SetGlyph(LoadBitmapResource(QStringLiteral("SELECCION")));
    // The bitmap holds two pictures side by side, the first for the enabled and the second for the
    // disabled state.
    DBQbe1->SetNumGlyphs(2);
    setHint(DBQbe1, QStringLiteral("Selección y ordenamientos"));
    DBQbe1->setGeometry(220, 6, 100, 28);

    BitBtnAyuda = new TBitBtn(PnlOkCancel, QStringLiteral("BitBtnAyuda"));
    BitBtnAyuda->SetCaption(QStringLiteral("Ay&uda"));
    BitBtnAyuda->setGeometry(440, 6, 100, 28);
    // Built hidden, like Cancelar below, so the strip starts with three visible buttons; the click
    // handlers of both are bound all the same.
    BitBtnAyuda->setVisible(false);
    BitBtnCancelar = new TBitBtn(PnlOkCancel, QStringLiteral("BitBtnCancelar"));
    BitBtnCancelar->SetCaption(QStringLiteral("&Cancelar"));
    BitBtnCancelar->SetCancel(true);
    BitBtnCancelar->SetModalResult(mrCancel);
    setHint(BitBtnCancelar, QStringLiteral("Cancelar Proceso"));
    BitBtnCancelar->setGeometry(546, 6, 100, 28);
    BitBtnCancelar->setVisible(false);
}

void TfrmFormaReporte::buildStatusBar(QWidget *parent)
{
    PnlStatus = new TPanel(parent, QStringLiteral("PnlStatus"));
    PnlStatus->SetBevelOuter(bvNone);
    PnlStatus->resize(670, 22);
    setAlign(PnlStatus, alBottom);

    PnlHint = statusPanel(PnlStatus, QStringLiteral("PnlHint"), 270);
    PnlHint->SetAlignment(taLeftJustify);
    PnlHint->setFont(arial(11, false, true));
    PnlHint->SetCaption(restingHint());
    pnlEmpresa = statusPanel(PnlStatus, QStringLiteral("pnlEmpresa"), 97);
    dbtEmpresa = new TDBText(pnlEmpresa, QStringLiteral("dbtEmpresa"));
    dbtEmpresa->setAlignment(Qt::AlignCenter);
    // Follows CdsGnEmpre, so the initials shown here change when cmbEmpresaChange reopens that
    // data set.
    dbtEmpresa->SetDataSource(DtsGnEmpre);
    dbtEmpresa->SetDataField(QStringLiteral("INI_EMPR"));
    setAlign(dbtEmpresa, alClient);
    pnlUsuario = statusPanel(PnlStatus, QStringLiteral("pnlUsuario"), 212);
    pnlPrograma = statusPanel(PnlStatus, QStringLiteral("pnlPrograma"), 73);
    pnlPrograma->SetCaption(QStringLiteral("Programa"));
    // A narrow strip without text: MostrarInfoMotor uses its colour to tell the database engine,
    // or that tracing is on.
    pnlMotor = statusPanel(PnlStatus, QStringLiteral("pnlMotor"), 10);
    setColor(pnlMotor, clBtnFace);

    // Lays the panels edge to edge. Widths of 270, 97, 212, 73 and 10 give left edges of 0, 270,
    // 367, 579 and 652, ending at 662 within the 670 of the bar.
    int left = 0;
    for (TPanel *panel : {PnlHint, pnlEmpresa, pnlUsuario, pnlPrograma, pnlMotor}) {
        panel->move(left, 2);
        left += panel->width();
    }
}

void TfrmFormaReporte::bindEvents()
{
    // Mind the names: GnParaRepFormCreate answers OnCreate, while FormCreate answers OnShow. The
    // whole start-up with its log-in therefore runs when the form is shown, not when it is
    // created.
    OnCreate = bind(this, &TfrmFormaReporte::GnParaRepFormCreate);
    OnShow = bind(this, &TfrmFormaReporte::FormCreate);
    OnClose = bind(this, &TfrmFormaReporte::FormClose);
    OnDestroy = bind(this, &TfrmFormaReporte::FormDestroy);
    OnKeyPress = bind(this, &TfrmFormaReporte::FormKeyPress);
    cmbEmpresa->OnChange = bind(this, &TfrmFormaReporte::cmbEmpresaChange);
    NotasZorvan->OnClick = bind(this, &TfrmFormaReporte::NotasZorvanClick);
    ImgZorvan->OnClick = bind(this, &TfrmFormaReporte::ImgZorvaNClick);
    BitBtnAyuda->OnClick = bind(this, &TfrmFormaReporte::BitBtnAyudaClick);
    BitBtnCancelar->OnClick = bind(this, &TfrmFormaReporte::BitBtnCancelarClick);
    // The casts give the list one element type, which the braces need in order to hold buttons and
    // an image together.
    for (QObject *control : {static_cast<QObject *>(DBQbe1), static_cast<QObject *>(BitBtnImprimir),
                             static_cast<QObject *>(BitBtnPrelimin), static_cast<QObject *>(NotasZorvan),
                             static_cast<QObject *>(ImgZorvan)})
        hookHover(control);
    ApplicationEvents->OnModalBegin = bind(this, &TfrmFormaReporte::ApplicationEventsModalBegin);
    ApplicationEvents->OnModalEnd = bind(this, &TfrmFormaReporte::ApplicationEventsModalEnd);
}

// The mouse-enter and mouse-leave events of a control of the suite or the runtime.
void TfrmFormaReporte::hookHover(QObject *control)
{
    // A generic lambda, because the two events are reached through each concrete class; the body
    // is compiled once for each of the three types below.
    auto hook = [this](auto *c) {
        c->OnMouseEnter = bind(this, &TfrmFormaReporte::ObjectMouseEnter);
        c->OnMouseLeave = bind(this, &TfrmFormaReporte::ObjectMouseLeave);
    };
    // An object of none of the three classes is passed over silently and gets no hover events.
    if (auto *button = qobject_cast<TBitBtn *>(control))
        hook(button);
    else if (auto *speed = qobject_cast<TSpeedButton *>(control))
        hook(speed);
    else if (auto *image = qobject_cast<TImage *>(control))
        hook(image);
}

// --- creation, close, destroy -------------------------------------------------------------

void TfrmFormaReporte::GnParaRepFormCreate(TObject *)
{
    // The list must exist before CrearLngDefi, which adds its entry to it at once. FormDestroy
    // frees it.
    gRntmComps = std::make_unique<TZListComponents>();
    CrearLngDefi();
}

void TfrmFormaReporte::CrearLngDefi()
{
    // Add reserves an entry and gives its index; SetItems then puts the component in that place.
    const int entry = gRntmComps->Add();
    auto *definition = new TZLngDefi(this);
    gRntmComps->SetItems(entry, definition);
    definition->setObjectName(QStringLiteral("ZLngDefiZorvan"));
}

void TfrmFormaReporte::FormClose(TObject *, TCloseAction &)
{
    // The question comes up only after a colour was changed in this session. An answer other than
    // Yes closes the form without writing the colours.
    if (gBoColoresCambiados
        && MessageDlg(QStringLiteral("Desea Guardar La Nueva Configuración de Colores de La Grilla"), mtConfirmation,
                      TMsgDlgButtons(mbYes) | mbNo)
               == mrYes)
        GuardarColores();
    // The exit is only a record on the server: a server that is gone must not keep the form open.
    try {
        VariantList args = {Variant(gStPrograma)};
        DCOMCnction->AppServer().call(QStringLiteral("ActualizarSalidas"), args);
    } catch (...) {
    }
}

void TfrmFormaReporte::FormDestroy(TObject *)
{
    gRntmComps.reset();
}

void TfrmFormaReporte::AsignarEventosAplicacion()
{
    // Both handlers hold a pointer to this form, so the flag below must be set along with them;
    // the destructor relies on it to know that they need clearing.
    Application().OnHint = bind(this, &TfrmFormaReporte::MostrarAyuda);
    Application().OnException = [this](TObject *sender, Exception &error) { AppException(sender, error); };
    m_applicationEventsBound = true;
}

// --- the start-up road --------------------------------------------------------------------

void TfrmFormaReporte::FormCreate(TObject *)
{
    Application().SetTitle(NotasZorvan->TituloForma);
    const QStringList addresses = DireccionesIP();
    // A host name without an IPv4 address logs in with an empty address.
    gStDireccionIP = addresses.isEmpty() ? QString() : addresses.first();
    DBQbe1->SetFlat(false);
    PrepararComponentes();
    // Has to come before the connection opens and before the log-in: it sets the address
    // DCOMCnction uses and fills the user, company and type that programLogin sends.
    ConfigurarSesion();
    // Installed before the connection opens, so an error from the steps below that reaches the
    // application is shown by AppException.
    AsignarEventosAplicacion();

    DCOMCnction->Open();
    // With a protocol other than DCOM, ConfigurarSesion leaves ComputerName empty, so the server
    // name travels in this call instead, ahead of the log-in.
    if (gStProtocolo != QLatin1String("DCOM")) {
        VariantList args = {Variant(gStProtocolo), Variant(gStServidor)};
        DCOMCnction->AppServer().call(QStringLiteral("Set_Appserver"), args);
    }
    // Code 1 has already been raised as an error inside programLogin. Code 2 comes back here and
    // is judged together with the hand-off.
    const Variant results = programLogin();
    LeerNombreMaquina();
    // consumeLaunchHandOff stands on the left of the && on purpose: it then runs, and clears the
    // texts, whatever the log-in code is. With the operands swapped, a log-in with another code
    // would leave the hand-off in place. Code 2 is accepted when a hand-off was found.
    if (!consumeLaunchHandOff() && m_loginCode == 2)
        throw Exception(QStringLiteral("No ha ejecutado el programa a través del Menú ZORVAN HCM o el tiempo de "
                                       "sesión ha sido superado."));

    if (!ValidarAcceso(throughAnsi(results[LoginResults::blockMessage].toString()),
                       results[LoginResults::blocked].toBool(), results[LoginResults::reserved].toBool())) {
        // Terminate only asks the message loop to end; the return is what keeps the remaining
        // start-up steps from running for a refused user.
        Application().Terminate();
        return;
    }
    Application().SetTitle(NotasZorvan->TituloForma);
    gStMotor = results[LoginResults::engine].toString();
    // The server's text replaces the one ConfigurarSesion took apart, but gSmPosTipo still holds
    // the position found in the earlier text. ValidarPermisoPrograma reads the new text at that
    // position, so the type letter has to stand at the same place in both.
    gStPermisos = results[LoginResults::permissions].toString();
    ValidarPermisoPrograma();
    // Waits until the log-in is over and the title is set, since it hands out the connection and
    // the user name and builds hints from the title.
    AsignarServidor();

    // Without companies takeCompanies is skipped as a whole, so the company list, the server's
    // date format and the extra menu entries are not set up.
    if (results[LoginResults::hasCompanies].toBool()) {
        takeCompanies(results);
    } else {
        Application().MessageBox(QStringLiteral("El Usuario \"") + gStUsuario
                                     + QStringLiteral("\" no tiene permisos para la(s) empresa(s) del sistema."),
                                 Application().Title(), MB_ICONSTOP | MB_OK);
    }
}

// Log-in values 0 to 7; the server puts its results in place of the empty array.
Variant TfrmFormaReporte::programLogin()
{
    // The server reads these by position, so the order is part of the call. StrToInt raises a
    // convert error on text that is not a number, which means ConfigurarSesion must have cut a
    // numeric company code from the permission text first.
    const VariantList values = {Variant(gStDatoLogin1),  Variant(gStUsuario),     Variant(gStDatoLogin3),
                                Variant(gStTipoUsuario), Variant(StrToInt(gStCodEmpresa)), Variant(gStPrograma),
                                Variant(gStDireccionIP), Variant(gStProtocolo)};
    // Three arguments: the inputs, a place for the results and a place for an error text. The call
    // writes into the last two, which are then read back as args[1] and args[2].
    VariantList args = {Variant(values), Variant(VariantList()), Variant(QString())};
    // Kept in a member because FormCreate tests it for 2 after this method has returned the
    // results.
    m_loginCode = DCOMCnction->AppServer().call(QStringLiteral("ProgramLogin"), args).toInt();
    if (m_loginCode == 1)
        throw Exception(QStringLiteral("Error al iniciar sesión: ") + args[2].toString());
    return args[1];
}

// Reads and clears both hand-off texts; true when either held one.
bool TfrmFormaReporte::consumeLaunchHandOff()
{
    QString fromLibrary;
    // A library that can't be loaded is not an error; the registry is still looked at.
    if (const HMODULE library = LoadLibrary(QStringLiteral("ZulParams.dll"))) {
        auto getParams = reinterpret_cast<GetParamsProc>(GetProcAddress(library, "GetParams"));
        auto setParams = reinterpret_cast<SetParamsProc>(GetProcAddress(library, "SetParams"));
        // A library without both exports holds no hand-off for us.
        if (getParams && setParams) {
            // The string belongs to the caller, so it is copied first and then released with
            // SysFreeString.
            const BSTR text = getParams();
            fromLibrary = bstrToString(text);
            SysFreeString(text);
            setParams(u"");
        }
    }

    QString fromRegistry;
    TRegistry registry;
    // Testing for the key and passing false keep this from creating it on a machine that has none.
    if (registry.KeyExists(kHandOffKey) && registry.OpenKey(kHandOffKey, false)) {
        // Closes the key when the block ends, also when reading or writing the value raises an
        // error.
        struct CloseAtEnd
        {
            TRegistry &registry;
            ~CloseAtEnd() { registry.CloseKey(); }
        } closeAtEnd{registry};
        fromRegistry = registry.ReadString(kHandOffValue);
        registry.WriteString(kHandOffValue, QString());
    }
    return !fromLibrary.isEmpty() || !fromRegistry.isEmpty();
}

void TfrmFormaReporte::takeCompanies(const Variant &results)
{
    // CommaText splits at commas and honours double quotes, so a name that contains a comma or
    // blanks must arrive quoted. Both lists have to come out in the same order, as LlenarEmpresas
    // pairs them by index.
    TStringList codes;
    codes.SetCommaText(throughAnsi(results[LoginResults::companyCodes].toString()));
    TStringList names;
    names.SetCommaText(throughAnsi(results[LoginResults::companyNames].toString()));
    LlenarEmpresas(codes, names);
    // Must come before InicializarQBE, which runs the combo's change handler, and that handler
    // reads the selected index.
    SeleccionarEmpresa();
    AplicarFormatoFecha(throughAnsi(results[LoginResults::shortDateFormat].toString()));
    InicializarQBE();
    PrepararMenuYCursor();
    ActualizarIconoNotas();
    gStSvrVersion = results[LoginResults::serverVersion].toString();
    gStSvrDate = results[LoginResults::serverDate].toString();
    // The results can be a shorter array, so the thread count, and the trace flag further down,
    // are read only when the upper bound reaches their index. Otherwise the globals keep what they
    // held.
    if (results.highBound() >= LoginResults::threadCount)
        gSmCantHilos = results[LoginResults::threadCount].toSmallint();
    // A count of 0, whether sent or left over, becomes 1.
    if (gSmCantHilos == 0)
        gSmCantHilos = 1;
    if (results.highBound() >= LoginResults::trace)
        gBoTraza = results[LoginResults::trace].toBool();
    // Comes after gBoTraza is settled, because tracing overrides the engine's colour.
    MostrarInfoMotor(results[LoginResults::engine].toString(), results[LoginResults::databaseName].toString(),
                     results[LoginResults::databaseServer].toString());
}

// --- session set-up and access checks ------------------------------------------------------

void TfrmFormaReporte::ConfigurarSesion()
{
    gStUsuarioWindows = userName();
    // Emptied first so that nothing remains from earlier values when the menu gave no user or no
    // permission text.
    gStUsuario.clear();
    gStDatoLogin3.clear();
    gStCodEmpresa.clear();
    if (!gStUsuarioMenu.isEmpty()) {
        gStUsuario = gStUsuarioMenu;
        pnlUsuario->SetCaption(gStUsuarioWindows + QLatin1Char(':') + gStUsuario);
        NotasZorvan->Usuario = gStUsuario;
    }
    if (!gStDatoMenu.isEmpty())
        gStDatoLogin3 = gStDatoMenu;
    // The permission text starts with the company code, followed by the type letter. For a text
    // starting 12A with no C or D in it, A is found at index 2: gSmPosTipo becomes 3, the company
    // 12 and the type A. With an empty text the block is skipped and the company stays empty.
    if (!gStPermisos.isEmpty()) {
        // The letters are tried in this order over the whole text, not in the order they appear.
        int position = -1;
        for (const QChar letter : {QLatin1Char('C'), QLatin1Char('D'), QLatin1Char('A')}) {
            position = gStPermisos.indexOf(letter);
            if (position >= 0)
                break;
        }
        if (position < 0)
            throw Exception(QStringLiteral("Tipo de Usuario Invalido"));
        // Stored counting from 1, so 0 can mean that no type was found; ValidarPermisoPrograma
        // subtracts the 1 again.
        gSmPosTipo = static_cast<int16_t>(position + 1);
        gStCodEmpresa = gStPermisos.left(position);
        // Remembers the company the session began with. cmbEmpresaChange compares against it to
        // tint the status bar.
        gStEmpresaInicial = gStCodEmpresa;
        gStTipoUsuario = gStPermisos.mid(position, 1);
    }

    // The DCOM settings are written first as the base; another protocol then overrides them below.
    // The fields that DCOM does not use are emptied so that no old value stays in them.
    DCOMCnction->ComputerName = gStServidor;
    DCOMCnction->ServerGUID = gStServerGUID;
    DCOMCnction->ServerName = gStServerName;
    DCOMCnction->SetServerGUID.clear();
    DCOMCnction->SetServerName.clear();
    DCOMCnction->PublicKeyToken.clear();
    if (gStProtocolo != QLatin1String("DCOM")) {
        // The name is dropped here because FormCreate passes it to the server itself through
        // Set_Appserver.
        DCOMCnction->ComputerName.clear();
        DCOMCnction->ServerGUID = gStServerGUIDNet;
        DCOMCnction->SetServerGUID = gStServerGUIDNet;
        DCOMCnction->ServerName = gStServerNameNet;
        DCOMCnction->SetServerName = gStServerNameNet;
        DCOMCnction->PublicKeyToken = gStPublicKeyToken;
    }
}

QStringList TfrmFormaReporte::DireccionesIP()
{
    return localIPv4Addresses();
}

void TfrmFormaReporte::LeerNombreMaquina()
{
    gWrTamano = 50;
    gStMaquina = computerName();
}

// False makes FormCreate end the program. A missing user is tested before the block flag, so that
// message wins when both apply. The last parameter has no name because its value plays no part in
// the decision.
bool TfrmFormaReporte::ValidarAcceso(const QString &mensajeBloqueo, bool bloqueado, bool)
{
    if (gStUsuario.isEmpty()) {
        MessageDlg(QStringLiteral("ZorvaN\rNo Existe Usuario de Conexión a ZorvaN!!"), mtError, mbOK);
        return false;
    }
    if (!bloqueado)
        return true;
    try {
        Application().MessageBox(QStringLiteral("ZorvaN\r") + mensajeBloqueo, NotasZorvan->TituloForma,
                                 MB_ICONSTOP | MB_OK);
    } catch (...) {
        // Shown when putting up the server's own message raised an error, so the user still learns
        // that access is blocked.
        Application().MessageBox(QStringLiteral("ZorvaN\rVerifique Permisos de Usuarios y Empresas. Bloqueado Acceso!"),
                                 NotasZorvan->TituloForma, MB_ICONSTOP | MB_OK);
    }
    return false;
}

// Decides by the type letter at gSmPosTipo: A grants access with all fields, D grants access, and
// C grants it only with an S five places after the letter. With gSmPosTipo at 3, the type is at
// index 2 and the flag at index 7. A text too short for the flag yields an empty string, so C is
// refused.
void TfrmFormaReporte::ValidarPermisoPrograma()
{
    // Reset first, since only type A may turn it on. InicializarQBE and CampoExportable both read
    // it later.
    gBoTodosCampos = false;
    bool granted = false;
    if (!gStUsuario.isEmpty()) {
        const QString type = gSmPosTipo >= 1 ? gStPermisos.mid(gSmPosTipo - 1, 1) : QString();
        const QString flag = gSmPosTipo >= 1 ? gStPermisos.mid(gSmPosTipo + 4, 1) : QString();
        if (type == QLatin1String("A")) {
            granted = true;
            gBoTodosCampos = true;
        } else if (type == QLatin1String("D")) {
            granted = true;
        } else if (type == QLatin1String("C")) {
            granted = flag == QLatin1String("S");
        }
    }
    if (!granted) {
        ShowMessage(QStringLiteral("El usuario No Tiene Permisos Para Acceder Al programa"));
        Application().Terminate();
    }
}

// --- company and status bar ---------------------------------------------------------------

void TfrmFormaReporte::LlenarEmpresas(const TStringList &codigos, const TStringList &nombres)
{
    // Emptied first so that filling the list again does not double the entries. The loop runs over
    // the codes, so there must be at least as many names.
    cmbEmpresa->Limpiar();
    for (int i = 0; i < codigos.Count(); ++i)
        cmbEmpresa->Agregar(nombres[i], codigos[i]);
}

void TfrmFormaReporte::SeleccionarEmpresa()
{
    // A starting company that is not in the list gives -1, and the first entry is taken instead.
    // The list must hold an entry at this point.
    int position = cmbEmpresa->Codigos().IndexOf(gStCodEmpresa);
    if (position < 0)
        position = 0;
    cmbEmpresa->SetItemIndex(position);
    // The application's Tag carries the numeric company code. gStCodEmpresa itself is brought in
    // line later, when InicializarQBE runs the change handler.
    Application().SetTag(StrToInt(cmbEmpresa->Codigos()[cmbEmpresa->ItemIndex()]));
}

void TfrmFormaReporte::cmbEmpresaChange(TObject *)
{
    // The new code goes to the globals and the server before the queries below, so that they run
    // against the company just chosen.
    gStCodEmpresa = cmbEmpresa->Codigos()[cmbEmpresa->ItemIndex()];
    Application().SetTag(StrToInt(gStCodEmpresa));
    // The call takes one argument that is itself an array, hence the nested list around the single
    // number.
    VariantList args = {Variant(VariantList{Variant(int32_t(Application().Tag()))})};
    DCOMCnction->AppServer().call(QStringLiteral("AsignaEmpresa"), args);
    DBQbe1->SetEmpresa(cmbEmpresa->Codigos()[cmbEmpresa->ItemIndex()]);
    // A condition that no row can meet, so the selection does not go on with rows of the previous
    // company.
    DBQbe1->Kquery(QStringLiteral(" AND 1=0 "));
    // Closed before the parameter changes, so that Open fetches the row for the new company. The
    // parameter is a small integer, which limits codes to 32767.
    CdsGnEmpre->Close();
    CdsGnEmpre->ParamByName(QStringLiteral("PSM_COD_EMPR")).SetAsSmallInt(static_cast<int16_t>(Application().Tag()));
    CdsGnEmpre->Open();
    // A company other than the one the session began with tints the status panels as a reminder.
    ColorearPaneles(gStEmpresaInicial == gStCodEmpresa ? clBtnFace : clInfoBk);
}

void TfrmFormaReporte::ColorearPaneles(TColor color)
{
    // pnlMotor is left out because its colour carries a meaning of its own.
    for (TPanel *panel : {PnlHint, pnlUsuario, pnlPrograma, pnlEmpresa})
        setColor(panel, color);
}

void TfrmFormaReporte::MostrarInfoMotor(const QString &motor, const QString &baseDatos, const QString &servidor)
{
    QString text = QStringLiteral("    Motor :") + motor;
    // For ORA the database name is shown as the server and the base is left blank; for the other
    // engines both are shown.
    if (motor != QLatin1String("ORA"))
        text += QStringLiteral("  Base : ") + baseDatos + QStringLiteral("  Servidor : ") + servidor;
    else
        text += QStringLiteral("  Base : ") + QStringLiteral("  Servidor : ") + baseDatos;
    text += QStringLiteral("     Protocolo: ") + gStProtocolo;
    gStServidorBD = servidor;
    gStBaseDatos = baseDatos;

    // Red stands for ORA, blue for MSSQL and green for PG; another engine keeps the panel's grey.
    // The trace test comes last so that its yellow covers the engine's colour.
    if (motor == QLatin1String("ORA"))
        setColor(pnlMotor, 0x0000FF);
    if (motor == QLatin1String("MSSQL"))
        setColor(pnlMotor, 0xFF0000);
    if (motor == QLatin1String("PG"))
        setColor(pnlMotor, 0x008000);
    if (gBoTraza)
        setColor(pnlMotor, 0x06FFFF);
    InfoBde->SetCaption(text);
}

void TfrmFormaReporte::AplicarFormatoFecha(const QString &formato)
{
    // The menu's date is held as text in the format in force so far, so it must be read before the
    // format changes and written again afterwards. Going from dd/mm/yyyy to yyyy-mm-dd, 31/12/2020
    // becomes 2020-12-31. Text that can't be read as a date stays as it is.
    TDateTime menuDate = 0;
    if (!TryStrToDateTime(gStFechaMenu, menuDate))
        menuDate = 0;
    // Applies to the whole process: date conversions that use the global settings follow it from
    // here on.
    FormatSettings::global().shortDateFormat = formato;
    DBQbe1->SetFormatoFecha(formato);
    if (menuDate != 0)
        gStFechaMenu = DateTimeToStr(menuDate);
    // Goes through what the application owns as well, so that selection buttons on other forms and
    // modules take the same format.
    for (QObject *owned : Application().Components()) {
        for (QObject *component : componentsOwnedBy(owned)) {
            if (auto *qbe = qobject_cast<TZNDBQbe *>(component))
                qbe->SetFormatoFecha(formato);
        }
    }
}

void TfrmFormaReporte::InicializarQBE()
{
    DBQbe1->Inicializar(gBoTodosCampos);
    // Run by hand once so that the starting company is loaded without a user's choice. Going
    // through the event means that a handler put in place of cmbEmpresaChange is the one that
    // runs.
    if (cmbEmpresa->OnChange)
        cmbEmpresa->OnChange(cmbEmpresa);
}

int TfrmFormaReporte::ExecRemoteFunction(const QString &FunctionName, const Variant &pDataIn, Variant &pDataOut,
                                         QString &pStError)
{
    // Both outputs are emptied before the call, so a caller can't mistake values from an earlier
    // call for the result of this one.
    pDataOut = Variant();
    pStError.clear();
    return TFrmCliAncestro::ExecRemoteFunction(DCOMCnction, FunctionName, pDataIn, pDataOut, pStError);
}

// --- form furniture -----------------------------------------------------------------------

void TfrmFormaReporte::PrepararComponentes()
{
    // One rule of the table: which components it covers, the bitmap they get and whether they show
    // their hint on hover. The lambdas capture nothing, which is what lets them be stored as plain
    // function pointers. NotasZorvan and DBQbe1 are excluded by name because they get their glyphs
    // elsewhere.
    struct GlyphRow
    {
        bool (*matches)(QObject *);
        const char *resource;
        bool hover;
    };
    static const GlyphRow rows[] = {
        {[](QObject *c) { return qobject_cast<TZPField *>(c) != nullptr; }, "ZPFIELD", true},
        {[](QObject *c) { return qobject_cast<TZNotas *>(c) && c->objectName() != QLatin1String("NotasZorvan"); },
         "NOTAS", true},
        {[](QObject *c) { return qobject_cast<TZnFecha *>(c) != nullptr; }, "Fecha", false},
        {[](QObject *c) { return qobject_cast<TZPQuery *>(c) != nullptr; }, "ZPQUERY", true},
        {[](QObject *c) { return qobject_cast<TZnDivPol *>(c) != nullptr; }, "ZnDivPol", false},
        {[](QObject *c) { return qobject_cast<TZnHora *>(c) != nullptr; }, "ZnHora", false},
        {[](QObject *c) { return qobject_cast<TZNDBQbe *>(c) && c->objectName() != QLatin1String("DBQbe1"); },
         "QBE", true},
        {[](QObject *c) { return qobject_cast<TZNivel *>(c) != nullptr; }, "ZNivel", false},
    };
    for (QObject *component : Components()) {
        for (const GlyphRow &row : rows) {
            if (!row.matches(component))
                continue;
            // The result is used without a test, so a class added to the table must derive from
            // TSpeedButton.
            auto *button = qobject_cast<TSpeedButton *>(component);
            button->SetNumGlyphs(2);
            button->SetGlyph(LoadBitmapResource(QString::fromLatin1(row.resource)));
            button->resize(28, 28);
            if (row.hover)
                hookHover(button);
        }
        if (auto *navigator = qobject_cast<TZNavegador *>(component)) {
            navigator->resize(navigator->width(), 28);
            // Hints that a navigator already has are kept; the default texts go only to one that
            // has none.
            if (navigator->Hints().isEmpty())
                navigator->SetHints(QStringList(BtnHintOpcion.begin(), BtnHintOpcion.end()));
            for (QObject *child : navigator->children()) {
                // The navigator's buttons are recognised by class name; hookHover then sorts out
                // whether they can take the events.
                if (QLatin1String(child->metaObject()->className()) == QLatin1String("TNavButton"))
                    hookHover(child);
            }
        }
    }
}

void TfrmFormaReporte::AsignarServidor()
{
    for (QObject *component : Components()) {
        if (auto *lookup = qobject_cast<TZPField *>(component)) {
            lookup->SetServidor(DCOMCnction);
        } else if (auto *query = qobject_cast<TZPQuery *>(component)) {
            query->SetServidor(DCOMCnction);
            query->Programa = gStPrograma;
            query->Usuario = gStUsuario;
        } else if (auto *notes = qobject_cast<TZNotas *>(component)) {
            notes->SetServidor(DCOMCnction);
            notes->Usuario = gStUsuario;
            notes->Forma = objectName();
            // Built from the application's title, which FormCreate must have set by now.
            setHint(notes, QStringLiteral("Notas ") + Application().Title());
        }
    }
}

void TfrmFormaReporte::PrepararMenuYCursor()
{
    // The module carries no "AYUDA" cursor: number 5 then stays the default one.
    try {
        Screen().SetCursors(5, LoadCursorResource(QStringLiteral("AYUDA")));
    } catch (const EResNotFound &) {
    }
    Screen().SetCursor(crDefault);
    pnlPrograma->SetCaption(gStPrograma);

    // These two entries are added during start-up and not in buildMenus, so they appear only for a
    // user who has companies. Alt+Q opens the task window and Ctrl+Q the selection.
    auto *tasks = new TMenuItem(this);
    tasks->SetCaption(QStringLiteral("Administrador de Tareas"));
    tasks->SetShortCut(QKeySequence(Qt::ALT | Qt::Key_Q));
    tasks->OnClick = bind(this, &TfrmFormaReporte::MostrarAdmonTareas);
    Exportar1->Add(tasks);
    auto *qbe = new TMenuItem(this);
    qbe->SetCaption(QStringLiteral("QBE"));
    qbe->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    qbe->OnClick = bind(this, &TfrmFormaReporte::ActivarQBE);
    Exportar1->Add(qbe);
}

void TfrmFormaReporte::MostrarAyuda(TObject *)
{
    PnlHint->SetCaption(Application().Hint());
}

void TfrmFormaReporte::ObjectMouseEnter(TObject *sender)
{
    if (sender && sender->isWidgetType())
        MostrarHintControl(sender);
}

void TfrmFormaReporte::MostrarHintControl(QObject *object)
{
    // Repeats the caller's check because the cast below is valid only for a widget.
    if (!object || !object->isWidgetType())
        return;
    const QString text = hint(static_cast<QWidget *>(object));
    // A control without a hint leaves the panel's present text alone.
    if (!text.isEmpty())
        PnlHint->SetCaption(text);
}

void TfrmFormaReporte::ObjectMouseLeave(TObject *)
{
    RestaurarHint();
}

void TfrmFormaReporte::RestaurarHint()
{
    PnlHint->SetCaption(restingHint());
}

void TfrmFormaReporte::FormKeyPress(TObject *, QChar &key)
{
    // Inside a grid, Tab is left to the grid to deal with.
    if (qobject_cast<TDBGrid *>(ActiveControl()))
        return;
    // Tab moves to the next control, or to the previous one with Shift held. Setting the key to 0
    // marks it as used, so the focused control does not receive it too.
    if (key == QLatin1Char('\t')) {
        SelectNext(ActiveControl(), !isShiftDown(), true);
        key = QChar(0);
    }
}

void TfrmFormaReporte::ActivarQBE(TObject *)
{
    DBQbe1->Click();
}

void TfrmFormaReporte::QBE1Click(TObject *)
{
    DBQbe1->Click();
}

void TfrmFormaReporte::MostrarAdmonTareas(TObject *)
{
    // Nothing in this module sets the task manager's window; without one there is nothing to show.
    TForm *window = TForm::FromHandle(gHnAdmonTareas);
    if (!window)
        return;
    // Restores the window first, in case it was minimised, and then gives it the focus.
    window->showNormal();
    window->activateWindow();
    window->setFocus();
}

void TfrmFormaReporte::CambiarAltura(int Alto)
{
    // An Alto of 600 gives a maximum height of 582.
    SetMaxHeight(Alto - 18);
}

void TfrmFormaReporte::CambiarTamano(int Alto, int Ancho)
{
    SetMaxHeight(Alto - 18);
    SetMaxWidth(Ancho - 2);
}

void TfrmFormaReporte::BitBtnCancelarClick(TObject *)
{
    // Goes through the normal closing, so FormClose still asks about the colours and records the
    // exit.
    Close();
}

// --- error display ------------------------------------------------------------------------

void TfrmFormaReporte::AppException(TObject *, Exception &error)
{
    DefaultCursorAtEnd defaultCursor;
    // Loaded at the first error and kept in the global, so later errors reuse the same handle.
    if (gHZulError == 0)
        gHZulError = LoadLibrary(QStringLiteral("ZulError.dll"));
    if (gHZulError == 0)
        throw Exception(QStringLiteral("No se ha sido posible cargar la librería de Errores: ZulError.dll."));
    auto show = reinterpret_cast<PGnMostrarErrorProc>(GetProcAddress(gHZulError, "PGnMostrarError"));
    if (!show)
        return;
    const QChar kind = errorKind(error);
    // Out of memory is raised anew here instead of going to the library; this is the case for
    // which errorKind returns a null character.
    if (kind.isNull())
        throw EOutOfMemory(QStringLiteral("Out of memory"));
    // Both texts need named variables: the library receives pointers into their buffers, which
    // last only as long as the strings do.
    const QString title = NotasZorvan->TituloForma;
    const QString kindText(kind);
    const auto wide = [](const QString &text) { return reinterpret_cast<const char16_t *>(text.utf16()); };
    show(Handle(), wide(title), wide(kindText), 0, &error);
}

// --- help, notes, about box ---------------------------------------------------------------

void TfrmFormaReporte::ActualizarIconoNotas()
{
    // Runs at start-up and after each click on the button, since the notes may have been added or
    // removed in the meantime.
    const bool existen = NotasZorvan->ExistenNotas();
    NotasZorvan->SetGlyph(LoadBitmapResource(existen ? QStringLiteral("NOTASB") : QStringLiteral("NOTAS")));
    NotasZorvan->update();
}

void TfrmFormaReporte::NotasZorvanClick(TObject *)
{
    ActualizarIconoNotas();
}

void TfrmFormaReporte::ImgZorvaNClick(TObject *)
{
    DefaultCursorAtEnd defaultCursor;
    // The form is held in a global, so it has to be reset to null once freed.
    FrmGnAcerc = TForm::Create<TFrmGnAcerc>(this);
    // Frees the form also when filling or showing it raises an error. Being declared after the
    // cursor guard, it runs before it.
    struct FreeAtEnd
    {
        ~FreeAtEnd()
        {
            if (FrmGnAcerc)
                FrmGnAcerc->Free();
            FrmGnAcerc = nullptr;
        }
    } freeAtEnd;
    FrmGnAcerc->PGn_Acercade(NotasZorvan->TituloForma, gStPrograma, gStFechaMenu, gStVersionMenu, gStSvrDate,
                             gStSvrVersion);
    FrmGnAcerc->ShowModal();
}

void TfrmFormaReporte::BitBtnAyudaClick(TObject *)
{
    DefaultCursorAtEnd defaultCursor;
    // The module key is the second and third characters of the program's name, in capitals: a
    // program named KnmXxxx gives NM.
    const QString key = UpperCase(gStPrograma.mid(1, 2));
    const QString fileName = mapSuitePath(kHelpIni);
    if (!QFileInfo::exists(fileName)) {
        MessageDlg(QStringLiteral("Archivo ") + kHelpIni + QStringLiteral("\rNo Existe en el Disco Duro!!"),
                   mtInformation, mbOK);
        return;
    }
    // A missing section or key gives the empty default, which leads to the message below.
    const QString helpFile = TIniFile(fileName).ReadString(QStringLiteral("AYUDAS"), key, QString());
    if (helpFile.isEmpty()) {
        MessageDlg(QStringLiteral("No Existe Seccion en Archivo ") + kHelpIni + QStringLiteral("\rPara Modulo ") + key,
                   mtInformation, mbOK);
        return;
    }
    // The help file must be set before the context is asked for, as the context number is looked
    // up in it.
    Application().SetHelpFile(helpFile);
    Application().HelpContext(HelpContext());
}

// --- modal windows and previews -----------------------------------------------------------

void TfrmFormaReporte::ApplicationEventsModalBegin(TObject *)
{
    setEnabled(false);
    // The grids are disabled one by one in addition to the form. A widget disabled by itself stays
    // so when its parent is enabled, hence the matching loop in ApplicationEventsModalEnd.
    for (QObject *component : Components()) {
        if (auto *grid = qobject_cast<TDBGrid *>(component))
            grid->setEnabled(false);
    }
    // Lets the disabled state be painted before the modal window takes over.
    Application().ProcessMessages();
}

void TfrmFormaReporte::ApplicationEventsModalEnd(TObject *)
{
    setEnabled(true);
    // Earlier states are not remembered: the grids found here are enabled without asking whether
    // one was disabled before the modal window.
    for (QObject *component : Components()) {
        if (auto *grid = qobject_cast<TDBGrid *>(component))
            grid->setEnabled(true);
    }
    Application().ProcessMessages();
}

void TfrmFormaReporte::VqAsignarRptPreview(const QList<QObject *> &dataModules)
{
    for (QObject *dataModule : dataModules) {
        for (QObject *component : ownedComponents(dataModule)) {
            // The handler holds this form's pointer, so the form must outlive the previews of
            // these modules.
            if (auto *report = qobject_cast<Report *>(component))
                report->OnPreview = [this](Report *sender) { VqRptPreview(sender); };
        }
    }
}

void TfrmFormaReporte::VqRptPreview(TObject *sender)
{
    auto *report = qobject_cast<Report *>(sender);
    // A sender that is not a report, or a report without a preview window, ends the method
    // quietly.
    ReportPreview *preview = report ? report->PreviewForm() : nullptr;
    if (!preview)
        return;
    // Leaves the preview with just the system menu, without minimise and maximise buttons.
    preview->SetBorderIcons(biSystemMenu);
    preview->SetCaption(Application().Title());
}

// --- grid colours and export --------------------------------------------------------------

void TfrmFormaReporte::CustomColor(TObject *sender)
{
    if (!ColorGrilla->Execute())
        return;
    // The colour travels as a 32-bit integer inside the variant. The letter tells the grid which
    // colour to replace: F for the focus, A and B for the two kinds of row.
    const Variant chosen(int32_t(ColorGrilla->Color()));
    if (sender == ColorFoco1)
        DBGFrm->EstablecerColores(false, QStringLiteral("F"), chosen);
    else if (sender == ColorFilaA1)
        DBGFrm->EstablecerColores(false, QStringLiteral("A"), chosen);
    else if (sender == ColorFilaB1)
        DBGFrm->EstablecerColores(false, QStringLiteral("B"), chosen);
    // Reached only after the dialog was accepted, and it makes FormClose offer to save.
    gBoColoresCambiados = true;
}

void TfrmFormaReporte::ColorFoco1Click(TObject *sender)
{
    // The sender must be passed on as it came, because CustomColor tells by it which colour was
    // meant.
    CustomColor(sender);
}

void TfrmFormaReporte::ColorFilaA1Click(TObject *sender)
{
    CustomColor(sender);
}

void TfrmFormaReporte::ColorFilaB1Click(TObject *sender)
{
    CustomColor(sender);
}

void TfrmFormaReporte::ColoresDefault1Click(TObject *)
{
    // Differs from DesactivarColores1Click only in the first argument, false here and true there;
    // neither passes a colour.
    DBGFrm->EstablecerColores(false, QStringLiteral("G"), Variant::null());
    gBoColoresCambiados = true;
}

void TfrmFormaReporte::DesactivarColores1Click(TObject *)
{
    DBGFrm->EstablecerColores(true, QStringLiteral("G"), Variant::null());
    gBoColoresCambiados = true;
}

void TfrmFormaReporte::GuardarColores()
{
    TIniFile ini(mapSuitePath(kColoursIni));
    // Colours are stored as text, so an untouched grid writes clWhite for both row kinds and
    // clBlue for the focus.
    ini.WriteString(QStringLiteral("GRILLA"), QStringLiteral("ColorFilaA"), colorToString(DBGFrm->ColorFilaA()));
    ini.WriteString(QStringLiteral("GRILLA"), QStringLiteral("ColorFilaB"), colorToString(DBGFrm->ColorFilaB()));
    ini.WriteString(QStringLiteral("GRILLA"), QStringLiteral("ColorFoco"), colorToString(DBGFrm->ColorFoco()));
}

void TfrmFormaReporte::Texto1Click(TObject *)
{
    // The extension is added when the user types a name without one.
    Exportar->SetDefaultExt(QStringLiteral("txt"));
    Exportar->SetFilter(QStringLiteral("Texto|*.txt"));
    if (Exportar->Execute())
        ExportarGrilla(1, Exportar->FileName());
}

bool TfrmFormaReporte::CampoExportable(const TField *campo) const
{
    // The comparison further down minds the case of letters, so the names are turned to capitals
    // when the selection works with upper-case names.
    QStringList audit = {QStringLiteral("act_usua"), QStringLiteral("act_hora"), QStringLiteral("act_esta")};
    if (DBQbe1->SQLUpperCase()) {
        for (QString &name : audit)
            name = UpperCase(name);
    }
    // Comes before the permission test, so calculated and lookup fields stay out of the export
    // even for a user with all fields.
    if (campo->Calculated() || campo->Lookup())
        return false;
    return gBoTodosCampos || !audit.contains(campo->FieldName());
}

namespace {

// Writes the lines in the system's code page, each ended by CR LF, replacing the file at once.
void saveLines(const QStringList &lines, const QString &fileName)
{
    // Writes to a temporary file that takes the real name only at commit, so after a failure the
    // old file is still whole. Commit also reports earlier write errors, which is why the single
    // writes are not tested.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("No se puede crear el archivo %1: %2").arg(fileName, file.errorString()));
    for (const QString &line : lines)
        file.write(toAnsi(line) + "\r\n");
    if (!file.commit())
        throw Exception(QStringLiteral("No se puede escribir el archivo %1: %2").arg(fileName, file.errorString()));
}

} // namespace

// Mode 1 writes text and mode 2 saves the client data set in its own format; another number does
// nothing.
void TfrmFormaReporte::ExportarGrilla(int16_t modo, const QString &archivo)
{
    TDataSet *dataSet = DtsFrm->DataSet();
    if (modo == 1) {
        if (!dataSet)
            throw Exception(QStringLiteral("La grilla no tiene un conjunto de datos que exportar"));
        exportText(*dataSet, archivo);
    } else if (modo == 2) {
        Screen().SetCursor(crHourGlass);
        DefaultCursorAtEnd defaultCursor;
        // The cast gives null both for a missing data set and for one of another class, so one
        // test covers the two cases.
        auto *clientDataSet = qobject_cast<TClientDataSet *>(dataSet);
        if (!clientDataSet)
            throw Exception(QStringLiteral("La grilla no tiene un conjunto de datos cliente que guardar"));
        clientDataSet->SaveToFile(archivo);
    }
}

void TfrmFormaReporte::exportText(TDataSet &dataSet, const QString &archivo)
{
    QStringList lines;
    Screen().SetCursor(crHourGlass);
    DefaultCursorAtEnd defaultCursor;
    // Keeps the grid from following the cursor through the rows. It must be matched by
    // EnableControls, which finish takes care of on both ways out.
    dataSet.DisableControls();
    // Taken before First moves away, so the user gets back the row that was current.
    const TBookmark bookmark = dataSet.GetBookmark();
    // What was gathered is written and the grid put back, also when a row fails; the row's
    // error is the one reported.
    auto finish = [&](bool failing) {
        // A failure to save is held back until the bookmark is restored and the controls are
        // enabled again.
        std::exception_ptr saveError;
        try {
            saveLines(lines, archivo);
        } catch (...) {
            saveError = std::current_exception();
        }
        // Tested first because the bookmark may not point to a row that can still be reached.
        if (dataSet.BookmarkValid(bookmark))
            dataSet.GotoBookmark(bookmark);
        dataSet.EnableControls();
        if (saveError && !failing)
            std::rethrow_exception(saveError);
    };
    try {
        dataSet.First();
        while (!dataSet.Eof()) {
            QString line;
            for (TField *field : dataSet.Fields()) {
                if (!CampoExportable(field))
                    continue;
                if (!line.isEmpty())
                    line += QLatin1Char('\t');
                line += field->AsString();
            }
            // Added only once the row is complete, so a row that fails halfway leaves no partial
            // line in the file.
            lines << line;
            dataSet.Next();
        }
    } catch (...) {
        finish(true);
        throw;
    }
    // Stands outside the try block: a save error raised here would otherwise be caught above and
    // finish would run twice.
    finish(false);
}
