/*
 * Lets the host tests call the module as a host program would, through exports looked up by name.
 * The first use of the entry points opens the module file and fills the table; loadW and loadBstr
 * then turn one LoadArguments into pointers or BSTRs for the matching export. An IsolatedSuite
 * redirects the settings, version folder and database through environment variables, so a test
 * creates it before it loads. A GoogleTest environment keeps one QApplication alive around all
 * tests.
 */
#include "ModuleTestSupport.h"

#include "tests/appserver/TestDatabase.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// Registered while the program's globals are initialised, so it is in place before the tests run.
// GoogleTest takes ownership of the environment object.
class QtApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // QApplication keeps references to argc and argv for its whole life, so they are static
        // and not locals of this function.
        static int argc = 1;
        static char name[] = "tests_host";
        static char *argv[] = {name, nullptr};
        m_application = new QApplication(argc, argv);
    }
    void TearDown() override { delete m_application; }

private:
    QApplication *m_application = nullptr;
};

::testing::Environment *const g_qtEnvironment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

// The function type is deduced from the table's field, so the cast follows the declaration in the
// module's header.
template <class Function>
void resolve(void *module, const char *name, Function &function)
{
    // On Linux a null handle would make dlsym search the whole program, so without a module the
    // entry is set to null directly.
    function = module ? reinterpret_cast<Function>(dlsym(module, name)) : nullptr;
    if (!function)
        ADD_FAILURE() << "The module has no entry point " << name;
}

ModuleEntryPoints openModule()
{
    ModuleEntryPoints entryPoints{};
    // RTLD_NOW makes an unresolved symbol fail here and not at a later call. RTLD_LOCAL keeps the
    // module's symbols from serving libraries loaded afterwards.
    void *module = dlopen(ZORVAN_MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        ADD_FAILURE() << "dlopen: " << dlerror();
    resolve(module, "ZulLoadDll", entryPoints.loadBstr);
    resolve(module, "ZulLoadDllW", entryPoints.load);
    resolve(module, "ZulUnLoadDll", entryPoints.unload);
    resolve(module, "getServerGuidNet", entryPoints.guidNet);
    resolve(module, "getServerNameNet", entryPoints.nameNet);
    resolve(module, "getServerPublicT", entryPoints.publicToken);
    resolve(module, "getServerGuidNetW", entryPoints.guidNetW);
    resolve(module, "getServerNameNetW", entryPoints.nameNetW);
    resolve(module, "getServerPublicTW", entryPoints.publicTokenW);
    resolve(module, "CambiarAltura", entryPoints.cambiarAltura);
    resolve(module, "CambiarTamano", entryPoints.cambiarTamano);
    resolve(module, "CambiarTamanoW", entryPoints.cambiarTamanoW);
    return entryPoints;
}

// The pointer belongs to the QString and is good only while that text lives unchanged. An empty
// text that is not null gives a pointer to a terminator, not a null pointer.
const char16_t *wideOrNull(const QString &text)
{
    return text.isNull() ? nullptr : reinterpret_cast<const char16_t *>(text.utf16());
}

BSTR bstrOrNull(const QString &text)
{
    return text.isNull() ? nullptr : stringToBstr(text);
}

} // namespace

const ModuleEntryPoints &ModuleEntryPoints::get()
{
    // A failed opening is kept too: the failure is reported once, in the first test that asks, and
    // later calls get the same null entries.
    static const ModuleEntryPoints entryPoints = openModule();
    return entryPoints;
}

LoadArguments LoadArguments::stoppingBeforeTheServer()
{
    LoadArguments arguments;
    arguments.user = QStringLiteral("ADMIN");
    arguments.permissions = QStringLiteral("9X"); // no type letter: "Tipo de Usuario Invalido"
    return arguments;
}

// The eight texts share one type, so the compiler would not notice two of them swapped; their
// order has to follow the export's parameters.
quintptr loadW(const LoadArguments &a)
{
    return ModuleEntryPoints::get().load(0, wideOrNull(a.protocol), wideOrNull(a.token), wideOrNull(a.server),
                                         wideOrNull(a.user), wideOrNull(a.menuValue), wideOrNull(a.permissions),
                                         wideOrNull(a.filter), wideOrNull(a.versionAndDate));
}

quintptr loadBstr(const LoadArguments &a)
{
    // The strings stay with the caller and are released after the call. SysFreeString accepts the
    // null ones.
    const QVector<BSTR> texts = {bstrOrNull(a.protocol),    bstrOrNull(a.token),  bstrOrNull(a.server),
                                 bstrOrNull(a.user),        bstrOrNull(a.menuValue), bstrOrNull(a.permissions),
                                 bstrOrNull(a.filter),      bstrOrNull(a.versionAndDate)};
    const quintptr handle = ModuleEntryPoints::get().loadBstr(0, texts[0], texts[1], texts[2], texts[3], texts[4],
                                                              texts[5], texts[6], texts[7]);
    for (BSTR text : texts)
        SysFreeString(text);
    return handle;
}

IsolatedSuite::IsolatedSuite()
{
    qputenv("ZORVAN_SETTINGS_DIR", m_folder.filePath(QStringLiteral("settings")).toLocal8Bit());
    qputenv("ZORVAN_VERSION_DIR", m_folder.filePath(QStringLiteral("version")).toLocal8Bit());
    // No default database unless the test makes one.
    qputenv("ZORVAN_DB", m_folder.filePath(QStringLiteral("missing.sqlite")).toLocal8Bit());
}

// Removes the variables without restoring earlier values. They are process-wide, so two of these
// objects must not be alive together.
IsolatedSuite::~IsolatedSuite()
{
    qunsetenv("ZORVAN_SETTINGS_DIR");
    qunsetenv("ZORVAN_VERSION_DIR");
    qunsetenv("ZORVAN_DB");
}

// The engine counts only in the first call; a later call with another engine gets the existing
// database.
TestDatabase &IsolatedSuite::demoDatabase(Engine engine)
{
    if (!m_database) {
        m_database = std::make_unique<TestDatabase>(engine, 40);
        qputenv("ZORVAN_DB", m_database->computerName().toLocal8Bit());
    }
    return *m_database;
}

