/*
 * Checks how containers place and size their children: edge alignment, anchors, grid columns,
 * panel bevels and scroll boxes, followed by small checks of images, buttons, status bars, popup
 * menus and the application object. The layout tests build a parent of known size, add named
 * controls, show it, and compare exact rectangles before and after a resize. Children are created
 * on the heap and belong to their parent widget. The application object is shared between tests,
 * so handlers set on it have to be cleared again.
 */
#include "VclTestSupport.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include "platform/rtl/Component.h"

#include <QMenu>
#include <QTest>
#include <QTimer>

TEST(Align, ControlsTakeTheirEdgesInOrderAndTheClientOneTheRest)
{
    QWidget parent;
    parent.resize(690, 450);
    auto *top = new TPanel(&parent, QStringLiteral("GridPanel1"));
    top->resize(10, 63);
    setAlign(top, alTop);
    auto *bottom = new TPanel(&parent, QStringLiteral("PnlStatus"));
    bottom->resize(10, 22);
    setAlign(bottom, alBottom);
    auto *left = new TPanel(&parent, QStringLiteral("PnlIzquierda"));
    left->resize(100, 10);
    setAlign(left, alLeft);
    auto *client = new TPanel(&parent, QStringLiteral("PnlFrmPrncpal"));
    setAlign(client, alClient);
    parent.show();
    // Top and bottom take the full width first, then the left panel takes the height between them:
    // 450 - 63 - 22 = 365. The client panel gets what remains, 690 - 100 = 590 wide. The sizes
    // given before alignment matter only across the edge: the 10s are overwritten.
    EXPECT_EQ(top->geometry(), QRect(0, 0, 690, 63));
    EXPECT_EQ(bottom->geometry(), QRect(0, 428, 690, 22));
    EXPECT_EQ(left->geometry(), QRect(0, 63, 100, 365));
    EXPECT_EQ(client->geometry(), QRect(100, 63, 590, 365));

    top->hide(); // a hidden control gives its place up
    EXPECT_EQ(client->geometry(), QRect(100, 0, 590, 428));
    top->show();
    top->resize(690, 80); // so does a change of size
    EXPECT_EQ(client->geometry(), QRect(100, 80, 590, 348));
}

TEST(Anchors, AnAnchoredEdgeKeepsItsDistanceToTheParentsEdge)
{
    struct Case
    {
        const char *name;
        TAnchors anchors;
        QRect after; // the control at (100, 50, 200, 80) once the 600 x 400 parent is 800 x 500
    };
    // The parent grows by 200 x 100. An edge pair that is anchored on both sides stretches (width
    // 200 + 200 = 400), a far edge alone moves the control (x 100 + 200 = 300), and with neither
    // the control moves by half the growth, to (100 + 100, 50 + 50).
    const Case cases[] = {
        {"left and top (the default)", akLeft | akTop, QRect(100, 50, 200, 80)},
        {"left, top and right", akLeft | akTop | akRight, QRect(100, 50, 400, 80)},
        {"right and bottom", akRight | akBottom, QRect(300, 150, 200, 80)},
        {"all four", akLeft | akTop | akRight | akBottom, QRect(100, 50, 400, 180)},
        {"none: the centre keeps its offset", 0, QRect(200, 100, 200, 80)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        parent.resize(600, 400);
        auto *control = new TPanel(&parent, QStringLiteral("PnlAnclado"));
        control->setGeometry(100, 50, 200, 80);
        setAnchors(control, c.anchors);
        parent.show();
        EXPECT_EQ(anchors(control), c.anchors);
        parent.resize(800, 500);
        EXPECT_EQ(control->geometry(), c.after);
        parent.resize(600, 400); // and back again, without drifting
        EXPECT_EQ(control->geometry(), QRect(100, 50, 200, 80));
    }
    QWidget parent;
    // A control that never had its anchors set reports left and top.
    EXPECT_EQ(anchors(new TPanel(&parent, QStringLiteral("PnlSinAnclas"))), TAnchors(akLeft | akTop));
}

TEST(Anchors, AControlMovedByTheProgramKeepsItsNewDistances)
{
    QWidget parent;
    parent.resize(600, 400);
    auto *grid = new TPanel(&parent, QStringLiteral("DBGFrm"));
    grid->setGeometry(8, 56, 584, 220);
    setAnchors(grid, akLeft | akTop | akRight);
    parent.show();
    // Moving the control while it is shown must replace the distances taken earlier, otherwise the
    // next resize would bring back the old 8 pixel margins.
    grid->setGeometry(20, 60, 500, 100); // 80 from the right edge now
    parent.resize(700, 400);
    // The right distance is 600 - 20 - 500 = 80, so at 700 the width is 700 - 20 - 80 = 600. The
    // height stays, as the bottom is not anchored.
    EXPECT_EQ(grid->geometry(), QRect(20, 60, 600, 100));

    // Narrower than the control's margins: no negative width.
    parent.resize(90, 400);
    // 90 - 20 - 80 would be -10, so the width stops at 0 while the left edge stays at 20.
    EXPECT_EQ(grid->geometry(), QRect(20, 60, 0, 100));
}

TEST(Anchors, AControlAnchoredBeforeItHasAParentFollowsTheOneItGets)
{
    auto *panel = new TPanel(nullptr, QStringLiteral("PnlDerecho"));
    panel->setGeometry(500, 10, 80, 30);
    setAnchors(panel, akTop | akRight);
    QWidget parent;
    parent.resize(600, 400);
    // Without a parent there is no right edge to measure from, so the distance can only come from
    // this parent: 600 - 500 - 80 = 20. At 640 the panel then stands at 640 - 20 - 80 = 540.
    panel->setParent(&parent);
    parent.show();
    parent.resize(640, 400);
    EXPECT_EQ(panel->geometry(), QRect(540, 10, 80, 30));
}

TEST(GridPanel, AbsoluteColumnsKeepTheirWidthAndTheOthersShareTheRest)
{
    TGridPanel grid(nullptr, QStringLiteral("GridPanel1"));
    // With no outer bevel the cells reach the panel's edges, so the two widths add up to the full
    // 690.
    grid.SetBevelOuter(bvNone);
    grid.AddColumn(ssPercent, 100);
    grid.AddColumn(ssAbsolute, 185);
    auto *menu = new TPanel(&grid, QStringLiteral("PnlMenu"));
    auto *logo = new TPanel(&grid, QStringLiteral("PnlZorvaN"));
    grid.SetControl(0, menu);
    grid.SetControl(1, logo);
    grid.resize(690, 63);
    grid.show();
    EXPECT_EQ(logo->width(), 185);
    // The percentage applies to what the absolute column leaves: 100 percent of 690 - 185 = 505.
    EXPECT_EQ(menu->width(), 690 - 185);
    EXPECT_EQ(logo->x(), 690 - 185);
    // Columns count from 0, so 2 is the first index past the two added.
    EXPECT_THROW(grid.SetControl(2, menu), Exception);
}

TEST(Panel, BevelsNarrowTheClientArea)
{
    TPanel panel(nullptr, QStringLiteral("Panel2"));
    panel.SetBevelOuter(bvNone);
    panel.SetBevelInner(bvLowered);
    panel.SetBorderWidth(4);
    panel.resize(200, 100);
    // The lowered bevel takes one pixel and the border four, on each side: 200 - 2 * 5 = 190 and
    // 100 - 2 * 5 = 90.
    EXPECT_EQ(panel.contentsRect(), QRect(5, 5, 190, 90));
    auto *inner = new TPanel(&panel, QStringLiteral("PnlInterior"));
    setAlign(inner, alClient);
    panel.show();
    // A client-aligned child fills the contents rectangle, not the whole panel, so it does not
    // cover the bevel.
    EXPECT_EQ(inner->geometry(), QRect(5, 5, 190, 90));
}

TEST(ScrollBox, ItsContentsGrowToHoldTheirControls)
{
    TScrollBox box(nullptr, QStringLiteral("ScBFrm"));
    box.resize(300, 200);
    auto *far = new TEdit(box.Contents(), QStringLiteral("EdtLejos"));
    far->setGeometry(500, 400, 100, 21);
    box.show();
    QCoreApplication::processEvents();
    // The edit ends at x 500 + 100 = 600 and y 400 + 21 = 421, both beyond the 300 x 200 box. The
    // contents may be larger than that but not smaller.
    EXPECT_GE(box.Contents()->width(), 600);
    EXPECT_GE(box.Contents()->height(), 421);
}

TEST(ScrollBox, AControlAnchoredRightFollowsTheBoxBothWays)
{
    TScrollBox box(nullptr, QStringLiteral("ScBFrm"));
    // A frame would take width from the viewport, and the exact widths below count on the full
    // box.
    box.setFrameShape(QFrame::NoFrame);
    box.resize(670, 330);
    // Placed before the box is ever laid out, against the box's stored size.
    auto *grid = new TPanel(box.Contents(), QStringLiteral("DBGFrm"));
    grid->setGeometry(8, 56, 654, 220);
    setAnchors(grid, akLeft | akTop | akRight);
    box.show();
    QCoreApplication::processEvents();
    // The first layout must leave the grid alone: its right distance is 670 - 8 - 654 = 8,
    // measured against the size the box had when the grid was placed.
    EXPECT_EQ(grid->geometry(), QRect(8, 56, 654, 220));
    box.resize(970, 330);
    QCoreApplication::processEvents();
    // Both margins stay at 8: 970 - 16 = 954 here, and 570 - 16 = 554 after shrinking.
    EXPECT_EQ(grid->geometry(), QRect(8, 56, 954, 220));
    box.resize(570, 330);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->geometry(), QRect(8, 56, 554, 220));
    // The contents have to shrink with the box. If they kept their widest size, the anchored grid
    // would never get narrower.
    EXPECT_EQ(box.Contents()->width(), 570);
}

TEST(Image, StretchedPictureAndClick)
{
    TImage image(nullptr, QStringLiteral("ImgZorvan"));
    QPixmap picture(20, 10);
    picture.fill(Qt::red);
    image.SetPicture(picture);
    image.SetStretch(true);
    image.resize(138, 48);
    int clicks = 0;
    image.OnClick = [&](TObject *) { ++clicks; };
    image.show();
    QTest::mouseClick(&image, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // The point lies far outside the picture's own 20 x 10 pixels, so it is red only if the
    // picture was stretched to 138 x 48.
    EXPECT_EQ(image.grab().toImage().pixelColor(130, 40), QColor(Qt::red));
}

TEST(SpeedButton, ClicksWithoutTakingTheFocus)
{
    TSpeedButton button(nullptr, QStringLiteral("SpeedButton1"));
    button.SetFlat(true);
    int clicks = 0;
    button.OnClick = [&](TObject *) { ++clicks; };
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(button.autoRaise());
}

TEST(StatusBar, PanelsHoldTheirTexts)
{
    TStatusBar bar(nullptr, QStringLiteral("StatusBar1"));
    bar.AddPanel(270, QStringLiteral("Listo"));
    bar.AddPanel(73);
    bar.SetPanelText(1, QStringLiteral("ROzuzuve"));
    EXPECT_EQ(bar.PanelCount(), 2);
    EXPECT_EQ(bar.PanelText(0), QStringLiteral("Listo"));
    EXPECT_EQ(bar.PanelText(1), QStringLiteral("ROzuzuve"));
    EXPECT_THROW(bar.PanelText(2), EListError);
}

TEST(PopupMenu, OpensOnTheControlsContextMenuRequest)
{
    QWidget grid;
    TPopupMenu popup(nullptr, QStringLiteral("PpMGrilla"));
    auto *item = new TMenuItem(&popup, QStringLiteral("ColorFoco1"));
    item->SetCaption(QStringLiteral("Color Foco"));
    popup.Items()->Add(item);
    setPopupMenu(&grid, &popup);
    grid.show();
    bool shown = false;
    QObject::connect(popup.Items()->menu(), &QMenu::aboutToShow, [&] { shown = true; });
    // Emitting the signal directly stands in for a right click. Nothing here closes the menu
    // during the emit, so opening it must not wait for a choice.
    emit grid.customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(shown);
    popup.Items()->menu()->hide();
}

TEST(ApplicationObject, FormsItOwnsAreItsComponentsInCreationOrder)
{
    auto *first = TForm::Create<TForm>(&Application());
    first->setObjectName(QStringLiteral("DtmPrimera"));
    auto *module = new TComponent(&Application(), QStringLiteral("DtmTovrike"));
    auto *second = TForm::Create<TForm>(&Application());
    second->setObjectName(QStringLiteral("FrmSegunda"));
    QObjectList owned = Application().Components();
    ASSERT_GE(owned.size(), 3);
    // The application may already own other components, so only the last three are compared. The
    // plain component keeps its place between the two forms.
    EXPECT_EQ(owned.mid(owned.size() - 3), QObjectList({first, module, second}));
    delete module;
    first->Free();
    // Destroyed components must leave the list entirely, with no null entry in their place.
    EXPECT_FALSE(Application().Components().contains(nullptr));
    EXPECT_EQ(Application().Components().last(), second);
    second->Free();
}

TEST(ApplicationObject, TheHelpCallGoesToTheHelpHandler)
{
    QList<int> contexts;
    Application().OnHelp = [&](int context) {
        contexts << context;
        return true;
    };
    EXPECT_TRUE(Application().HelpContext(12));
    // The handler refers to a local list, so it must not stay on the shared application object.
    // Clearing it also sends the next call to the help file, which is why the list still holds a
    // single 12.
    Application().OnHelp = nullptr;
    Application().SetHelpFile(QStringLiteral("/nonexistent/ozuzuve.hlp"));
    EXPECT_FALSE(Application().HelpContext(12)); // no such file to open
    EXPECT_EQ(contexts, QList<int>({12}));
}
