/*
 * Checks a four-button record navigator, first alone and then together with a grid on one data
 * set. The fixture logs in to a temporary demo database, runs a contracts query through the
 * connection and links grid and navigator to the same data source. A button press therefore
 * travels from navigator to data set, and the grid row and the buttons' enabled states must
 * follow. The standalone tests cover the hint texts and which object owns the buttons.
 */
#include "tests/appserver/LoginHelpers.h"
#include "tests/appserver/TestDatabase.h"
#include "tests/vcl/VclTestSupport.h"

#include "suite/mendrel/controls/TZNavegador.h"
#include "suite/mendrel/controls/TZorvanDBgrid.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

#include <QTest>

#include <set>

namespace {

// Picks the buttons by their exact meta-object class name among all descendants, so the test needs
// no declaration of that class and also pins down its name.
QList<QWidget *> navButtons(const QWidget *navigator)
{
    QList<QWidget *> buttons;
    for (QWidget *child : navigator->findChildren<QWidget *>()) {
        if (QLatin1String(child->metaObject()->className()) == QLatin1String("TNavButton"))
            buttons.append(child);
    }
    return buttons;
}

// A test form with the grid and the navigator on the demo database's contracts of company 1.
class NavigatorOnDemoData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        database = std::make_unique<TestDatabase>(Engine::SQLite, 12);
        connection.ComputerName = database->computerName();
        // The login has to succeed before the data set can use the connection. A fatal failure
        // here skips the test body, but TearDown still runs; the form exists by then because it is
        // created in its member initializer.
        ASSERT_EQ(programLogin(connection, QStringLiteral("ADMIN"), database->tokenOf("ADMIN")).code, 0);
        contracts = new TClientDataSet(form, QStringLiteral("QryNmContr"));
        contracts->SetRemoteServer(&connection);
        contracts->SetProviderName(QStringLiteral("DtsPTemporal"));
        contracts->SQL().Add(QStringLiteral("SELECT COD_EMPL, NRO_CONT FROM NM_CONTR WHERE COD_EMPR = 1"));
        contracts->SQL().Add(QStringLiteral("ORDER BY COD_EMPL, NRO_CONT"));
        source = new TDataSource(form, QStringLiteral("DtsFrm"));
        source->SetDataSet(contracts);
        grid = new TZorvanDBgrid(form, QStringLiteral("DBGFrm"));
        grid->SetDataSource(source);
        grid->setGeometry(0, 0, 400, 200);
        navigator = new TZNavegador(form, QStringLiteral("ZNavegador1"));
        navigator->SetDataSource(source);
        navigator->setGeometry(0, 210, 268, 28);
        form->show();
    }

    // Runs before the fixture's members are destroyed, so the form and the components it owns are
    // gone while the connection and the database still exist.
    void TearDown() override { form->Free(); }

    // Whether first, prior, next and last can be pressed.
    std::vector<bool> enabled() const
    {
        std::vector<bool> states;
        for (TNavigateBtn index : {nbFirst, nbPrior, nbNext, nbLast})
            states.push_back(navigator->Button(index)->isEnabled());
        return states;
    }

    void press(TNavigateBtn index) { QTest::mouseClick(navigator->Button(index), Qt::LeftButton); }

    std::unique_ptr<TestDatabase> database;
    SDCOMConnection connection;
    TForm *form = TForm::Create<TForm>(nullptr);
    TClientDataSet *contracts = nullptr;
    TDataSource *source = nullptr;
    TZorvanDBgrid *grid = nullptr;
    TZNavegador *navigator = nullptr;
};

} // namespace

TEST(Navigator, HintTableHasTwelveTexts)
{
    ASSERT_EQ(BtnHintOpcion.size(), 12u);
    // A set drops duplicates, so a size of 12 proves that no two of the twelve texts are equal.
    const std::set<QString> distinct(BtnHintOpcion.begin(), BtnHintOpcion.end());
    EXPECT_EQ(distinct.size(), 12u);
    EXPECT_EQ(distinct.count(QString()), 0u);
}

TEST(Navigator, ButtonsAreTNavButtonsThatShowTheHintList)
{
    TForm *form = TForm::Create<TForm>(nullptr);
    auto *navigator = new TZNavegador(form, QStringLiteral("ZNavegador1"));
    const QList<QWidget *> buttons = navButtons(navigator);
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_TRUE(navigator->Hints().isEmpty());
    for (QWidget *button : buttons) {
        EXPECT_EQ(hint(button), QString());
        EXPECT_FALSE(form->Components().contains(button)) << "a part of the navigator, not a form component";
    }
    EXPECT_TRUE(form->Components().contains(navigator));

    // Hints are matched by the button's enum value, not by its position among the four visible
    // buttons, which is why the full table of twelve is passed.
    navigator->SetHints(QStringList(BtnHintOpcion.begin(), BtnHintOpcion.end()));
    for (TNavigateBtn index : {nbFirst, nbPrior, nbNext, nbLast})
        EXPECT_EQ(hint(navigator->Button(index)), BtnHintOpcion[index]);

    // The list may be shorter than the buttons need: the second text goes to nbPrior, while nbNext
    // lies past the end and ends up with no hint.
    navigator->SetHints({QStringLiteral("Inicio"), QStringLiteral("Atrás")}); // kept as given
    EXPECT_EQ(hint(navigator->Button(nbPrior)), QStringLiteral("Atrás"));
    EXPECT_EQ(hint(navigator->Button(nbNext)), QString());
    form->Free();
}

TEST_F(NavigatorOnDemoData, ButtonsMoveTheDataSetAndTheGridFollows)
{
    EXPECT_EQ(enabled(), std::vector<bool>({false, false, false, false})) << "closed";
    contracts->Open();
    const int count = contracts->RecordCount();
    // At least three rows are needed so that a middle record exists. With two, the first press of
    // next would already reach the last row and disable next and last, contrary to the table
    // below.
    ASSERT_GT(count, 2);

    struct Step
    {
        const char *name;
        TNavigateBtn button;
        int recNo;
        std::vector<bool> enabled;
    };
    // The steps build on each other, each starting where the one before stopped. With 5 records
    // the numbers would run 2, 5, 4, 1.
    const Step steps[] = {
        {"next from the first row", nbNext, 2, {true, true, true, true}},
        {"last", nbLast, count, {true, true, false, false}},
        {"prior", nbPrior, count - 1, {true, true, true, true}},
        {"first", nbFirst, 1, {false, false, true, true}},
    };
    EXPECT_EQ(enabled(), std::vector<bool>({false, false, true, true})) << "opened";
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        press(step.button);
        EXPECT_EQ(contracts->RecNo(), step.recNo);
        // Record numbers start at 1 and grid rows at 0, so record 2 is row 1.
        EXPECT_EQ(grid->currentIndex().row(), step.recNo - 1);
        EXPECT_EQ(enabled(), step.enabled);
    }

    // This move does not go through the navigator, so the buttons can only be right if they react
    // to the data set itself.
    contracts->SetRecNo(count); // moved elsewhere: the buttons follow
    EXPECT_EQ(enabled(), std::vector<bool>({true, true, false, false}));
}

TEST_F(NavigatorOnDemoData, GridShowsTheRowsAndReportsADoubleClick)
{
    contracts->Open();
    EXPECT_EQ(grid->model()->rowCount(), contracts->RecordCount());
    EXPECT_EQ(grid->columnTitles(), QStringList({"COD_EMPL", "NRO_CONT"}));
    int doubleClicks = 0;
    grid->OnDblClick = [&](TObject *sender) {
        EXPECT_EQ(sender, grid);
        ++doubleClicks;
    };
    const QRect second = grid->visualRect(grid->model()->index(1, 0));
    // The event is sent to the viewport because the cell rectangle is in viewport coordinates. The
    // double click must also make the row current: model row 1 becomes record 2.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(contracts->RecNo(), 2);
}
