#pragma once

#include "tests/support/ErrorWindows.h"
#include "host/CTovrike.h"

#include "suite/appserver/DatabaseLocation.h"

#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QVector>

#include <memory>

class TestDatabase;

// The module file opened with dlopen, as a host opens it, and its twelve entry points. The
// module stays mapped for the rest of the test program.
struct ModuleEntryPoints
{
    decltype(&ZulLoadDll) loadBstr;
    decltype(&ZulLoadDllW) load;
    decltype(&ZulUnLoadDll) unload;
    decltype(&getServerGuidNet) guidNet;
    decltype(&getServerNameNet) nameNet;
    decltype(&getServerPublicT) publicToken;
    decltype(&getServerGuidNetW) guidNetW;
    decltype(&getServerNameNetW) nameNetW;
    decltype(&getServerPublicTW) publicTokenW;
    decltype(&CambiarAltura) cambiarAltura;
    decltype(&CambiarTamano) cambiarTamano;
    decltype(&CambiarTamanoW) cambiarTamanoW;

    // Fails the test (ADD_FAILURE) and returns null entry points when the module or one of
    // its exports is missing.
    static const ModuleEntryPoints &get();
};

// The nine load arguments as texts; null() ones are passed as null pointers.
struct LoadArguments
{
    QString protocol = QStringLiteral("DCOM");
    QString token;
    QString server;
    QString user;
    QString menuValue;
    QString permissions;
    QString filter;
    QString versionAndDate = QStringLiteral("3.2;01/02/2013 10:00");

    // A start-up that stops at the user-type check, before any server is reached.
    static LoadArguments stoppingBeforeTheServer();
};

quintptr loadW(const LoadArguments &arguments);
quintptr loadBstr(const LoadArguments &arguments);

// The settings store, the suite's version folder and the default database of one test, in a
// folder of their own.
class IsolatedSuite
{
public:
    IsolatedSuite();
    ~IsolatedSuite();
    // Makes the default database a demo database on the engine, with a fresh session per demo
    // user; later calls return that database.
    TestDatabase &demoDatabase(Engine engine = Engine::SQLite);

private:
    QTemporaryDir m_folder;
    std::unique_ptr<TestDatabase> m_database;
};

