// zorvan-menu: the host program. Loads a report module, hands it the session and embeds its
// window; --screenshot FILE renders the window after start-up to a PNG and exits.
#include "HostArguments.h"
#include "MenuWindow.h"
#include "ModuleLibrary.h"

#include "platform/rtl/CommandLine.h"
#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>
#include <QTimer>

namespace {

struct Options
{
    QString moduleFile;
    QString screenshot;
    HostArguments arguments;
};

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

Options parseOptions()
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Loads a report module, logs it in to the application server and shows its window.\n"
        "By default: the DANE module beside this program, the embedded server on the default database "
        "(ZORVAN_DB, else zorvan/zorvan.sqlite in the user's data folder), the demo user ADMIN with a "
        "fresh session."));
    parser.addHelpOption();
    const QCommandLineOption module({"m", "module"}, "The module file.", "file",
                                    QDir(QCoreApplication::applicationDirPath()).filePath("CTovrike.ulmx"));
    const QCommandLineOption server("server", "Server computer: a database location, or HOST:PORT for TCP.",
                                    "name");
    const QCommandLineOption user("user", "User code.", "code", "ADMIN");
    const QCommandLineOption protocol("protocol", "Protocol word.", "word", "DCOM");
    const QCommandLineOption token(
        "token", "Session token (default: a fresh session of the embedded server; required over TCP).", "token");
    const QCommandLineOption menuValue("menu-value", "Second log-in value of the menu.", "text");
    const QCommandLineOption permissions(
        "permissions",
        "Permission string: company, type letter, flags (default: the user's own; required over TCP).", "text");
    const QCommandLineOption filter("filter", "Filter text.", "text");
    const QCommandLineOption versionAndDate("menu-version", "The menu's version and date, joined by ';'.",
                                            "text");
    const QCommandLineOption screenshot("screenshot", "Render the window after start-up to a PNG and exit.",
                                        "file");
    parser.addOptions({module, server, user, protocol, token, menuValue, permissions, filter, versionAndDate,
                       screenshot});
    parseCommandLine(parser, QCoreApplication::arguments(), 0);

    Options options;
    options.moduleFile = parser.value(module);
    options.screenshot = parser.value(screenshot);
    HostArguments &arguments = options.arguments;
    arguments.protocol = parser.value(protocol);
    arguments.loginValue0 = parser.value(token);
    arguments.server = parser.value(server);
    arguments.user = parser.value(user);
    arguments.menuValue = parser.value(menuValue);
    arguments.permissions = parser.value(permissions);
    arguments.filter = parser.value(filter);
    arguments.versionAndDate = parser.isSet(versionAndDate) ? parser.value(versionAndDate) : menuVersionAndDate();
    return options;
}

// Nobody answers a window that waits for an answer while a screenshot is made: each one is
// named on standard error and cancelled, so the start-up goes on as after a cancel.
void cancelWindowsWaitingForAnAnswer(QTimer &timer)
{
    QObject::connect(&timer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            QTextStream(stderr) << QStringLiteral("Ventana cancelada: %1").arg(modal->windowTitle()) << Qt::endl;
            modal->close();
        }
    });
    timer.start(100);
}

// Lets the module's start-up settle (layouts, queued work), then draws the window.
bool saveScreenshot(QWidget &window, const QString &fileName)
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return window.grab().save(fileName, "PNG");
}

int run(bool displayGiven)
{
    Options options = parseOptions();
    if (!displayGiven && options.screenshot.isEmpty())
        throw Exception(QStringLiteral(
            "No hay pantalla donde abrir la ventana; --screenshot FILE la dibuja en un PNG sin pantalla."));
    completeFromEmbeddedServer(options.arguments);
    ModuleLibrary module(options.moduleFile);
    MenuWindow window(module);
    window.resize(1024, 640);
    window.show();
    QTimer answering;
    if (!options.screenshot.isEmpty())
        cancelWindowsWaitingForAnAnswer(answering);
    window.openModule(options.arguments);
    if (!options.screenshot.isEmpty()) {
        if (!saveScreenshot(window, options.screenshot))
            throw Exception(QStringLiteral("No se puede escribir %1").arg(options.screenshot));
        window.close();
        return 0;
    }
    return QApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    // Without a display Qt draws offscreen: enough for the usage text, option errors and a screenshot.
    const bool displayGiven = hasDisplay();
    if (!displayGiven)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorvan-menu"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    try {
        return run(displayGiven);
    } catch (...) {
        QTextStream(stderr) << Exception::fromCurrent()->message() << Qt::endl;
        return 1;
    }
}
