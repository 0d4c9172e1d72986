// The DANE parameter form: its layout at the stored size, its start-up and its parameter handlers.
#include "tests/dane/support/DaneModuleTest.h"

#include "dane/DTovrike.h"
#include "dane/UTovrike.h"
#include "platform/data/DataSource.h"
#include "framework/DLLUFORM.h"
#include "framework/SessionValues.h"
#include "platform/report/Report.h"
#include "suite/mendrel/SClientDataSet.h"
#include "suite/mendrel/TZNDBQbe.h"
#include "suite/mendrel/TZPField.h"
#include "suite/mendrel/controls/TZnFecha.h"
#include "suite/mendrel/controls/TZorvanDBgrid.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QRadioButton>
#include <QTest>

namespace {

using DaneForm = DaneModuleTest;

// The visible controls of a container: its named children, and those of the unnamed widgets a
// control is built of (a page control's page stack), down to the first named ones.
QWidgetList visibleChildren(const QWidget *container)
{
    QWidgetList children;
    for (QWidget *child : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Asks whether the child would show if the container did, so the answer does not depend on
        // the form itself being on screen.
        if (!child->isVisibleTo(container))
            continue;
        // A named component ends the descent; an unnamed helper widget is replaced by the named
        // controls found inside it, at whatever depth.
        if (!child->objectName().isEmpty() && isComponent(child))
            children << child;
        else
            children << visibleChildren(child);
    }
    return children;
}

// Where a control stands in a container it lies in, however deep.
QRect placeIn(const QWidget *container, const QWidget *control)
{
    // `mapTo` requires the container to be an ancestor of the control; any levels between them are
    // added up.
    return QRect(control->mapTo(container, QPoint(0, 0)), control->size());
}

// The size that shows a control whole: an option button its hint (indicator and text), any other
// button its glyph or its text with a pixel on each side (the style's own hint adds room a flat
// button does not need), any other control its minimum hint (a radio group's holds its options).
QSize neededSize(const QWidget *control)
{
    // Must come before the general button test, because a radio button is an abstract button too
    // and would be measured without its indicator.
    if (qobject_cast<const QRadioButton *>(control))
        return control->sizeHint();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
        const QSize glyph = button->icon().isNull() ? QSize() : button->iconSize();
        const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        // Takes the larger of glyph and text in each direction, then adds the two pixels: a 16 by
        // 16 glyph with a text of 40 by 14 needs 42 by 18. A missing glyph is an invalid size of
        // -1 by -1 and never wins. Without text, only the line height counts.
        return glyph.expandedTo(button->text().isEmpty() ? QSize(0, text.height()) : text) + QSize(2, 2);
    }
    return control->minimumSizeHint();
}

// Every visible named control of the container lies inside it and overlaps none of its siblings
// (save the pairs that may); containers are checked down to their leaves.
void expectNothingClippedOrOverlapping(const QWidget *container, const QList<QPair<QString, QString>> &covered)
{
    const QWidgetList children = visibleChildren(container);
    const QRect inside(QPoint(0, 0), container->size());
    for (int i = 0; i < children.size(); ++i) {
        const QWidget *child = children[i];
        EXPECT_TRUE(inside.contains(placeIn(container, child)))
            << child->objectName().toStdString() << " leaves " << container->objectName().toStdString();
        EXPECT_GE(child->height(), neededSize(child).height()) << child->objectName().toStdString();
        EXPECT_GE(child->width(), neededSize(child).width()) << child->objectName().toStdString();
        // Starts after the current child, so each pair is compared once and no control is compared
        // with itself.
        for (int j = i + 1; j < children.size(); ++j) {
            const QWidget *other = children[j];
            // Looked up in both orders, because the list names a pair only once while the children
            // come in the container's own order.
            const bool allowed = covered.contains({child->objectName(), other->objectName()})
                                 || covered.contains({other->objectName(), child->objectName()});
            if (!allowed) {
                EXPECT_FALSE(placeIn(container, child).intersects(placeIn(container, other)))
                    << child->objectName().toStdString() << " overlaps " << other->objectName().toStdString();
            }
        }
        // Each level is checked in its own coordinates. The recursion ends at a control without
        // visible named children.
        expectNothingClippedOrOverlapping(child, covered);
    }
}

TEST_F(DaneForm, AtItsStoredSizeEveryPageShowsItsControlsWholeAndApart)
{
    form().resize(769, 480);
    // These choices bring out controls that are hidden at the start, so that their places are
    // checked as well: the levels page, a level choice for the city and a fixed text for the
    // client.
    form().RGTipo->SetItemIndex(1); // the titles page too
    form().RBNivelCiudad->SetChecked(true);
    form().RBFijoCliente->SetChecked(true);
    // The work area stands above the status bar.
    EXPECT_LE(form().ScBFrm->mapTo(&form(), QPoint(0, form().ScBFrm->height())).y(),
              form().PnlStatus->mapTo(&form(), QPoint(0, 0)).y());
    const QList<QPair<QString, QString>> covered = {{"DBGFrm", "Label1"}, {"DBGFrm", "EdtTitulo"}};
    QWidget *area = form().ScBFrm->Contents();
    // Nothing may reach beyond the visible width, or the user would have to scroll sideways at the
    // stored size.
    EXPECT_LE(area->childrenRect().right(), form().ScBFrm->viewport()->width());
    for (int page = 0; page < form().PageControl1->count(); ++page) {
        SCOPED_TRACE(page);
        // Only the current page counts as visible, so each one has to be brought to the front
        // before its controls can be measured.
        form().PageControl1->setCurrentIndex(page);
        expectNothingClippedOrOverlapping(area, covered);
    }
}

TEST_F(DaneForm, StartsWithTheStoredParametersAndTheGridOverTheContracts)
{
    TFrmTovrike &f = form();
    EXPECT_EQ(f.objectName(), QStringLiteral("FrmTovrike"));
    EXPECT_EQ(Application().Title(), QStringLiteral("Reporte DANE"));
    EXPECT_EQ(gStPrograma, QStringLiteral("ROzuzuve"));
    EXPECT_EQ(f.CodiUsua(), QStringLiteral("ADMIN"));
    // The grid's source and the query component must share one data set, or a selection would not
    // show in the grid.
    EXPECT_EQ(f.DtsFrm->DataSet(), dtm().QryNmContr);
    EXPECT_EQ(f.DBQbe1->Dataset(), dtm().QryNmContr);
    for (Report *report : {dtm().frxVrikC, dtm().frxVrikN, dtm().frxVrikNCiudad})
        EXPECT_TRUE(report->OnPreview) << report->Name().toStdString();

    const QStringList columns = {"Identificación", "Nombres", "Apellidos", "Nro. Contrato", "Tipo Contrato",
                                 "Tipo Salario", "Fecha Contrato", "Fecha Ingreso", "Fecha Vencimiento",
                                 "Ind. Sindicato", "Cargo", "Estado Cargo", "Centro de Pago", "Centro de Costos",
                                 "Grupo Prototipos", "Clase de Nómina", "Area", "Código Interno", "Forma de Pago",
                                 "Sexo", "Fecha Nacimiento", "Arbol", "Nivel", "Nivel 1", "Nivel 2", "Nivel 3",
                                 "Nivel 4", "Nivel 5", "Nivel 6", "Nivel 7"};
    EXPECT_EQ(f.DBGFrm->columnTitles(), columns);

    EXPECT_EQ(f.PageControl1->ActivePage(), f.TSGeneral);
    EXPECT_EQ(f.RGTipo->ItemIndex(), 0);
    EXPECT_EQ(f.RGOrigen->ItemIndex(), 0);
    EXPECT_EQ(f.RGNiveles->ItemIndex(), 0);
    // The levels stay disabled while the report type is 0, although an item is already chosen;
    // choosing type 1 enables them.
    EXPECT_FALSE(f.RGNiveles->isEnabled());
    EXPECT_EQ(f.RGNiveles->Items().last(), QStringLiteral("RMT"));
    EXPECT_EQ(f.RgpGenerar->Items(), QStringList({"Vista Preliminar", "PDF", "Excel"}));
    EXPECT_EQ(f.RgpGenerar->ItemIndex(), 0);
    EXPECT_FALSE(f.TSTitulos->TabVisible());
    EXPECT_TRUE(f.RBNoCiudad->Checked());
    EXPECT_TRUE(f.RBNoCliente->Checked());
    // Visibility is asked relative to the parent, because these controls lie on a page that is
    // itself hidden at this point. The list type is spelled out since the pointers are of
    // different classes.
    for (QWidget *hidden : std::initializer_list<QWidget *>{f.EdtCiudad, f.RGCiudad, f.EdtCliente, f.RGCliente})
        EXPECT_FALSE(hidden->isVisibleTo(hidden->parentWidget())) << hidden->objectName().toStdString();
    for (TEdit *edit : {f.EdtFecProc, f.EdtFecInic, f.EdtFecFina, f.EdtCodProtFact, f.EdtNomProtFact,
                        f.EdtCodProtHoDo, f.EdtNomProtHoDo})
        EXPECT_TRUE(edit->Text().isEmpty()) << edit->objectName().toStdString();
    EXPECT_TRUE(f.EdtNomProtSuel->isReadOnly());
    EXPECT_EQ(f.PnlOkCancel->width(), 325);
    EXPECT_EQ(componentTag(f.DBQbe1), 1);
}

TEST_F(DaneForm, TheButtonPanelStaysCentredOnTheFormsWidth)
{
    // The division drops the half pixel: width 769 gives 222, 900 gives 287 and 1001 gives 338.
    for (int width : {769, 900, 1001}) {
        SCOPED_TRACE(width);
        form().resize(width, 480);
        EXPECT_EQ(form().PnlOkCancel->x(), (width - 325) / 2);
    }
}

TEST_F(DaneForm, TheReportTypeEnablesTheLevelsAndShowsTheTitlesPageKeepingTheirValues)
{
    TFrmTovrike &f = form();
    f.RGTipo->SetItemIndex(1);
    EXPECT_TRUE(f.RGNiveles->isEnabled());
    EXPECT_TRUE(f.TSTitulos->TabVisible());
    // Values other than the initial ones are entered first, so a reset on switching back would be
    // noticed.
    f.RGNiveles->SetItemIndex(7);
    f.RBFijoCiudad->SetChecked(true);
    f.EdtCiudad->SetText(QStringLiteral("Bogotá"));
    f.RBNivelCliente->SetChecked(true);
    f.RGCliente->SetItemIndex(2);

    // Type 0 hides the page and disables the levels but must not clear them, so a user who changes
    // the type back and forth loses no input.
    f.RGTipo->SetItemIndex(0);
    EXPECT_FALSE(f.RGNiveles->isEnabled());
    EXPECT_FALSE(f.TSTitulos->TabVisible());
    EXPECT_EQ(f.RGNiveles->ItemIndex(), 7);
    EXPECT_TRUE(f.RBFijoCiudad->Checked());
    EXPECT_EQ(f.EdtCiudad->Text(), QStringLiteral("Bogotá"));
    EXPECT_TRUE(f.RBNivelCliente->Checked());
    EXPECT_EQ(f.RGCliente->ItemIndex(), 2);
}

// City and client have the same three options, so one sequence is run on both groups.
TEST_F(DaneForm, EachTitleOptionShowsItsFixedTextOrItsLevelChoiceOrNeither)
{
    TFrmTovrike &f = form();
    struct Group
    {
        TRadioButton *no, *fijo, *nivel;
        TEdit *texto;
        TRadioGroup *niveles;
    };
    const Group groups[] = {{f.RBNoCiudad, f.RBFijoCiudad, f.RBNivelCiudad, f.EdtCiudad, f.RGCiudad},
                            {f.RBNoCliente, f.RBFijoCliente, f.RBNivelCliente, f.EdtCliente, f.RGCliente}};
    for (const Group &g : groups) {
        const struct
        {
            // The order passes directly between fixed text and level in both directions, and also
            // through the option without either, so a control that is shown but not hidden again
            // is caught.
            TRadioButton *option;
            bool texto, niveles;
        } steps[] = {{g.fijo, true, false}, {g.nivel, false, true}, {g.no, false, false}, {g.nivel, false, true},
                     {g.fijo, true, false}};
        for (const auto &step : steps) {
            SCOPED_TRACE(step.option->objectName().toStdString());
            // A real click is used so that the option's handler runs as it does for the user.
            step.option->click();
            EXPECT_EQ(g.texto->isVisibleTo(g.texto->parentWidget()), step.texto);
            EXPECT_EQ(g.niveles->isVisibleTo(g.niveles->parentWidget()), step.niveles);
        }
    }
}

TEST_F(DaneForm, TheNameEchoShowsClearsOrKeepsTheNameAndAsksOnlyForANewNumber)
{
    TEdit *codigo = form().EdtCodProtSuel;
    TEdit *nombre = form().EdtNomProtSuel;
    // Counts the requests since the last clear, so the numbers in the steps are running totals and
    // not requests per step.
    const auto echoRequests = [this] { return server().requestsOf(QStringLiteral("DtsPNmTProt")).size(); };
    server().clear();
    const struct
    {
        // The steps depend on each other: "20x" and the empty text keep the name found by "20",
        // and "020" converts to the same 20, which is why the total stays at 2 until 30 is typed.
        const char *typed;
        const char *name; // what the name edit shows after it
        int requests;     // requests of the prototype query so far
    } steps[] = {
        {"2", "", 1},                  // no such prototype: cleared
        {"20", "Salarios", 2},         // found
        {"20x", "Salarios", 2},        // no number: kept, nothing asked
        {"", "Salarios", 2},           // empty: kept
        {"020", "Salarios", 2},        // the number already asked for: not asked again
        {"30", "Horas ordinarias", 3},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.typed);
        codigo->SetText(QString::fromLatin1(step.typed));
        EXPECT_EQ(nombre->Text().trimmed(), QString::fromUtf8(step.name));
        EXPECT_EQ(nombre->cursorPosition(), 0) << "the padded name shows from its start";
        EXPECT_EQ(echoRequests(), step.requests);
    }
    const auto last = server().requestsOf(QStringLiteral("DtsPNmTProt")).last();
    EXPECT_EQ(last.params.ParamByName(QStringLiteral("codempr")).AsInteger(), 1);
    EXPECT_EQ(last.params.ParamByName(QStringLiteral("codprot")).AsInteger(), 30);

    // A server failure leaves the name as it was, without a message.
    server().failNext(QStringLiteral("DtsPNmTProt"), QStringLiteral("servidor caído"));
    // A number not asked for before, so a request does go out and fails; the name that belongs to
    // 30 stays.
    codigo->SetText(QStringLiteral("40"));
    EXPECT_EQ(nombre->Text().trimmed(), QStringLiteral("Horas ordinarias"));
}

TEST_F(DaneForm, AnAcceptedLookupWritesTheCodeThenTheNameAndACancelledOneNothing)
{
    TFrmTovrike &f = form();
    // Typing this code triggers an echo of its own. The log is cleared afterwards, so that only
    // the echo caused by the lookup is counted.
    f.EdtCodProtHoEx->SetText(QStringLiteral("10"));
    server().clear();
    // The echo of the chosen code fails: the name can only come from the capture.
    server().failNext(QStringLiteral("DtsPNmTProt"), QStringLiteral("servidor caído"));
    // Has to be arranged before the click, because the click does not return until the modal
    // window is closed.
    whenModal<TCaptura>([](TCaptura &captura) {
        EXPECT_EQ(captura.CdsTmp->RecordCount(), 5);
        ASSERT_TRUE(captura.CdsTmp->Locate(QStringLiteral("cod_prot"), Variant(int32_t(40))));
        QTest::mouseClick(captura.BitBtnAceptar, Qt::LeftButton);
    });
    f.ZPField4->click();
    EXPECT_EQ(f.ZPField4->SQL().lines(),
              QStringList({"select cod_prot, nom_prot from nm_tprot", "where cod_empr = 1"}));
    EXPECT_EQ(f.EdtCodProtHoEx->Text(), QStringLiteral("40"));
    // The code is written first and sets off the echo, which fails here. The name is written after
    // it, so the lookup's own name is the one that remains.
    ASSERT_EQ(server().requestsOf(QStringLiteral("DtsPNmTProt")).size(), 1); // the echo ran for the code
    EXPECT_EQ(f.EdtNomProtHoEx->Text().trimmed(), QStringLiteral("Horas extras"));
    EXPECT_EQ(f.EdtNomProtHoEx->cursorPosition(), 0);

    // The second round closes the window by its other button; code and name must both stay as the
    // first round left them.
    whenModal<TCaptura>([](TCaptura &captura) { QTest::mouseClick(captura.BitBtn2, Qt::LeftButton); });
    f.ZPField4->click();
    EXPECT_EQ(f.EdtCodProtHoEx->Text(), QStringLiteral("40"));
    EXPECT_EQ(f.EdtNomProtHoEx->Text().trimmed(), QStringLiteral("Horas extras"));
}

TEST_F(DaneForm, ADateButtonCopiesThePickedDateAndUnknownChangesNothing)
{
    TFrmTovrike &f = form();
    // Starts from text that is not a date, to show that the button does not need a valid old value
    // and replaces whatever is there.
    f.EdtFecInic->SetText(QStringLiteral("no es fecha"));
    whenModal<TForm>([](TForm &calendar) {
        calendar.findChild<QCalendarWidget *>(QStringLiteral("Calendario"))->setSelectedDate(QDate(2024, 3, 5));
        QTest::mouseClick(calendar.findControl<QWidget>(QStringLiteral("BtnAceptar")), Qt::LeftButton);
    });
    f.ZnFecha2->click();
    EXPECT_EQ(f.EdtFecInic->Text(), f.ZnFecha2->Fecha());
    // Compared through `DateToStr`, so the check holds for whatever short date format is in force.
    EXPECT_EQ(f.EdtFecInic->Text(), DateToStr(EncodeDate(2024, 3, 5)));

    whenModal<TForm>([](TForm &calendar) {
        QTest::mouseClick(calendar.findControl<QWidget>(QStringLiteral("BtnCancelar")), Qt::LeftButton);
    });
    f.ZnFecha2->click();
    // A cancelled calendar is reported as the word "Unknown", which must not be copied into the
    // edit.
    EXPECT_EQ(f.ZnFecha2->Fecha(), QStringLiteral("Unknown"));
    EXPECT_EQ(f.EdtFecInic->Text(), DateToStr(EncodeDate(2024, 3, 5)));
}

TEST_F(DaneForm, ACompanyChangeReopensTheCompanyHeaderWithTheNewCode)
{
    server().clear();
    chooseCompany(2);
    EXPECT_EQ(Application().Tag(), 2);
    const auto requests = server().requestsOf(QStringLiteral("DtsGnEmpre"));
    ASSERT_EQ(requests.size(), 1);
    const TParam &company = requests[0].params.ParamByName(QStringLiteral("PSM_COD_EMPR"));
    // The parameter has to keep its small integer type and carry the new code, not the position in
    // the company list.
    EXPECT_EQ(company.DataType(), ftSmallint);
    EXPECT_EQ(company.AsInteger(), 2);
    EXPECT_EQ(dtm().QryGnEmpre->FieldByName(QStringLiteral("NOM_EMPR"))->AsString().trimmed(),
              QStringLiteral("Comercializadora del Caribe Ltda."));
    // The base change came first: the contracts were reopened empty before the header.
    const auto all = server().requests();
    // The list must not be empty before its first and last entries are read. Their order matters:
    // contracts first, company header last.
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.first().provider, QStringLiteral("DtsPNmContr"));
    EXPECT_EQ(all.last().provider, QStringLiteral("DtsGnEmpre"));
}

TEST_F(DaneForm, TheSelectionButtonTakesTheTableFromTheDataOrigin)
{
    form().RGOrigen->SetItemIndex(1);
    // The dialog is cancelled on purpose: the table name is set when the button is pressed,
    // whatever becomes of the selection. Origin 1 gives nm_acumu.
    select([](TFrmQbeSeleccion &dialog) { press(dialog, QStringLiteral("BtnCancelar")); });
    EXPECT_EQ(dtm().gStTabla, QStringLiteral("nm_acumu"));
    // Switching back to origin 0 shows that the name is worked out anew at each press and does not
    // stick.
    form().RGOrigen->SetItemIndex(0);
    select([](TFrmQbeSeleccion &dialog) { press(dialog, QStringLiteral("BtnCancelar")); });
    EXPECT_EQ(dtm().gStTabla, QStringLiteral("nm_preno"));
}

} // namespace
