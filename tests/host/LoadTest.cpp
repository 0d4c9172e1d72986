// Load and unload against the embedded server, as the host does them.
#include "ModuleTestSupport.h"
#include "tests/appserver/TestDatabase.h"

#include "dane/DTovrike.h"
#include "dane/RTovrikC.h"
#include "dane/RTovrikN.h"
#include "dane/RTovrikNCiudad.h"
#include "dane/UTovrike.h"
#include "framework/DLLUFORM.h"
#include "framework/SessionValues.h"
#include "suite/mendrel/controls/TZnCmbCodigo.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

const ModuleEntryPoints &module()
{
    return ModuleEntryPoints::get();
}

// The token is looked up in the database, so the demo database must exist before this call.
// Protocol, version and date keep the defaults of LoadArguments.
LoadArguments demoUser(TestDatabase &database, const QString &user = QStringLiteral("ADMIN"))
{
    LoadArguments arguments;
    arguments.user = user;
    arguments.token = database.tokenOf(user);
    arguments.permissions = QStringLiteral("1ASSSSS");
    return arguments;
}

// The six objects load creates, watched so that a test sees them go.
struct CreatedForms
{
    // Copies the global pointers as they are now, so it has to be built after the load and before
    // the unload.
    CreatedForms()
        : objects{DtmTovrike, RptTovrikC, RptTovrikN, RptTovrikNCiudad, Captura, FrmTovrike}
    {
    }
    // A QPointer turns null when its object is destroyed, so the objects can be checked after the
    // unload without touching freed memory.
    QList<QPointer<QObject>> objects;

    bool allExist() const
    {
        return std::all_of(objects.begin(), objects.end(), [](const auto &object) { return !object.isNull(); });
    }
    // Not the opposite of allExist: if only some of the objects are gone, both answer false.
    bool noneExists() const
    {
        return std::all_of(objects.begin(), objects.end(), [](const auto &object) { return object.isNull(); });
    }
};

// Top-level windows that would appear on the screen.
QWidgetList windowsOnScreen()
{
    QWidgetList windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Qt calls a widget visible once it has been shown, even when WA_DontShowOnScreen keeps it
        // off the screen, so visibility alone would count such windows too.
        if (widget->isVisible() && !widget->testAttribute(Qt::WA_DontShowOnScreen))
            windows << widget;
    }
    return windows;
}

} // namespace

// Follows one complete session: load with a valid log-in, embedding into a host window, unload.
// The form must finish its start-up inside the load call, stay off the screen until the host takes
// it, and be gone afterwards.
TEST(Load, StartsTheFormInsideTheCallWithoutAWindowOfItsOwnOnTheScreen)
{
    IsolatedSuite suite;
    TestDatabase &database = suite.demoDatabase();
    ErrorWindows errors;

    const quintptr handle = loadW(demoUser(database));
    EXPECT_TRUE(errors.shown.isEmpty()) << errors.shown.value(0).message.toStdString();
    ASSERT_NE(FrmTovrike, nullptr);
    EXPECT_EQ(TForm::FromHandle(handle), FrmTovrike);
    // The start-up has run: logged in, companies offered.
    EXPECT_EQ(FrmTovrike->cmbEmpresa->Codigos().lines(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Application().Tag(), 1);
    // Created through the application, in this order.
    const QObjectList components = Application().Components();
    const QObjectList expected = {DtmTovrike, RptTovrikC, RptTovrikN, RptTovrikNCiudad, Captura, FrmTovrike};
    // Compares only the last six components, because the application may own others that were
    // there before.
    EXPECT_EQ(components.mid(components.size() - 6), expected);
    EXPECT_TRUE(windowsOnScreen().isEmpty());

    // The host takes the window: on screen inside it, without a second start-up.
    int shows = 0;
    // Replaces the handler after the load, so the counter sees only shows caused by the embedding.
    // Zero means the start-up is not triggered again.
    FrmTovrike->OnShow = [&shows](TObject *) { ++shows; };
    QWidget host;
    host.resize(900, 600);
    host.show();
    FrmTovrike->embedInto(&host);
    EXPECT_EQ(shows, 0);
    EXPECT_TRUE(FrmTovrike->isVisible());
    EXPECT_FALSE(FrmTovrike->testAttribute(Qt::WA_DontShowOnScreen));
    EXPECT_EQ(FrmTovrike->parentWidget(), &host);

    CreatedForms forms;
    // The unload comes while the host widget still lives. A Qt parent deletes its children when it
    // is destroyed, so a host that went first would take the form with it.
    module().unload();
    EXPECT_TRUE(forms.noneExists());
    EXPECT_EQ(FrmTovrike, nullptr);
    EXPECT_TRUE(errors.shown.isEmpty());
}

// A refused log-in still returns a handle and leaves all six objects alive, so the host has to
// unload as after a good start. The unload must free them and open no second error window.
TEST(Unload, AfterARefusedStartUpFreesAllSixForms)
{
    IsolatedSuite suite;
    TestDatabase &database = suite.demoDatabase();
    ErrorWindows errors;
    LoadArguments arguments = demoUser(database);
    arguments.token = QStringLiteral("not-a-session");

    // The token is no session of the database, so the start-up gets as far as the server and is
    // turned down there.
    EXPECT_NE(loadW(arguments), 0u);
    ASSERT_EQ(errors.shown.size(), 1);
    EXPECT_TRUE(errors.shown[0].message.startsWith(QStringLiteral("Error al iniciar sesión: ")));
    CreatedForms forms;
    EXPECT_TRUE(forms.allExist());

    // The close handler's program-exit call fails without a session, and says nothing.
    module().unload();
    EXPECT_TRUE(forms.noneExists());
    EXPECT_EQ(errors.shown.size(), 1);
    for (QObject *component : Application().Components())
        EXPECT_FALSE(forms.objects.contains(component));
}

// With null pointers, null BSTRs or the code in "1Z2A", the load still returns a handle, and the
// start-up ends with one error window.
TEST(Load, MissingHostArgumentsAreEmptyTextsAndStopTheStartUpAtTheCompanyCode)
{
    struct Case
    {
        const char *name;
        quintptr (*entry)(const LoadArguments &);
        QString permissions;
    };
    const Case cases[] = {
        {"null pointers", &loadW, QString()},
        {"null BSTRs", &loadBstr, QString()},
        {"company code that is no number", &loadW, QStringLiteral("1Z2A")},
    };
    IsolatedSuite suite;
    // The database exists in every case, so a missing one cannot be what stops the start-up.
    suite.demoDatabase();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder in each pass, so the count of one window below belongs to this load
        // alone.
        ErrorWindows errors;
        LoadArguments arguments;
        // These two have default texts in LoadArguments and must be cleared to be sent as null.
        arguments.protocol = arguments.versionAndDate = QString();
        arguments.permissions = c.permissions;
        // The two null cases also leave out the user; the third names one, so only its company
        // code is at fault.
        arguments.user = c.permissions.isNull() ? QString() : QStringLiteral("ADMIN");

        EXPECT_NE(c.entry(arguments), 0u);
        for (const QString *text : {&gStProtocolo, &gStDatoLogin1, &gStServidor, &gStDatoMenu, &gStFiltro,
                                    &gStVersionMenu, &gStFechaMenu})
            EXPECT_TRUE(text->isEmpty());
        EXPECT_EQ(gStPermisos, c.permissions);
        // The log-in never went out: the company code did not convert.
        ASSERT_EQ(errors.shown.size(), 1);
        EXPECT_EQ(errors.shown[0].kind, QStringLiteral("C")) << errors.shown[0].message.toStdString();
        // No company is offered, since the list is filled only after a log-in.
        EXPECT_EQ(FrmTovrike->cmbEmpresa->Codigos().Count(), 0);
        module().unload();
    }
}
