// zorvan-appserver: makes, serves and administers an application server database.
#include "AccountStore.h"
#include "DatabaseInit.h"
#include "DemoData.h"
#include "Listener.h"
#include "ServerLimits.h"
#include "SqlConnection.h"
#include "platform/rtl/CommandLine.h"
#include "platform/rtl/Exceptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTextStream>

#include <climits>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <memory>

#include <sys/resource.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Made on first use and shared by all commands. It carries only what a command produces: tokens,
// the address served, a setting's value. Timing, prompts, help and errors go to err(), so a script
// can read standard output without filtering it.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

struct Options
{
    QString command;
    QCommandLineParser parser;
};

// value() gives an empty string for an option that was left out, and describe() sets no defaults,
// so a missing --user and an empty --user "" are refused alike.
QString required(const QCommandLineParser &parser, const QString &name)
{
    const QString value = parser.value(name);
    if (value.isEmpty())
        throw Exception(QStringLiteral("Falta la opción --%1").arg(name));
    return value;
}

// The fallback is returned without being held against the minimum; only a typed number is checked.
// toInt refuses "abc" and "12x", and also numbers too large for an int. With minimum 1,
// --connections 0 raises the second error, naming both 1 and 0.
int intOption(const QCommandLineParser &parser, const QString &name, int fallback, int minimum = INT_MIN)
{
    if (!parser.isSet(name))
        return fallback;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("La opción --%1 espera un número").arg(name));
    if (value < minimum)
        throw Exception(QStringLiteral("La opción --%1 espera al menos %2, no %3").arg(name).arg(minimum).arg(value));
    return value;
}

int runInit(const QCommandLineParser &parser)
{
    const DatabaseLocation location = DatabaseLocation::parse(required(parser, "db"));
    if (!parser.isSet("demo") && (parser.isSet("contracts") || parser.isSet("seed")))
        throw Exception(QStringLiteral("--contracts y --seed solo valen con --demo"));
    // Read before the database is made, so that a bad number leaves no database behind.
    DemoOptions options;
    options.contracts = intOption(parser, "contracts", options.contracts, 0);
    // The seed is parsed as an int and then widened, so a negative one is accepted and wraps: -1
    // becomes 18446744073709551615.
    options.seed = uint64_t(intOption(parser, "seed", int(options.seed)));
    QElapsedTimer timer;
    timer.start();
    // Declared outside the callback so that the sessions outlive it and can be printed after
    // initDatabase returns.
    QVector<DemoSession> sessions;
    // The order matters: the demo rows need their tables, and indexes made after the rows spare
    // each insert the work of keeping them up to date.
    initDatabase(location, [&](SqlConnection &connection) {
        createTables(connection);
        if (parser.isSet("demo"))
            sessions = generateDemoData(connection, options);
        createIndexes(connection);
    });
    // The tokens are told once the database that holds them is in place.
    for (const DemoSession &session : sessions)
        out() << session.userCode << ' ' << session.typeLetter << ' ' << session.token << Qt::endl;
    // Goes to standard error, so that standard output holds nothing but the session lines.
    err() << QStringLiteral("Base de datos lista en %1 ms").arg(timer.elapsed()) << Qt::endl;
    return 0;
}

// Why a listening socket could not be opened, for the reasons a user can mend.
QString listenFailure(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::AddressInUseError:
        return QStringLiteral(" (el puerto ya está en uso)");
    case QAbstractSocket::SocketAccessError:
        return QStringLiteral(" (sin permiso para ese puerto)");
    case QAbstractSocket::SocketAddressNotAvailableError:
        return QStringLiteral(" (la dirección no es de esta máquina)");
    default:
        return QString();
    }
}

// SIGTERM and SIGINT end the event loop, so that the listener closes its connections and waits
// for their threads. Made before any thread starts, which all inherit the blocked signals.
class StopSignals
{
public:
    // Needs the application object to exist already, since it is the context of the connection
    // that quits the loop. main makes it first.
    StopSignals()
    {
        sigset_t stopping;
        sigemptyset(&stopping);
        sigaddset(&stopping, SIGTERM);
        sigaddset(&stopping, SIGINT);
        // signalfd reports only signals that are blocked. Left unblocked, SIGTERM or SIGINT would
        // take its default action and end the process at once, without the event loop returning.
        pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
        m_descriptor = signalfd(-1, &stopping, SFD_CLOEXEC);
        m_notifier = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Read);
        // The handler runs as an ordinary event of the main thread, not inside a signal handler,
        // so calling Qt from it is allowed.
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, QCoreApplication::instance(),
                         [] { QCoreApplication::quit(); });
    }
    ~StopSignals() { ::close(m_descriptor); }
    // A copy would close the same descriptor a second time.
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

private:
    int m_descriptor = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// Arguments and database are checked first, then the descriptor limit is raised and the signals
// blocked, and only then does the listener open. A failure along the way is thrown, and main turns
// it into a message and exit code 1.
int runServe(const QCommandLineParser &parser)
{
    const DatabaseLocation location = DatabaseLocation::parse(required(parser, "db"));
    const QString listen = required(parser, "listen");
    // The last colon divides address from port, because an IPv6 address has colons of its own:
    // "::1:8080" gives "::1" and 8080.
    const qsizetype colon = listen.lastIndexOf(u':');
    bool ok = false;
    // With no colon (-1) or nothing before it (0), ok stays false and the check below refuses the
    // text, so ":8080" is not taken to mean every address.
    const uint port = colon > 0 ? listen.mid(colon + 1).toUInt(&ok) : 0;
    const QHostAddress address(listen.left(colon));
    // toUInt accepts numbers far above the port range. Without this bound 70000 would be narrowed
    // to 4464 by quint16 and served there. Port 0 passes, and the system then picks a free one.
    if (!ok || port > 65535 || address.isNull())
        throw Exception(QStringLiteral("--listen espera DIRECCIÓN:PUERTO, no %1").arg(listen));
    // Opening once here reports a missing or unreachable database before anyone connects.
    ServerLimits limits;
    {
        // The connection and the account store end with this block; only the limits read from the
        // settings are carried on to the listener.
        SqlConnection connection(location, SqlConnection::Access::ReadWrite);
        requireCompleteDatabase(connection);
        AccountStore accounts(connection);
        limits = ServerLimits::fromSettings(accounts);
    }
    // Every connection may need a descriptor, a database connection two more.
    rlimit files{};
    // A process may raise its soft limit up to the hard one without privileges. Failure is not an
    // error here: the server goes on with the limit it had.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // Declared before the listener and so destroyed after it: the descriptor and its notifier
    // outlast the listener's shutdown.
    const StopSignals stop;
    Listener listener(location, intOption(parser, "connections", 64, 1), limits);
    if (!listener.listen(address, quint16(port)))
        throw Exception(QStringLiteral("No se puede escuchar en %1%2: %3")
                            .arg(listen, listenFailure(listener.serverError()), listener.errorString()));
    // Prints the port really bound, which differs from the one typed when that was 0. Qt::endl
    // flushes, so a program waiting on a pipe sees the line at once.
    out() << QStringLiteral("Escuchando en %1:%2").arg(listener.serverAddress().toString()).arg(listener.serverPort())
          << Qt::endl;
    // Blocks until the loop is ended; quit() makes it return 0, which becomes the exit code.
    return QCoreApplication::exec();
}

// Reads a line from the terminal without echo, or from standard input when that is no terminal.
QString readSecret(const QString &prompt)
{
    // Decides the whole method: with a pipe or file there is no prompt and no terminal setting is
    // touched.
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        err() << prompt << Qt::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        // Only echo is turned off. Line editing still works, so the user can correct a typing
        // error before pressing Enter.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    // The stream is buffered and may read beyond the line it returns, and what it read ahead is
    // lost with it. From a pipe, count on one secret per run.
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (terminal) {
        // Echo must come back before returning, or the user's shell would be left without it. The
        // line end is printed because the user's own Enter was not shown.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        err() << Qt::endl;
    }
    return line;
}

// --revoke is looked at first, and then --user is neither needed nor read. Otherwise what
// createSession returns is printed on a line of its own.
int runSession(const QCommandLineParser &parser)
{
    SqlConnection connection(DatabaseLocation::parse(required(parser, "db")), SqlConnection::Access::ReadWrite);
    AccountStore accounts(connection);
    if (parser.isSet("revoke")) {
        // The token comes from standard input, never from the command line.
        accounts.revokeSession(readSecret(QStringLiteral("Token de la sesión: ")).trimmed());
        return 0;
    }
    out() << accounts.createSession(required(parser, "user")) << Qt::endl;
    return 0;
}

// Case counts: "a" is refused, and so is an empty letter.
QString checkedType(const QString &letter)
{
    if (letter != QLatin1String("A") && letter != QLatin1String("D") && letter != QLatin1String("C"))
        throw Exception(QStringLiteral("--type espera A, D o C"));
    return letter;
}

// The module reads the flag five places after the type letter and looks for the type letter
// over the whole permission string, so a flag is S or N and nothing else.
QString checkedFlags(const QString &flags)
{
    static const QRegularExpression valid(QStringLiteral("^[SN]{5}$"));
    if (!valid.match(flags).hasMatch())
        throw Exception(QStringLiteral("--flags espera cinco letras S o N, como SNNNS, no %1").arg(flags));
    return flags;
}

// Empty pieces are skipped and spaces trimmed, so "1, 2,,3" gives 1, 2 and 3. A piece of spaces
// alone is not empty when split, and raises the error. Repeated codes are kept, and an empty list
// gives no companies.
QVector<int> companyCodes(const QString &list)
{
    QVector<int> companies;
    for (const QString &code : list.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        companies << code.trimmed().toInt(&ok);
        if (!ok)
            throw Exception(QStringLiteral("--companies espera códigos separados por comas"));
    }
    return companies;
}

// Creates a user, or changes only what the options give of an existing one.
int runUser(const QCommandLineParser &parser)
{
    SqlConnection connection(DatabaseLocation::parse(required(parser, "db")), SqlConnection::Access::ReadWrite);
    AccountStore accounts(connection);
    const QString code = required(parser, "user");
    if (parser.isSet("blocked") && parser.isSet("unblock"))
        throw Exception(QStringLiteral("--blocked y --unblock no van juntas"));
    const std::optional<UserAccount> existing = accounts.findUser(code);
    if (!existing && !parser.isSet("type"))
        throw Exception(QStringLiteral("El usuario %1 no existe: para crearlo falta --type").arg(code));
    // A new user begins with no name, not blocked and with all five flags N. Its type is filled in
    // just below, since the check above let a missing user through only with --type.
    UserAccount user = existing.value_or(UserAccount{code, QString(), false, QString(), QString(), QStringLiteral("NNNNN")});
    if (parser.isSet("type"))
        user.typeLetter = checkedType(parser.value("type"));
    if (parser.isSet("flags"))
        user.permissionFlags = checkedFlags(parser.value("flags"));
    // isSet, not the value, decides, so --name "" clears the name while leaving the option out
    // keeps it.
    if (parser.isSet("name"))
        user.name = parser.value("name");
    if (parser.isSet("blocked")) {
        user.blocked = true;
        user.blockMessage = parser.value("blocked");
    }
    if (parser.isSet("unblock")) {
        user.blocked = false;
        user.blockMessage.clear();
    }
    // Parsed before the transaction, so a malformed code stops the command before anything is
    // written. Without --companies the list is empty, and the isSet test below keeps that empty
    // list from reaching setCompanies.
    const QVector<int> companies = companyCodes(parser.value("companies"));
    // One transaction for both writes, so that a failure in the second does not leave the user
    // changed without its companies.
    connection.transaction([&] {
        accounts.saveUser(user);
        if (parser.isSet("companies"))
            accounts.setCompanies(code, companies);
    });
    return 0;
}

// Without --value it only reads. Either way the setting is read back from the store and printed,
// so after a change the output shows what was stored.
int runSetting(const QCommandLineParser &parser)
{
    SqlConnection connection(DatabaseLocation::parse(required(parser, "db")), SqlConnection::Access::ReadWrite);
    AccountStore accounts(connection);
    const QString name = required(parser, "name");
    if (parser.isSet("value")) {
        // A limit the server cannot use is refused now, not when it next starts.
        connection.transaction([&] {
            accounts.setSetting(name, parser.value("value"));
            ServerLimits::fromSettings(accounts);
        });
    }
    out() << accounts.setting(name) << Qt::endl;
    return 0;
}

int runPasswd(const QCommandLineParser &parser)
{
    SqlConnection connection(DatabaseLocation::parse(required(parser, "db")), SqlConnection::Access::ReadWrite);
    const QString user = required(parser, "user");
    const QString password = readSecret(QStringLiteral("Nueva contraseña de %1: ").arg(user));
    // The second prompt is for a person typing unseen; piped input gives the password once, and &&
    // keeps the second read from happening.
    if (isatty(STDIN_FILENO) && readSecret(QStringLiteral("Repítala: ")) != password)
        throw Exception(QStringLiteral("Las contraseñas no coinciden"));
    // Also catches input that ended before any line, for which readSecret returns an empty string.
    if (password.isEmpty())
        throw Exception(QStringLiteral("La contraseña no puede quedar vacía"));
    AccountStore(connection).setPassword(user, password);
    return 0;
}

// One parser serves all the commands, so an option of another command is not refused here; a
// command that minds must check for itself, as runInit does. The defaults named in the help are
// plain text: the 64 of --connections is set in runServe, and both must change together.
void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Commands:\n"
        "  init --db LOCATION [--demo [--contracts N] [--seed S]]\n"
        "  serve --listen ADDRESS:PORT --db LOCATION [--connections N]\n"
        "  session --db LOCATION --user CODE\n"
        "  session --db LOCATION --revoke   (asks for the token)\n"
        "  user --db LOCATION --user CODE [--type A|D|C] [--name N] [--flags F] [--companies 1,2]\n"
        "       [--blocked MESSAGE | --unblock]   (--type makes a new user; only what is given changes)\n"
        "  passwd --db LOCATION --user CODE   (asks for the password)\n"
        "  setting --db LOCATION --name NAME [--value VALUE]\n"
        "LOCATION: sqlite:PATH, a path, or postgresql://[user@]host[:port]/dbname"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("init, serve, session, user, passwd or setting"));
    // Without a value name the option is a plain flag, such as --demo, and takes no value.
    const auto option = [&parser](const char *name, const char *valueName, const char *help) {
        QCommandLineOption entry(QString::fromLatin1(name), QString::fromLatin1(help));
        if (valueName)
            entry.setValueName(QString::fromLatin1(valueName));
        parser.addOption(entry);
    };
    option("db", "LOCATION", "database location");
    option("demo", nullptr, "fill the new database with demo data");
    option("contracts", "N", "demo contracts (default 2000)");
    option("seed", "S", "seed of the demo data (default 1)");
    option("listen", "ADDRESS:PORT", "address to serve on; port 0 picks a free one");
    option("connections", "N", "most logged-in sessions served at once (default 64)");
    option("user", "CODE", "user code");
    option("type", "LETTER", "user type: A, D or C");
    option("flags", "FLAGS", "permission flags after the type letter");
    option("companies", "CODES", "companies the user may use");
    option("blocked", "MESSAGE", "block the user with this message");
    option("unblock", nullptr, "let the user in again");
    option("revoke", nullptr, "revoke the session whose token is read from standard input");
    option("name", "NAME", "user name, or the setting's name");
    option("value", "VALUE", "the setting's new value");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorvan-appserver"));
    QCommandLineParser parser;
    describe(parser);
    try {
        parseCommandLine(parser, QCoreApplication::arguments(), 1);
        // value(0) gives an empty string when no command was typed; it matches none of the names
        // below and ends at the help text.
        const QString command = parser.positionalArguments().value(0);
        if (command == QLatin1String("init"))
            return runInit(parser);
        if (command == QLatin1String("serve"))
            return runServe(parser);
        if (command == QLatin1String("session"))
            return runSession(parser);
        if (command == QLatin1String("user"))
            return runUser(parser);
        if (command == QLatin1String("passwd"))
            return runPasswd(parser);
        if (command == QLatin1String("setting"))
            return runSetting(parser);
        // Exit code 2 marks a missing or unknown command, apart from the 1 of a command that
        // failed.
        err() << parser.helpText();
        return 2;
    } catch (const Exception &error) {
        // Reached after the command's objects are destroyed, its database connection among them.
        err() << error.message() << Qt::endl;
        return 1;
    }
}
