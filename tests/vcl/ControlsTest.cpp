/*
 * Exercises individual controls, mostly on the TFrmPrueba test form, and checks which events run
 * for a user's action and which for a change made by code. Forms are made with TForm::Create and
 * given back with Free; the form's log, filtered by a word, tells which handlers ran and in what
 * order. Later tests cover colours, resources, cursors, window handles and borders. The
 * Application and Screen objects outlive each test, so state that could disturb a later one is put
 * back.
 */
#include "TestForm.h"
#include "VclTestSupport.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StdCtrls.h"

#include <QEnterEvent>
#include <QMenuBar>
#include <QTest>

TEST(RadioGroup, OnClickRunsWhenTheSelectionChangesByUserOrCode)
{
    auto *form = TForm::Create<TFrmPrueba>(nullptr);
    QTest::mouseClick(form->RGTipo->button(1), Qt::LeftButton);
    form->RGTipo->SetItemIndex(1); // unchanged: no event
    form->RGTipo->SetItemIndex(0);
    form->RGTipo->SetItemIndex(5); // out of range: nothing selected, no event
    EXPECT_EQ(form->RGTipo->ItemIndex(), -1);
    const QStringList clicks = form->log.filter(QStringLiteral("tipo"));
    // The click and the change to 0 each log once. Repeating index 1 and clearing the selection
    // with 5 add nothing, so two entries remain out of four steps.
    EXPECT_EQ(clicks, QStringList({"tipo 1", "tipo 0"}));

    form->RGTipo->setEnabled(false);
    QTest::mouseClick(form->RGTipo->button(1), Qt::LeftButton);
    // A disabled group ignores the click, so the selection stays cleared from the step above.
    EXPECT_EQ(form->RGTipo->ItemIndex(), -1);
    form->Free();
}

TEST(RadioGroup, ItemsRunDownEachColumnFirst)
{
    TRadioGroup group(nullptr, QStringLiteral("RGNiveles"));
    group.SetColumns(4);
    group.SetItems({"1", "2", "3", "4", "5", "6", "7", "RMT"});
    group.resize(400, 80);
    group.show();
    // Eight items in four columns: two rows, so item 2 opens the second column.
    EXPECT_EQ(group.button(1)->x(), group.button(0)->x());
    EXPECT_GT(group.button(1)->y(), group.button(0)->y());
    EXPECT_GT(group.button(2)->x(), group.button(0)->x());
    EXPECT_EQ(group.button(2)->y(), group.button(0)->y());
    // Index 7 is the last cell: column 7 / 2 = 3, row 7 % 2 = 1.
    EXPECT_EQ(group.button(7)->text(), QStringLiteral("RMT"));
}

TEST(RadioButton, OnClickRunsOnlyForTheButtonBecomingSelected)
{
    auto *form = TForm::Create<TFrmPrueba>(nullptr);
    form->TSTitulos->SetTabVisible(true);
    // Qt reports a widget as visible only when its whole page is showing. The tab therefore has to
    // be shown and made active first, or the edit would read as hidden whatever the radio buttons
    // did.
    form->PgcParametros->SetActivePage(form->TSTitulos);
    EXPECT_FALSE(form->EdtCiudad->isVisible());
    QTest::mouseClick(form->RBFijoCiudad, Qt::LeftButton, {}, QPoint(6, 10)); // on the indicator
    EXPECT_TRUE(form->RBFijoCiudad->Checked());
    EXPECT_FALSE(form->RBNoCiudad->Checked());
    EXPECT_TRUE(form->EdtCiudad->isVisible());
    // Selecting by code has the same effect as the click: the edit is hidden again.
    form->RBNoCiudad->SetChecked(true);
    EXPECT_FALSE(form->EdtCiudad->isVisible());
    form->Free();
}

TEST(ComboBox, OnChangeRunsForTheUsersPickNotForSelectionByCode)
{
    auto *form = TForm::Create<TFrmPrueba>(nullptr);
    // Starts on the second company, so that the Up key below has an entry to move to. This step
    // must leave the log empty.
    form->cmbEmpresa->SetItemIndex(1);
    EXPECT_TRUE(form->log.filter(QStringLiteral("empresa")).isEmpty());
    // Keyboard focus takes effect only in the active window, so the form is activated before the
    // combo box asks for it.
    QApplication::setActiveWindow(form);
    form->cmbEmpresa->setFocus();
    QTest::keyClick(form->cmbEmpresa, Qt::Key_Up);
    // Up moves from index 1 to 0, and the handler already sees the new index when it runs.
    EXPECT_EQ(form->log.filter(QStringLiteral("empresa")), QStringList({"empresa 0"}));
    EXPECT_EQ(form->cmbEmpresa->Text(), QStringLiteral("Empresa Uno"));
    form->Free();
}

TEST(PageControl, AHiddenTabCannotBeChosenUntilShown)
{
    auto *form = TForm::Create<TFrmPrueba>(nullptr);
    QTabBar *bar = form->PgcParametros->tabBar();
    EXPECT_FALSE(form->TSTitulos->TabVisible());
    EXPECT_FALSE(bar->isTabVisible(1));
    form->TSTitulos->SetTabVisible(true);
    EXPECT_TRUE(bar->isTabVisible(1));
    // The ampersand that marks the shortcut letter remains part of the caption.
    EXPECT_EQ(form->TSGeneral->Caption(), QStringLiteral("Información &General"));
    // Showing a tab does not switch to it: the active page is still the first.
    EXPECT_EQ(form->PgcParametros->ActivePage(), form->TSGeneral);
    form->Free();
}

TEST(Buttons, GlyphStripGivesNormalAndDisabledPictures)
{
    registerResourceFolder(QStringLiteral(":/tests/vcl"));
    TBitBtn button(nullptr, QStringLiteral("ZPField1"));
    button.SetNumGlyphs(2);
    // The bitmap is a strip of 50 x 25 pixels. With two glyphs each is 50 / 2 = 25 wide, the left
    // one for the normal state and the right one for the disabled state. The folder must be
    // registered before the name can be found.
    button.SetGlyph(LoadBitmapResource(QStringLiteral("zpfield")));
    EXPECT_EQ(button.iconSize(), QSize(25, 25));
    const QImage normal = button.icon().pixmap(QSize(25, 25), QIcon::Normal).toImage();
    const QImage disabled = button.icon().pixmap(QSize(25, 25), QIcon::Disabled).toImage();
    // The two glyphs have different colours in their top left corner, so one pixel is enough to
    // tell which half was cut out.
    EXPECT_EQ(normal.pixelColor(0, 0), QColor(32, 96, 192));
    EXPECT_EQ(disabled.pixelColor(0, 0), QColor(160, 160, 160));
}

TEST(Buttons, MouseEnterAndLeaveRunTheirHandlersAndTheApplicationHintFollows)
{
    auto *form = TForm::Create<TFrmPrueba>(nullptr);
    QStringList events;
    form->BitBtnAceptar->OnMouseEnter = [&](TObject *sender) { events << "enter " + sender->objectName(); };
    form->BitBtnAceptar->OnMouseLeave = [&](TObject *sender) { events << "leave " + sender->objectName(); };
    Application().OnHint = [&](TObject *) { events << "hint " + Application().Hint(); };
    // The events are sent straight to the button, so the test does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(form->BitBtnAceptar, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(form->BitBtnAceptar, &leave);
    // The application hint changes before the button's own handler runs, both on entering and on
    // leaving. Leaving sets it to empty, hence the entry with nothing after "hint ".
    EXPECT_EQ(events, QStringList({"hint Aceptar los parámetros", "enter BitBtnAceptar", "hint ", "leave BitBtnAceptar"}));
    // The handler holds a reference to the local list and the application object lives on, so it
    // is removed before the test ends.
    Application().OnHint = nullptr;
    form->Free();
}

TEST(Menus, ItemsAddedAtRunTimeShowAndClickThroughDispatch)
{
    auto *form = TForm::Create<TFrmPrueba>(nullptr);
    auto *item = new TMenuItem(form, QStringLiteral("QBE"));
    item->SetCaption(QStringLiteral("QBE"));
    item->SetShortCut(QKeySequence(QStringLiteral("Ctrl+Q")));
    int clicks = 0;
    item->OnClick = [&](TObject *) { ++clicks; };
    form->Archivo1->Add(item);
    // The form's menu already has one item, so the new one lands at index 1.
    EXPECT_EQ(form->Archivo1->Count(), 2);
    EXPECT_EQ(form->Archivo1->Items(1), item);
    EXPECT_EQ(form->Archivo1->menu()->actions().last(), item->action());
    // Triggering the Qt action takes the path of a user's choice and must reach OnClick.
    item->action()->trigger();
    EXPECT_EQ(clicks, 1);

    auto *top = new TMenuItem(form, QStringLiteral("InfoBde"));
    top->SetCaption(QStringLiteral("    Motor :PG"));
    form->MnPrincipal->Items()->Add(top);
    auto *bar = form->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions().last()->text(), QStringLiteral("    Motor :PG"));
    // The bar stands above the client area: aligned controls start below it.
    EXPECT_EQ(form->PgcParametros->y(), bar->height());
    form->Free();
}

TEST(Colors, TColorValuesMapToQtColours)
{
    struct Case
    {
        TColor color;
        QColor expected;
    };
    // A TColor holds blue, green and red from the high byte down, so 0x06FFFF is red 255, green
    // 255, blue 6. The button face, highlight and window text colours depend on the desktop, so
    // their expected values come from the running palette.
    const Case cases[] = {
        {clRed, QColor(255, 0, 0)},      {clBlue, QColor(0, 0, 255)},  {clGreen, QColor(0, 128, 0)},
        {0x06FFFF, QColor(255, 255, 6)}, {clWhite, QColor(255, 255, 255)},
        {clInfoBk, QColor(255, 255, 225)},
        {clBtnFace, QGuiApplication::palette().color(QPalette::Button)},
        {clHighlight, QGuiApplication::palette().color(QPalette::Highlight)},
        {clWindowText, QGuiApplication::palette().color(QPalette::Text)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.color);
        EXPECT_EQ(toQColor(c.color), c.expected);
    }
    EXPECT_EQ(fromQColor(QColor(255, 255, 6)), 0x06FFFF);

    TPanel panel(nullptr, QStringLiteral("pnlMotor"));
    // A panel whose colour was never set reports the button face. Setting one must also reach the
    // palette's window role, which Qt paints the background with.
    EXPECT_EQ(color(&panel), clBtnFace);
    setColor(&panel, clInfoBk);
    EXPECT_EQ(color(&panel), clInfoBk);
    EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(255, 255, 225));
}

TEST(Resources, NamesMatchWithoutRegardToCaseAndAMissingOneIsNamed)
{
    registerResourceFolder(QStringLiteral(":/tests/vcl"));
    EXPECT_EQ(LoadBitmapResource(QStringLiteral("NOTAS")).size(), QSize(25, 25));
    EXPECT_EQ(LoadBitmapResource(QStringLiteral("ZpField")).size(), QSize(50, 25));
    EXPECT_EQ(LoadCursorResource(QStringLiteral("ayuda")).pixmap().size(), QSize(32, 32));
    // Caught by hand rather than with EXPECT_THROW because the message is checked too: it repeats
    // the name as the caller wrote it.
    try {
        LoadBitmapResource(QStringLiteral("NOTASB"));
        FAIL() << "no exception";
    } catch (const EResNotFound &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Resource NOTASB not found"));
    }
    EXPECT_THROW(LoadCursorResource(QStringLiteral("AYUDA2")), EResNotFound);
}

TEST(Screen, CursorsByNumber)
{
    Screen().SetCursor(crHourGlass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The default cursor must take the override away, not add another one to Qt's stack, where the
    // hourglass would remain underneath.
    Screen().SetCursor(crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Screen().Cursors(5).shape(), Qt::ArrowCursor); // nothing registered
    Screen().SetCursors(5, QCursor(Qt::CrossCursor));
    EXPECT_EQ(Screen().Cursors(5).shape(), Qt::CrossCursor);
}

TEST(WindowHandle, TheHandleFindsTheFormAndAnEmbeddedFormFillsItsHost)
{
    auto *form = TForm::Create<TFrmPrueba>(nullptr, false);
    const THandle handle = form->Handle();
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(TForm::FromHandle(handle), form);
    // Assumes that no form has a handle exactly 1000 higher. An unknown handle gives null, not an
    // error.
    EXPECT_EQ(TForm::FromHandle(handle + 1000), nullptr);

    QWidget host;
    host.resize(700, 500);
    host.show();
    TForm::FromHandle(handle)->embedInto(&host);
    form->show();
    EXPECT_FALSE(form->isWindow());
    EXPECT_EQ(form->geometry(), QRect(0, 0, 700, 500));
    // Only the host is resized: an embedded form follows it without another call.
    host.resize(800, 450);
    EXPECT_EQ(form->geometry(), QRect(0, 0, 800, 450));

    form->SetMaxHeight(600 - 18);
    form->SetMaxWidth(800 - 2);
    EXPECT_EQ(form->maximumSize(), QSize(798, 582));
    // Zero means no limit, which Qt expresses as QWIDGETSIZE_MAX. The 798 x 582 limit above is 800
    // - 2 by 600 - 18.
    form->SetMaxHeight(0);
    EXPECT_EQ(form->maximumHeight(), QWIDGETSIZE_MAX);
    form->Free();
}

TEST(Borders, BorderIconsAndStyleGiveTheTitleBarButtons)
{
    struct Case
    {
        const char *name;
        TBorderStyle style;
        TBorderIcons icons;
        bool close, minimize, maximize, frameless;
    };
    // In the last case the icons ask for a system menu, yet no close button is expected: without a
    // border the style overrides the icons.
    const Case cases[] = {
        {"system menu alone", bsSizeable, biSystemMenu, true, false, false, false},
        {"system menu and minimise", bsSizeable, biSystemMenu | biMinimize, true, true, false, false},
        {"all", bsSizeable, biSystemMenu | biMinimize | biMaximize, true, true, true, false},
        {"no border", bsNone, biSystemMenu, false, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case, so flags set by one case cannot show up in the next.
        TForm form;
        form.SetBorderStyle(c.style);
        form.SetBorderIcons(c.icons);
        const Qt::WindowFlags flags = form.windowFlags();
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.close);
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimize);
        EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.maximize);
        EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), c.frameless);
    }
}
