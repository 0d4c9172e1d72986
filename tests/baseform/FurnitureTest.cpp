/*
 * Checks the visible shell of the report base form: layout, hover hints, glyphs, anchoring,
 * keyboard focus, menu entries, the about box, help lookup and report previews. A fresh
 * TFrmSinArranque is built for each test, driven with synthetic Qt events, key clicks or direct
 * handler calls, and then read back through captions, geometry and pictures. Where an action opens
 * a window, whenShown registers a callback beforehand; the callback inspects and closes the
 * window, and what it recorded is asserted afterwards. The form also works with process-wide
 * state, Application() and the gSt globals, so SetUp starts with resetSession.
 */
#include "BaseFormTestSupport.h"

#include "suite/mendrel/TZNDBQbe.h"
#include "suite/mendrel/TZNotas.h"
#include "suite/mendrel/TZPField.h"
#include "suite/mendrel/controls/TZGlyphButton.h"
#include "suite/mendrel/controls/TZNavegador.h"
#include "suite/mendrel/controls/TZnFecha.h"
#include "suite/mendrel/controls/TZorvanDBgrid.h"
#include "suite/pastrin/TFrmGnAcerc.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/rtl/Component.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/IniFiles.h"

#include <QAction>
#include <QDir>
#include <QTest>

namespace {

// The folder and dialog members are constructed before SetUp and destroyed after TearDown, so they
// are in place for the whole life of the form.
class Furniture : public testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the reset comes first, then the program name, then the form, so that
        // ROzuzuve is already set when the form is built.
        resetSession();
        gStPrograma = QStringLiteral("ROzuzuve");
        m_form = TForm::Create<TFrmSinArranque>(&Application());
    }
    void TearDown() override { m_form->Free(); }

    SuiteFolders m_folders;
    ScriptedDialogs m_dialogs;
    TFrmSinArranque *m_form = nullptr;
};

// sendEvent delivers synchronously, so a test can read the hint panel on the next line without
// running the event loop, and the real pointer need not be over the control.
void enter(QWidget *control)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(control, &event);
}

void leave(QWidget *control)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(control, &event);
}

TEST_F(Furniture, TheLayoutHasItsAreasMenusAndStatusPanels)
{
    EXPECT_EQ(m_form->GridPanel1->height(), 63);
    EXPECT_EQ(m_form->PnlZorvaN->width(), 185);
    EXPECT_FALSE(m_form->BitBtnAyuda->isVisible());
    EXPECT_FALSE(m_form->BitBtnCancelar->isVisible());
    EXPECT_TRUE(m_form->BitBtnPrelimin->Default());
    // The captions are gathered in order and compared as one list, so a missing, extra or moved
    // top-level item fails as well. The last two entries, 64 spaces and an empty caption, count as
    // items too.
    QStringList bar;
    for (int i = 0; i < m_form->MnPrincipal->Items()->Count(); ++i)
        bar << m_form->MnPrincipal->Items()->Items(i)->Caption();
    EXPECT_EQ(bar, QStringList({"&Archivo", "E&xportar", QString(64, QLatin1Char(' ')), QString()}));
    QStringList panels;
    // Joining name and width, as in PnlHint:270, lets a mismatch show which panel is affected.
    for (TPanel *panel : {m_form->PnlHint, m_form->pnlEmpresa, m_form->pnlUsuario, m_form->pnlPrograma,
                          m_form->pnlMotor})
        panels << QStringLiteral("%1:%2").arg(panel->objectName()).arg(panel->width());
    EXPECT_EQ(panels, QStringList({"PnlHint:270", "pnlEmpresa:97", "pnlUsuario:212", "pnlPrograma:73", "pnlMotor:10"}));
    EXPECT_EQ(m_form->PnlHint->Caption(), TfrmFormaReporte::restingHint());
    EXPECT_NE(m_form->FindComponent(QStringLiteral("ZLngDefiZorvan")), nullptr);
}

TEST_F(Furniture, HoverHintsFollowTheHookedControls)
{
    enter(m_form->DBQbe1);
    EXPECT_EQ(m_form->PnlHint->Caption(), "Selección y ordenamientos");
    leave(m_form->DBQbe1);
    EXPECT_EQ(m_form->PnlHint->Caption(), TfrmFormaReporte::restingHint());

    // No leave follows this enter, so the about text stays in the panel and is the known earlier
    // value for the control without a hint.
    enter(m_form->ImgZorvan);
    EXPECT_EQ(m_form->PnlHint->Caption(), "Acerca de ZorvaN");

    // A hooked control without a hint leaves the panel as the last writer left it.
    setHint(m_form->BitBtnImprimir, QString());
    enter(m_form->BitBtnImprimir);
    EXPECT_EQ(m_form->PnlHint->Caption(), "Acerca de ZorvaN");

    // From here on the application-wide hint is expected to write to the same panel, with no enter
    // event involved.
    m_form->AsignarEventosAplicacion();
    Application().SetHint(QStringLiteral("Imprimir el reporte"));
    EXPECT_EQ(m_form->PnlHint->Caption(), "Imprimir el reporte");
}

TEST_F(Furniture, SuiteButtonsGetGlyphsSizesAndHooks)
{
    // These controls join the work area after the form was created, so whatever glyph, size or
    // hook they end up with must come from the PrepararComponentes call below.
    QWidget *area = m_form->ScBFrm->Contents();
    auto *lookup = new TZPField(area, QStringLiteral("BtnProto"));
    setHint(lookup, QStringLiteral("Prototipo"));
    auto *date = new TZnFecha(area, QStringLiteral("BtnFecha"));
    setHint(date, QStringLiteral("Fecha"));
    auto *notes = new TZNotas(area, QStringLiteral("NotasOtras"));
    auto *level = new TZNivel(area, QStringLiteral("BtnNivel"));
    auto *navigator = new TZNavegador(area, QStringLiteral("NavOtro"));
    auto *navigatorWithHints = new TZNavegador(area, QStringLiteral("NavConHints"));
    navigatorWithHints->SetHints({QStringLiteral("uno"), QStringLiteral("dos")});
    // Taken before the preparation, to prove further down that the form's own notes button keeps
    // its picture while the added notes button receives NOTAS.
    const QImage notesGlyph = m_form->NotasZorvan->Glyph().toImage();

    m_form->PrepararComponentes();

    struct Expected
    {
        TSpeedButton *button;
        const char *resource;
    };
    for (const Expected &e : {Expected{lookup, "ZPFIELD"}, Expected{date, "FECHA"}, Expected{notes, "NOTAS"},
                              Expected{level, "ZNivel"}}) {
        SCOPED_TRACE(e.resource);
        EXPECT_EQ(e.button->size(), QSize(28, 28));
        EXPECT_EQ(e.button->NumGlyphs(), 2);
        // The comparison goes through QImage because it compares pixel content, whereas QPixmap
        // has no equality operator.
        EXPECT_EQ(e.button->Glyph().toImage(), LoadBitmapResource(QString::fromLatin1(e.resource)).toImage());
    }
    EXPECT_EQ(m_form->NotasZorvan->Glyph().toImage(), notesGlyph);

    // Lookup buttons are hooked, date buttons are not.
    enter(lookup);
    EXPECT_EQ(m_form->PnlHint->Caption(), "Prototipo");
    // The date button has a hint of its own, Fecha, so a panel still reading Prototipo shows that
    // entering it wrote nothing.
    enter(date);
    EXPECT_EQ(m_form->PnlHint->Caption(), "Prototipo");

    EXPECT_EQ(navigator->height(), 28);
    // A navigator without hints takes the default list, while one that already has hints keeps
    // them, even when there are only two.
    EXPECT_EQ(navigator->Hints(), QStringList(BtnHintOpcion.begin(), BtnHintOpcion.end()));
    EXPECT_EQ(navigatorWithHints->Hints(), QStringList({"uno", "dos"}));
    // The hook sits on the navigator's individual buttons, and the button index also selects the
    // hint text.
    enter(navigator->Button(nbNext));
    EXPECT_EQ(m_form->PnlHint->Caption(), BtnHintOpcion[nbNext]);
}

TEST_F(Furniture, TheGridKeepsItsDistanceToTheWorkAreasRightEdge)
{
    QWidget *area = m_form->ScBFrm->Contents();
    TZorvanDBgrid *grid = m_form->DBGFrm;
    // Pending layout work has to run before the margin and width are measured, since both are the
    // reference for the later sizes.
    QCoreApplication::processEvents();
    const auto rightMargin = [&] { return area->width() - (grid->x() + grid->width()); };
    const int margin = rightMargin();
    const int width = grid->width();
    // The last step returns to a width of 690, so the grid must also shrink back to its measured
    // width. At 300 the form is 990 wide and the grid must have gained exactly those 300 pixels,
    // with x, y and height unchanged.
    for (int wider : {300, 40, 0}) {
        SCOPED_TRACE(wider);
        m_form->resize(690 + wider, 450);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->geometry(), QRect(8, 56, width + wider, 220));
        EXPECT_EQ(rightMargin(), margin);
    }
    // The button panel below it is not anchored to the right.
    m_form->resize(990, 450);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_form->PnlOkCancel->geometry(), QRect(8, 284, 654, 40));
}

TEST_F(Furniture, TheSelectionButtonAndTheFileMenuShowTheirPictures)
{
    const QImage selection = LoadBitmapResource(QStringLiteral("SELECCION")).toImage();
    m_form->PrepararComponentes(); // the button keeps its own glyph
    EXPECT_EQ(m_form->DBQbe1->Glyph().toImage(), selection);
    EXPECT_EQ(m_form->DBQbe1->NumGlyphs(), 2);
    EXPECT_FALSE(m_form->DBQbe1->icon().isNull());
    EXPECT_EQ(m_form->DBQbe1->text(), "&Selección");

    // Pictures already seen are collected here, so the contains check makes the three menu bitmaps
    // differ from one another and not just from a neighbour.
    QList<QImage> pictures;
    for (TMenuItem *item : {m_form->PresentacinPreliminar1, m_form->PrepararPgina1, m_form->Imprimir1}) {
        SCOPED_TRACE(item->objectName().toStdString());
        EXPECT_EQ(item->Bitmap().size(), QSize(16, 16));
        EXPECT_FALSE(item->action()->icon().isNull());
        EXPECT_FALSE(pictures.contains(item->Bitmap().toImage()));
        pictures << item->Bitmap().toImage();
    }
}

TEST_F(Furniture, TabMovesBetweenTabStopsButNotInsideTheGrid)
{
    // Qt gives keyboard focus only within an active window, and the change may need the event
    // loop. The assertion below confirms this starting point before any key is sent.
    m_form->activateWindow();
    m_form->EdtTitulo->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(m_form->ActiveControl(), m_form->EdtTitulo);
    // The expected target is asked for before the key press, so the test follows the form's own
    // tab order instead of naming a control.
    QWidget *next = m_form->FindNextControl(m_form->EdtTitulo, true);

    QTest::keyClick(m_form->EdtTitulo, Qt::Key_Tab);
    EXPECT_EQ(m_form->ActiveControl(), next);
    // The key goes to whichever widget holds the focus now, because the Tab before it has moved
    // the focus away from EdtTitulo.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(m_form->ActiveControl(), m_form->EdtTitulo);

    // The handler is called directly with a variable that is read back: an unchanged tab and an
    // unchanged active control mean it neither consumed the key nor moved the focus.
    QChar tab = QLatin1Char('\t');
    m_form->DBGFrm->setFocus();
    QApplication::processEvents();
    m_form->FormKeyPress(m_form, tab);
    EXPECT_EQ(tab, QLatin1Char('\t'));
    EXPECT_EQ(m_form->ActiveControl(), m_form->DBGFrm);
}

TEST_F(Furniture, TheQbeMenuItemClicksTheSelectionButton)
{
    int clicks = 0;
    m_form->DBQbe1->OnClick = [&](TObject *) { ++clicks; };
    m_form->DBQbe1->SetDataset(new SClientDataSet(m_form, QStringLiteral("QryVacia")));
    m_form->PrepararMenuYCursor();
    // The item is found by position, as the last child of Exportar1, so its caption is asserted
    // before it is clicked.
    TMenuItem *qbe = m_form->Exportar1->Items(m_form->Exportar1->Count() - 1);
    ASSERT_EQ(qbe->Caption(), "QBE");

    bool dialogShown = false;
    // The callback must be registered before the click, because the dialog is answered while it is
    // open; BtnCancelar closes it again.
    whenShown(QStringLiteral("FrmQbeSeleccion"), [&](TForm *dialog) {
        dialogShown = true;
        dialog->findControl<TBitBtn>(QStringLiteral("BtnCancelar"))->click();
    });
    qbe->Click();
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Furniture, TheAboutBoxShowsTheSessionAndDisablesTheFormMeanwhile)
{
    gStFechaMenu = QStringLiteral("01/02/2013 10:00:00");
    gStVersionMenu = QStringLiteral("3.2");
    m_form->gStSvrDate = QStringLiteral("01/01/2027");
    m_form->gStSvrVersion = QStringLiteral("1.0.0");
    m_form->NotasZorvan->TituloForma = QStringLiteral("Reporte DANE");
    // Both flags start as true, so the expectations of false also fail if the callback never runs.
    bool formEnabled = true;
    bool gridEnabled = true;
    QStringList texts;
    whenShown(QStringLiteral("FrmGnAcerc"), [&](TForm *) {
        ASSERT_TRUE(FrmGnAcerc);
        formEnabled = m_form->isEnabled();
        // The grid is not disabled by itself here: isEnabled on a QWidget is also false while an
        // ancestor is disabled.
        gridEnabled = m_form->DBGFrm->isEnabled();
        for (TLabel *label : FrmGnAcerc->findChildren<TLabel *>())
            texts << label->Caption();
        FrmGnAcerc->Close();
    });
    m_form->ImgZorvaNClick(m_form->ImgZorvan);
    EXPECT_FALSE(formEnabled);
    EXPECT_FALSE(gridEnabled);
    EXPECT_TRUE(m_form->isEnabled());
    EXPECT_TRUE(m_form->DBGFrm->isEnabled());
    // The global pointer must be empty again once the click handler has returned, though it was
    // set while the box was open.
    EXPECT_FALSE(FrmGnAcerc);
    // The label texts are joined and searched for substrings, so a label may put other words
    // around a value.
    for (const char *shown : {"Reporte DANE", "ROzuzuve", "01/02/2013 10:00:00", "3.2", "01/01/2027", "1.0.0"})
        EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(QString::fromLatin1(shown))) << shown;
}

TEST_F(Furniture, HelpFindsTheModulesFileThroughTheSuitesIndex)
{
    // Minus one marks that the help handler has not been called, which must still hold after both
    // failed lookups.
    int context = -1;
    Application().OnHelp = [&](int helpContext) {
        context = helpContext;
        return true;
    };
    m_form->BitBtnAyudaClick(m_form);
    ASSERT_EQ(m_dialogs.requests().size(), 1);
    EXPECT_EQ(m_dialogs.requests()[0].text, "Archivo c:\\Zorvan\\Version\\help.ini\rNo Existe en el Disco Duro!!");
    EXPECT_EQ(m_dialogs.requests()[0].icon, DialogRequest::Icon::Information);

    // The index file now exists but has an entry for XX only, so the message changes from a
    // missing file to a missing entry for module OZ.
    TIniFile ini(m_folders.versionFile(QStringLiteral("help.ini")));
    ini.WriteString(QStringLiteral("AYUDAS"), QStringLiteral("XX"), QStringLiteral("otro.chm"));
    m_form->BitBtnAyudaClick(m_form);
    ASSERT_EQ(m_dialogs.requests().size(), 2);
    EXPECT_EQ(m_dialogs.requests()[1].text,
              "No Existe Seccion en Archivo c:\\Zorvan\\Version\\help.ini\rPara Modulo OZ");
    EXPECT_EQ(context, -1);

    // With the OZ entry present no further dialog appears, the count stays at 2, and the named
    // file and the form's context reach the application.
    ini.WriteString(QStringLiteral("AYUDAS"), QStringLiteral("OZ"), QStringLiteral("nomina.chm"));
    m_form->BitBtnAyudaClick(m_form);
    EXPECT_EQ(m_dialogs.requests().size(), 2);
    EXPECT_EQ(Application().HelpFile(), "nomina.chm");
    EXPECT_EQ(context, m_form->HelpContext());
    // Application() outlives this test and the lambda refers to the local variable context, so the
    // handler has to be removed before that variable disappears.
    Application().OnHelp = nullptr;
}

TEST_F(Furniture, PreviewsOfTheListedDataModulesTakeTheTitleAndOnlyTheSystemMenu)
{
    Application().SetTitle(QStringLiteral("Reporte DANE"));
    TComponent dataModule(nullptr, QStringLiteral("DtmPrueba"));
    auto *routed = new Report(&dataModule, QStringLiteral("frxRuteado"));
    // This module holds no report and is listed first, so the routing has to pass over it and
    // still reach dataModule.
    TComponent emptyModule(nullptr, QStringLiteral("DtmVacio"));
    auto *onForm = new Report(m_form, QStringLiteral("frxEnForma"));
    m_form->VqAsignarRptPreview({&emptyModule, &dataModule});
    EXPECT_TRUE(routed->OnPreview);
    EXPECT_FALSE(onForm->OnPreview);

    struct Seen
    {
        QString caption;
        TBorderIcons icons = 0;
    };
    // The callback fills seen while ShowReport is running, so the value is complete when it is
    // returned. It must be registered before the report is shown.
    auto showAndSee = [](Report *report) {
        Seen seen;
        whenShown(QStringLiteral("ReportPreview"), [&](TForm *) {
            ReportPreview *preview = report->PreviewForm();
            ASSERT_NE(preview, nullptr);
            seen.caption = preview->Caption();
            seen.icons = preview->BorderIcons();
            preview->Close();
        });
        report->ShowReport();
        return seen;
    };
    const Seen routedPreview = showAndSee(routed);
    EXPECT_EQ(routedPreview.caption, "Reporte DANE");
    EXPECT_EQ(routedPreview.icons, TBorderIcons(biSystemMenu));
    const Seen ownPreview = showAndSee(onForm);
    EXPECT_NE(ownPreview.icons, TBorderIcons(biSystemMenu));
}

} // namespace
