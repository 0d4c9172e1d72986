/*
 * Runs a modal lookup in one shared dialog and copies the accepted row's columns out as text.
 * CapturarCampo passes a lookup button's settings to CapturarValores, which loads the query, opens
 * it without rows and shows the form. FormShow then opens the real rows or starts the query by
 * example, and fills the column list. Accepting collects the variables one by one into FValores,
 * which CapturarValores copies back once the dialog has ended. The globals carry state between
 * these steps, so lookups cannot be nested.
 */
#include "framework/DLLUFORM.h"

#include "suite/mendrel/SClientDataSet.h"
#include "suite/mendrel/SDCOMConnection.h"
#include "suite/mendrel/TZNDBQbe.h"
#include "suite/mendrel/TZPField.h"
#include "suite/mendrel/controls/SuiteGlyphs.h"
#include "suite/mendrel/controls/TZNavegador.h"
#include "suite/mendrel/controls/TZnCmbCodigo.h"
#include "suite/mendrel/controls/TZorvanDBgrid.h"

#include "platform/data/DataSource.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StdCtrls.h"

#include <QFont>

#include <algorithm>

// CapturarValores and CapturarCampo use this without a null check, so the form has to exist before
// the first lookup.
TCaptura *Captura = nullptr;
bool gBoDobleClic = false;
QString gStInsertar;
QString gStEditar;
const TStringList *gLstTitulos = nullptr;
TZPField *gZPFieldActual = nullptr;
QString gStUltimaBusqueda;

namespace {

QFont arialFont(int pixelSize, bool boldItalic = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(boldItalic);
    font.setItalic(boldItalic);
    return font;
}

void setNavyText(QWidget *control)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, toQColor(clNavy));
    control->setPalette(palette);
}

TLabel *newLabel(QWidget *parent, const QString &name, const QString &caption, int left, int top)
{
    auto *label = new TLabel(parent, name);
    label->SetCaption(caption);
    label->move(left, top);
    // Sized after the caption is set, because the text decides the width; a caption changed later
    // needs its own adjustSize, as FormShow does for LblVersion.
    label->adjustSize();
    return label;
}

} // namespace

TCaptura::TCaptura(QObject *owner)
    : TForm(owner)
{
    // The controls must exist before bindEvents, which assigns the handlers through their member
    // pointers.
    buildLayout();
    bindEvents();
}

void TCaptura::buildLayout()
{
    setObjectName(QStringLiteral("Captura"));
    registerSuiteGlyphs();
    resize(721, 409);
    SetBorderStyle(bsDialog);
    SetBorderIcons(0);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);

    buildButtonPanel();
    buildBrandPanel();

    Label3 = newLabel(this, QStringLiteral("Label3"), QStringLiteral("Campo"), 13, 7);
    CmbCampos = new TZnCmbCodigo(this, QStringLiteral("CmbCampos"));
    CmbCampos->setGeometry(13, 23, 190, 21);
    CmbCampos->SetStyle(csDropDownList);
    CmbCampos->setMaxVisibleItems(15);
    ::setTabOrder(CmbCampos, 2);

    Label4 = newLabel(this, QStringLiteral("Label4"), QStringLiteral("Busqueda Incremental"), 203, 7);
    edtBusqueda = new TEdit(this, QStringLiteral("edtBusqueda"));
    edtBusqueda->setGeometry(203, 23, 356, 21);
    ::setTabOrder(edtBusqueda, 3);

    Label5 = newLabel(this, QStringLiteral("Label5"), QStringLiteral("Busqueda por Valor"), 560, 7);
    edtValor = new TEdit(this, QStringLiteral("edtValor"));
    edtValor->setGeometry(560, 23, 121, 21);
    ::setTabOrder(edtValor, 4);

    SpeedButton1 = new TSpeedButton(this, QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(681, 19, 28, 28);
    SpeedButton1->SetFlat(true);
    SpeedButton1->SetNumGlyphs(2);
    SpeedButton1->SetGlyph(LoadBitmapResource(QStringLiteral("ZPFIELD")));

    CdsTmp = new SClientDataSet(this, QStringLiteral("CdsTmp"));
    CdsTmp->SetProviderName(QStringLiteral("DtsPTemporal"));
    CdsTmp->SetCompany(0);
    CdsTmp->SetSAuditFields(false);
    Datos1 = new TDataSource(this, QStringLiteral("Datos1"));
    Datos1->SetDataSet(CdsTmp);

    DBGrid1 = new TZorvanDBgrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(13, 50, 546, 327);
    DBGrid1->SetDataSource(Datos1);
    // dgEditing is absent, so the grid serves for choosing a row and not for changing its cells.
    DBGrid1->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs
                        | dgAlwaysShowEditor | dgConfirmDelete | dgCancelOnExit);
    DBGrid1->SetColorFilaA(clWhite);
    DBGrid1->SetColorFilaB(clInfoBk);
    DBGrid1->SetColorFoco(clHighlight);
    ::setTabOrder(DBGrid1, 6);

    ZNavegador1 = new TZNavegador(this, QStringLiteral("ZNavegador1"));
    ZNavegador1->setGeometry(291, 378, 268, 28);
    ZNavegador1->SetDataSource(Datos1);
    ZNavegador1->SetFlat(true);
    ::setTabOrder(ZNavegador1, 5);
}

void TCaptura::buildButtonPanel()
{
    Panel2 = new TPanel(this, QStringLiteral("Panel2"));
    Panel2->setGeometry(565, 50, 145, 148);
    Panel2->SetBevelOuter(bvLowered);
    ::setTabOrder(Panel2, 0);

    BitBtnAceptar = new TBitBtn(Panel2, QStringLiteral("BitBtnAceptar"));
    BitBtnAceptar->SetCaption(QStringLiteral("Aceptar"));
    BitBtnAceptar->SetDefault(true);
    BitBtnAceptar->SetModalResult(mrOk);
    BitBtnAceptar->setGeometry(26, 13, 92, 29);
    ::setTabOrder(BitBtnAceptar, 0);

    BitBtn2 = new TBitBtn(Panel2, QStringLiteral("BitBtn2"));
    BitBtn2->SetCaption(QStringLiteral("Cancelar"));
    BitBtn2->SetCancel(true);
    BitBtn2->SetModalResult(mrCancel);
    BitBtn2->setGeometry(26, 44, 92, 29);
    ::setTabOrder(BitBtn2, 1);

    ZNDBQbe1 = new TZNDBQbe(Panel2, QStringLiteral("ZNDBQbe1"));
    ZNDBQbe1->SetCaption(QStringLiteral("Query     "));
    setHint(ZNDBQbe1, QStringLiteral("Query By Example"));
    ZNDBQbe1->setGeometry(26, 76, 92, 29);
    ZNDBQbe1->SetFlat(true);
    ZNDBQbe1->SetPermiteFiltro(false);
    ZNDBQbe1->SetRefrescar(true);
    ZNDBQbe1->SetSQLUpperCase(true);

    BitBtn3 = new TBitBtn(Panel2, QStringLiteral("BitBtn3"));
    BitBtn3->SetCaption(QStringLiteral("Ayuda"));
    BitBtn3->setGeometry(26, 107, 92, 29);
    ::setTabOrder(BitBtn3, 2);
}

void TCaptura::buildBrandPanel()
{
    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->setGeometry(565, 199, 145, 117);
    Panel1->SetBevelOuter(bvLowered);
    ::setTabOrder(Panel1, 1);

    ImgZorvan = new TImage(Panel1, QStringLiteral("ImgZorvan"));
    ImgZorvan->setGeometry(3, 15, 138, 48);
    ImgZorvan->SetStretch(true);
    ImgZorvan->SetPicture(LoadBitmapResource(QStringLiteral("ZORVANLOGO")));
    setHint(ImgZorvan, QStringLiteral("Acerca de ZorvaN"));

    Label1 = newLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("Quorlin"), 38, 69);
    Label1->setFont(arialFont(11));
    setNavyText(Label1);

    LblVersion = newLabel(Panel1, QStringLiteral("LblVersion"), QString(), 39, 83);
    LblVersion->setFont(arialFont(9));
    LblVersion->setAlignment(Qt::AlignHCenter);
    setNavyText(LblVersion);

    LblNmVersion = newLabel(Panel1, QStringLiteral("LblNmVersion"), QStringLiteral("by Quorlin"), 48, 94);
    LblNmVersion->setFont(arialFont(9, true));
    setNavyText(LblNmVersion);
}

void TCaptura::bindEvents()
{
    OnShow = bind(this, &TCaptura::FormShow);
    CdsTmp->AfterOpen = [this](TDataSet *dataSet) { CdsTmpAfterOpen(dataSet); };
    Datos1->OnDataChange = [this](TDataSource *source, TField *field) { Datos1DataChange(source, field); };
    BitBtnAceptar->OnClick = bind(this, &TCaptura::BitBtnAceptarClick);
    DBGrid1->OnDblClick = bind(this, &TCaptura::DBGrid1DblClick);
    CmbCampos->OnClick = bind(this, &TCaptura::CmbCamposClick);
    edtBusqueda->OnChange = bind(this, &TCaptura::edtBusquedaChange);
    edtBusqueda->OnKeyPress = bind(this, &TCaptura::edtBusquedaKeyPress);
    SpeedButton1->OnClick = bind(this, &TCaptura::SpeedButton1Click);
}

void TCaptura::FormShow(TObject *)
{
    ZNDBQbe1->SetFlat(false);
    // Built from today's date: during 2024 the label reads "Versión 24.0 2024".
    LblVersion->SetCaption(QStringLiteral("Versión ") + FormatDateTime(QStringLiteral("YY"), Date())
                           + QStringLiteral(".0 ") + FormatDateTime(QStringLiteral("yyyy"), Date()));
    LblVersion->adjustSize();
    // CapturarValores leaves FBoAbrir alone, so a direct call to it runs with the setting of the
    // last CapturarCampo, or false before the first one.
    if (FBoAbrir)
        ZNDBQbe1->Kquery(QString());
    else
        ZNDBQbe1->Click();
    // Needs the fields of CdsTmp, so it has to follow the opening of the query.
    fillColumnChoice();
    edtBusqueda->SetText(QString());
    edtValor->SetText(QString());
}

void TCaptura::fillColumnChoice()
{
    const bool titled = gLstTitulos && gLstTitulos->Count() > 0;
    CmbCampos->Limpiar();
    for (const TField *field : CdsTmp->Fields()) {
        const int i = field->Index();
        // Columns beyond the last title show their field name.
        const QString item = titled && i < gLstTitulos->Count() ? (*gLstTitulos)[i] : field->FieldName();
        // The title is only what the user sees; the field name goes along as the code that
        // edtBusquedaChange reads back through Codigo().
        CmbCampos->Agregar(item, field->FieldName());
    }
    CmbCampos->SetItemIndex(0);
}

void TCaptura::CdsTmpAfterOpen(TDataSet *)
{
    // Without titles the loop runs zero times and the fields keep their own labels. A list with
    // titles must match the field count exactly: 3 titles for 4 fields bring the message and set
    // no label.
    const int titles = gLstTitulos ? gLstTitulos->Count() : 0;
    if (titles > 0 && titles != CdsTmp->FieldCount()) {
        ShowMessage(QStringLiteral("[Error en TITULOS][Falta definicion de titulos]"));
    } else {
        for (int i = 0; i < titles; ++i)
            CdsTmp->Fields()[i]->SetDisplayLabel((*gLstTitulos)[i]);
    }
    // Lays the columns out anew under the new titles.
    DBGrid1->resize(DBGrid1->width() + 1, DBGrid1->height());
    DBGrid1->resize(DBGrid1->width() - 1, DBGrid1->height());
}

void TCaptura::Datos1DataChange(TObject *, TField *)
{
    // An empty result has no row to collect, so the button stays disabled until the query returns
    // one.
    BitBtnAceptar->setEnabled(!CdsTmp->IsEmpty());
}

void TCaptura::BitBtnAceptarClick(TObject *)
{
    // Values are added in the order of FVariables, so the caller can match both lists by position;
    // the first variable that fails ends the loop.
    for (int i = 0; i < FVariables.Count(); ++i) {
        if (!collectVariable(i))
            return;
    }
}

bool TCaptura::collectVariable(int i)
{
    const QString name = UpperCase(Trim(FVariables[i]));
    if (name.isEmpty()) {
        ShowMessage(QStringLiteral("[Error en VARIABLES][Linea (%1) vacia ]").arg(i + 1));
        return false;
    }
    // The normalised name is written back, so " codigo " stays in the list as "CODIGO".
    FVariables.Put(i, name);
    if (FDataSet && !CdsTmp->FindField(name)) {
        ShowMessage(QStringLiteral("[Error en VARIABLES][no existe variable <%1> en Query ]").arg(name));
        return false;
    }
    // Added before the target step, so a blank target line stops the loop with this value already
    // collected.
    FValores.Add(CdsTmp->FieldByName(name)->AsString());
    return !FDataSet || writeTarget(i);
}

bool TCaptura::writeTarget(int i)
{
    const QString target = UpperCase(Trim(FDestino[i]));
    if (target.isEmpty()) {
        ShowMessage(QStringLiteral("[Error en DESTINO][Linea (%1) vacia ]").arg(i + 1));
        return false;
    }
    FDestino.Put(i, target);
    // The runtime's datasets are read-only: they never enter edit or insert state, whatever
    // gStEditar and gStInsertar say, so no value is written to the target.
    return true;
}

void TCaptura::DBGrid1DblClick(TObject *sender)
{
    // A double click calls the accept handler directly, past the disabled button, so the empty
    // case needs its own check.
    if (CdsTmp->IsEmpty())
        return;
    BitBtnAceptarClick(sender);
    Close();
    // Close ends the dialog without mrOk; this flag is what makes CapturarValores report an
    // accepted row.
    gBoDobleClic = true;
}

void TCaptura::CmbCamposClick(TObject *)
{
    // Text typed for the previous column may not fit the kind of the new one. Clearing it starts
    // no search, because edtBusquedaChange returns on empty text.
    edtBusqueda->SetText(QString());
    edtValor->SetText(QString());
}

void TCaptura::edtBusquedaKeyPress(TObject *, QChar &)
{
    // The key press comes before the text changes, so this keeps the text without the new
    // character for edtBusquedaChange to restore.
    gStUltimaBusqueda = edtBusqueda->Text();
}

void TCaptura::edtBusquedaChange(TObject *)
{
    const QString text = edtBusqueda->Text();
    if (text.isEmpty())
        return;
    const QString column = CmbCampos->Codigo();
    Variant value;
    try {
        // Every value of a column has the column's kind, so this is the current row's kind, also
        // when that row holds null.
        value = CdsTmp->FieldByName(column)->coerce(Variant(text));
    } catch (const EVariantError &) {
        // In an integer column, typing "x" after "12" makes "12x", which cannot be converted: the
        // box goes back to the saved "12", and Abort leaves silently before Locate gets an
        // unusable value.
        edtBusqueda->SetText(gStUltimaBusqueda);
        edtValor->SetText(QString());
        Abort();
    }
    // Matches the start of the value in upper or lower case, so "ab" finds "Abeto".
    CdsTmp->Locate(column, value, TLocateOptions(loCaseInsensitive) | loPartialKey);
}

void TCaptura::SpeedButton1Click(TObject *)
{
    gStUltimaBusqueda = edtBusqueda->Text();
    // The by-value search has no Locate of its own: the new text in edtBusqueda sets off
    // edtBusquedaChange, which puts back the text saved above if the value does not fit the
    // column.
    edtBusqueda->SetText(edtValor->Text());
}

bool CapturarValores(SDCOMConnection *servidor, const TStringList &sql, const TStringList &variables,
                     TStringList &valores, const TStringList &titulos, const QString &titulo)
{
    // The dialog is reused, so the state of the last lookup is cleared first; a flag left true by
    // a double click would turn a cancel into an accept.
    gBoDobleClic = false;
    Captura->FVariables.Clear();
    Captura->FValores.Clear();
    Captura->FDestino.Clear();
    Captura->FDataSet = nullptr;
    // Works on a copy, so the trimming and upper-casing in collectVariable do not reach the
    // caller's list.
    Captura->FVariables.Assign(variables);
    Captura->SetCaption(titulo);

    SClientDataSet *cds = Captura->CdsTmp;
    cds->SetRemoteServer(servidor);
    // Emptied first, so that no parameter value of the last lookup stays.
    cds->SetCommandText(QString());
    cds->SetCommandText(sql.Text());
    TZNDBQbe *qbe = Captura->ZNDBQbe1;
    qbe->SetDataset(cds);
    // Points to the caller's list without copying it. It must be set before Kquery, because
    // opening the query runs CdsTmpAfterOpen, which reads it.
    gLstTitulos = &titulos;

    const QStringList &lines = sql.lines();
    // Decides how an added condition is joined: "select * from t" gets " WHERE 1=0", while a query
    // that already has a WHERE gets " AND 1=0".
    const bool hasWhere = std::any_of(lines.begin(), lines.end(), [](const QString &line) {
        return UpperCase(line).contains(QLatin1String("WHERE"));
    });
    setComponentTag(qbe, hasWhere ? 1 : 0);

    FormatSettings &settings = FormatSettings::global();
    // Changes the global settings, so the default also holds for other code that reads the short
    // date format afterwards.
    if (Trim(settings.shortDateFormat).isEmpty())
        settings.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    qbe->SetFormatoFecha(settings.shortDateFormat);
    // The selection reopens the query with the user's conditions.
    qbe->SetRefrescar(true);
    qbe->Inicializar(false);
    // Opens with the columns and no rows, so that the titles apply before anything shows.
    qbe->Kquery(hasWhere ? QStringLiteral(" AND 1=0") : QStringLiteral(" WHERE 1=0"));
    Captura->DBGrid1->setEnabled(true);

    // The flag is read only after ShowModal has returned, since the double click sets it while the
    // dialog runs; keep this order.
    const bool result = Captura->ShowModal() == mrOk || gBoDobleClic;
    // A cancelled lookup has collected nothing, so the caller's earlier values stay.
    if (Captura->FValores.Count() > 0)
        valores.Assign(Captura->FValores);
    // Closed last: the values were already copied as text and no longer need the row.
    cds->Close();
    return result;
}

bool CapturarCampo(TZPField *campo)
{
    // Set before the call because FormShow reads it inside CapturarValores; Tag 0 gives true,
    // another Tag starts with the query by example.
    Captura->FBoAbrir = componentTag(campo) == 0;
    gZPFieldActual = campo;
    return CapturarValores(campo->Servidor(), campo->SQL(), campo->Variables(), campo->Valores(),
                           campo->Titulos(), campo->Titulo);
}
