/*
 * Tests the menu host that loads a module library, embeds the module's form in its window and
 * unloads it again. The first tests cover how missing start-up arguments are filled in from the
 * embedded server. The next ones run the window within the test process, in the order complete the
 * arguments, open the module, close. The last ones start the real program as a child process and
 * judge it by exit code, output and screenshot file.
 */
#include "tests/host/ModuleTestSupport.h"
#include "tests/appserver/TestDatabase.h"

#include "suite/menu/HostArguments.h"
#include "suite/menu/MenuWindow.h"
#include "suite/menu/ModuleLibrary.h"

#include "dane/UTovrike.h"
#include "suite/appserver/AccountStore.h"
#include "suite/zulparams/ZulParams.h"
#include "platform/win/Libraries.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QApplication>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Token, permissions and server are left as HostArguments initialises them, so a test can let
// completeFromEmbeddedServer fill them in or set them itself.
HostArguments hostDefaults(const QString &user = QStringLiteral("ADMIN"))
{
    HostArguments arguments;
    arguments.user = user;
    arguments.versionAndDate = QStringLiteral("1.0;01/02/2024 10:00");
    return arguments;
}

// Reads the parameter text the way a module would, through the library's exported GetParams. The
// caller owns the returned BSTR, so it is copied into a QString first and then freed.
QString handOffText()
{
    const HMODULE library = LoadLibrary(QStringLiteral("ZulParams.dll"));
    EXPECT_NE(library, 0u);
    auto getParams = reinterpret_cast<GetParamsProc>(GetProcAddress(library, "GetParams"));
    BSTR text = getParams();
    const QString result = bstrToString(text);
    SysFreeString(text);
    return result;
}

} // namespace

TEST(EmbeddedServerDefaults, AFreshSessionAndTheUsersOwnPermissionString)
{
    struct Case
    {
        QString user, permissions;
    };
    const Case cases[] = {
        {QStringLiteral("ADMIN"), QStringLiteral("1ASSSSS")},
        {QStringLiteral("DIRECTOR"), QStringLiteral("1DSSSSS")},
        {QStringLiteral("CONSULTA"), QStringLiteral("1CSNNNS")},
    };
    IsolatedSuite suite;
    TestDatabase &database = suite.demoDatabase();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user.toStdString());
        HostArguments arguments = hostDefaults(c.user);
        completeFromEmbeddedServer(arguments);
        EXPECT_EQ(arguments.permissions, c.permissions);
        // The token must be a new one, different from the token the test database holds for this
        // user, and the next check shows that the account store accepts it as a confirmed session.
        EXPECT_NE(arguments.loginValue0, database.tokenOf(c.user));
        EXPECT_EQ(AccountStore(database.admin()).checkSession(c.user, arguments.loginValue0), SessionState::Confirmed);
    }
}

TEST(EmbeddedServerDefaults, WhatCannotBeFilledInIsAClearError)
{
    IsolatedSuite suite;
    suite.demoDatabase();
    HostArguments unknown = hostDefaults(QStringLiteral("NADIE"));
    EXPECT_THROW(completeFromEmbeddedServer(unknown), Exception);

    HostArguments overTcp = hostDefaults();
    // A server address rules out the embedded server, so the missing token and permissions cannot
    // be obtained and the call must throw. The last part below uses the same address without an
    // error because nothing is missing there.
    overTcp.server = QStringLiteral("127.0.0.1:7000");
    EXPECT_THROW(completeFromEmbeddedServer(overTcp), Exception);

    // Given a token and a permission string, the host asks no server.
    HostArguments given = hostDefaults();
    given.server = QStringLiteral("127.0.0.1:7000");
    given.loginValue0 = QStringLiteral("token");
    given.permissions = QStringLiteral("2DSSSSS");
    completeFromEmbeddedServer(given);
    EXPECT_EQ(given.loginValue0, QStringLiteral("token"));
    EXPECT_EQ(given.permissions, QStringLiteral("2DSSSSS"));
}

TEST(MenuWindow, EmbedsTheModulesFormAndTellsItEverySizeOfItsClientArea)
{
    IsolatedSuite suite;
    suite.demoDatabase();
    ErrorWindows errors;
    ModuleLibrary module(QStringLiteral(ZORVAN_MODULE_FILE));
    auto *window = new MenuWindow(module);
    window->resize(1000, 700);
    window->show();
    HostArguments arguments = hostDefaults();
    completeFromEmbeddedServer(arguments);
    window->openModule(arguments);
    EXPECT_TRUE(errors.shown.isEmpty()) << errors.shown.value(0).message.toStdString();
    // The start-up consumed the hand-off the host left.
    EXPECT_TRUE(handOffText().isEmpty());

    ASSERT_NE(FrmTovrike, nullptr);
    // The module's form becomes a child of the central widget, not a window of its own, and its
    // limits are the client area less 18 in height and 2 in width. An area of 800x500 would give a
    // form of at most 798x482.
    QWidget *clientArea = window->centralWidget();
    EXPECT_EQ(FrmTovrike->parentWidget(), clientArea);
    EXPECT_FALSE(FrmTovrike->isWindow());
    EXPECT_EQ(FrmTovrike->MaxHeight(), clientArea->height() - 18);
    EXPECT_EQ(FrmTovrike->MaxWidth(), clientArea->width() - 2);
    window->resize(820, 560);
    // Lets pending resize and layout events be handled before the sizes are compared again.
    QCoreApplication::processEvents();
    EXPECT_EQ(FrmTovrike->MaxHeight(), clientArea->height() - 18);
    EXPECT_EQ(FrmTovrike->MaxWidth(), clientArea->width() - 2);
    EXPECT_EQ(FrmTovrike->geometry(), QRect(0, 0, clientArea->width() - 2, clientArea->height() - 18));

    // Closing is enough to unload the module and clear the global form pointer. The window object
    // itself remains and is deleted separately.
    window->close();
    EXPECT_FALSE(module.isLoaded());
    EXPECT_EQ(FrmTovrike, nullptr);
    delete window;
}

TEST(MenuWindow, ClosesAndUnloadsWhenTheModuleAsksTheApplicationToTerminate)
{
    IsolatedSuite suite;
    TestDatabase &database = suite.demoDatabase();
    AccountStore accounts(database.admin());
    // Stores a user marked as blocked together with the reason text; the module is expected to
    // show that reason in its only message and then ask to terminate.
    accounts.saveUser({QStringLiteral("BLOQUEADO"), QStringLiteral("Usuario bloqueado"), true,
                       QStringLiteral("Acceso suspendido"), QStringLiteral("A"), QStringLiteral("SSSSS")});
    accounts.setCompanies(QStringLiteral("BLOQUEADO"), {1});
    ScriptedDialogs dialogs;
    ErrorWindows errors;
    ModuleLibrary module(QStringLiteral(ZORVAN_MODULE_FILE));
    // Declared after the module it refers to, so it is destroyed before it.
    MenuWindow window(module);
    window.show();
    HostArguments arguments = hostDefaults(QStringLiteral("BLOQUEADO"));
    completeFromEmbeddedServer(arguments);

    window.openModule(arguments);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].endsWith(QStringLiteral("Acceso suspendido"))) << dialogs.texts()[0].toStdString();
    // The termination request may still be waiting in the event queue when openModule returns, so
    // events are processed before the window and the module are checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(module.isLoaded());
    EXPECT_EQ(FrmTovrike, nullptr);
}

TEST(MenuProgram, RendersTheWindowAfterStartUpAndExits)
{
    IsolatedSuite suite;
    suite.demoDatabase();
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("menu.png"));
    QProcess program;
    program.start(QStringLiteral(ZORVAN_MENU_PROGRAM), {QStringLiteral("--screenshot"), picture});
    // Waits up to 60 seconds. The assertion stops the test on a timeout or failed start, when the
    // exit code would mean nothing.
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const QImage image(picture);
    EXPECT_EQ(image.size(), QSize(1024, 640));
}

TEST(MenuProgram, AScreenshotCancelsTheWindowsThatWaitForAnAnswer)
{
    IsolatedSuite suite;
    suite.demoDatabase();
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("menu.png"));
    QProcess program;
    // A refused log-in: the error window waits for an answer nobody gives offscreen.
    program.start(QStringLiteral(ZORVAN_MENU_PROGRAM),
                  {QStringLiteral("--token"), QStringLiteral("caducado"), QStringLiteral("--screenshot"), picture});
    // The run can only finish if the program cancels the error window by itself. The refused login
    // still counts as a successful screenshot run: exit code 0, the cancelled window named on
    // standard error and the picture written.
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(program.readAllStandardError().contains("Ventana cancelada: Reporte DANE"));
    EXPECT_TRUE(QFile::exists(picture));
}

TEST(MenuProgram, AModuleThatCannotBeLoadedIsReportedAndFails)
{
    IsolatedSuite suite;
    suite.demoDatabase();
    QProcess program;
    program.start(QStringLiteral(ZORVAN_MENU_PROGRAM),
                  {QStringLiteral("--module"), QStringLiteral("/nonexistent/CTovrike.ulmx"), QStringLiteral("--screenshot"),
                   QStringLiteral("/nonexistent/menu.png")});
    ASSERT_TRUE(program.waitForFinished(60000));
    // Unlike a refused login, a module that cannot be loaded makes the program fail with exit code
    // 1, even though a screenshot was asked for.
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().contains("No se puede cargar el m"));
}

TEST(MenuProgram, WithoutADisplayPrintsItsUsageAndRefusesBadOptionsClearly)
{
    struct Case
    {
        QStringList arguments;
        int exitCode;
        QByteArray stdoutHas, stderrHas;
    };
    // The cases fix the order of the checks: help and option errors are answered although there is
    // no display, and the missing display is reported only when the arguments themselves are
    // acceptable.
    const Case cases[] = {
        {{QStringLiteral("--help")}, 0, "--screenshot <file>", ""},
        {{QStringLiteral("-h")}, 0, "--module <file>", ""},
        {{QStringLiteral("--bogus")}, 1, "", "Opciones no válidas: Unknown option 'bogus'."},
        {{QStringLiteral("--user")}, 1, "", "Opciones no válidas: Missing value after '--user'."},
        {{QStringLiteral("extra")}, 1, "", "Sobran argumentos: extra"},
        {{}, 1, "", "No hay pantalla donde abrir la ventana"},
    };
    // Only the child's copy of the environment is changed. QT_QPA_PLATFORM is removed as well,
    // because it could select a platform such as offscreen that needs no display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ZORVAN_MENU_PROGRAM), c.arguments);
        ASSERT_TRUE(program.waitForFinished(60000));
        // A crash is ruled out first, since the exit code is meaningful only after a normal exit.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.exitCode);
        EXPECT_TRUE(program.readAllStandardOutput().contains(c.stdoutHas));
        // Reading empties the buffer, so the bytes are kept for both the check and its failure
        // message.
        const QByteArray errors = program.readAllStandardError();
        EXPECT_TRUE(errors.contains(c.stderrHas)) << errors.toStdString();
    }
}
