/*
 * Loads the module on a demo database and drives its form as a user would. SetUp goes through the
 * entry points and then puts a RecordingServer between the data module's datasets and the form's
 * connection, so requests sent while loading are not recorded. Modal windows are answered by a
 * polling timer that has to be armed before the click that opens them. TearDown fails the test for
 * error windows nobody took and for unscripted dialogs, then unloads the module before the objects
 * it works with are released.
 */
#include "DaneModuleTest.h"

#include "tests/host/ModuleTestSupport.h"
#include "tests/appserver/TestDatabase.h"

#include "dane/DTovrike.h"
#include "platform/data/ClientDataSet.h"
#include "dane/UTovrike.h"
#include "platform/rtl/Exceptions.h"
#include "suite/mendrel/QbeDialog.h"
#include "suite/mendrel/SDCOMConnection.h"
#include "suite/mendrel/TZNDBQbe.h"
#include "suite/mendrel/controls/TZnCmbCodigo.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QTimer>

DataPacket RecordingServer::getRecords(const QString &providerName, const QString &commandText,
                                       const TParams &params)
{
    // Recorded before the failure is decided, so a request made to fail is in the list too.
    m_requests.append({providerName, commandText, params});
    // The counter moves only on requests of the chosen provider. With skipping 1 the first one
    // finds 1, leaves 0 and is passed on; the second finds 0 and raises. Clearing the name disarms
    // the failure, so later requests go through.
    if (providerName == m_failingProvider && m_skipping-- == 0) {
        m_failingProvider.clear();
        throw EDatabaseError(m_failure);
    }
    return m_server.getRecords(providerName, commandText, params);
}

QVector<RecordingServer::Request> RecordingServer::requestsOf(const QString &provider) const
{
    QVector<Request> found;
    for (const Request &request : m_requests)
        if (request.provider == provider)
            found.append(request);
    return found;
}

// One failure can be armed at a time: a second call replaces the first, even if that has not been
// raised yet.
void RecordingServer::failNext(const QString &provider, const QString &message, int skipping)
{
    m_failingProvider = provider;
    m_failure = message;
    m_skipping = skipping;
}

// What lives as long as one loaded module. Members are destroyed in reverse order, so the server
// goes before the suite that owns the database.
struct DaneModuleTest::Module
{
    IsolatedSuite suite;
    ErrorWindows errors;
    std::unique_ptr<RecordingServer> server;
    bool loaded = false;
};

// Constructor and destructor are defined here because the header only declares Module, and
// unique_ptr needs the complete type to destroy it.
DaneModuleTest::DaneModuleTest() = default;
DaneModuleTest::~DaneModuleTest() = default;

void DaneModuleTest::SetUp()
{
    m_module = std::make_unique<Module>();
    TestDatabase &demo = m_module->suite.demoDatabase(engine());
    LoadArguments arguments;
    arguments.user = QStringLiteral("ADMIN");
    arguments.token = demo.tokenOf(QStringLiteral("ADMIN"));
    arguments.permissions = QStringLiteral("1ASSSSS");
    ASSERT_NE(loadW(arguments), 0u);
    // Set before the remaining assertions, so that TearDown still unloads the module when one of
    // them fails.
    m_module->loaded = true;
    ASSERT_EQ(takeErrors(), QStringList());
    ASSERT_EQ(Application().Tag(), 1);
    // Created after loading, since it forwards to the connection of the form that loading creates.
    m_module->server = std::make_unique<RecordingServer>(*FrmTovrike->DCOMCnction);
    // findChildren searches the whole object tree, so datasets nested below other objects are
    // redirected as well. One created later would not be.
    for (TClientDataSet *dataSet : DtmTovrike->findChildren<TClientDataSet *>())
        dataSet->SetRemoteServer(m_module->server.get());
}

void DaneModuleTest::TearDown()
{
    // TearDown also runs after a SetUp that failed, when there may be nothing to unload.
    if (m_module && m_module->loaded) {
        EXPECT_EQ(takeErrors(), QStringList());
        EXPECT_EQ(dialogs.unscripted(), 0);
        ModuleEntryPoints::get().unload();
    }
    // Released after unloading, because the datasets point at the server held in here.
    m_module.reset();
}

TFrmTovrike &DaneModuleTest::form() const
{
    return *FrmTovrike;
}

TDtmTovrike &DaneModuleTest::dtm() const
{
    return *DtmTovrike;
}

TestDatabase &DaneModuleTest::database() const
{
    return m_module->suite.demoDatabase();
}

SqlConnection &DaneModuleTest::sql() const
{
    return database().admin();
}

RecordingServer &DaneModuleTest::server() const
{
    return *m_module->server;
}

void DaneModuleTest::chooseCompany(int code)
{
    TZnCmbCodigo *combo = form().cmbEmpresa;
    // The combo's codes run parallel to its entries, so the position of the code is the index to
    // choose.
    const int index = combo->Codigos().lines().indexOf(QString::number(code));
    ASSERT_GE(index, 0) << "no company " << code;
    combo->setCurrentIndex(index);
    // Qt emits activated only for a choice made by the user. Setting the index from code does not,
    // so the signal is sent by hand to start what depends on the company.
    emit combo->activated(index);
}

void DaneModuleTest::select(const std::function<void(TFrmQbeSeleccion &)> &choose)
{
    // Armed before the click, because the dialog is answered while the click is still being
    // handled.
    whenModal<TFrmQbeSeleccion>(choose);
    form().DBQbe1->click();
}

void DaneModuleTest::selectWhere(const QString &field, QbeOperator op, const QString &value)
{
    select([&](TFrmQbeSeleccion &dialog) {
        chooseCondition(dialog, field, op, value);
        press(dialog, QStringLiteral("BtnAceptar"));
    });
}

QStringList DaneModuleTest::takeErrors()
{
    QStringList messages;
    for (const ErrorWindows::Shown &shown : m_module->errors.shown)
        messages << shown.message;
    // Emptied so that a message is handed out once; what a test leaves here makes TearDown fail.
    m_module->errors.shown.clear();
    return messages;
}

void chooseCondition(TFrmQbeSeleccion &dialog, const QString &field, QbeOperator op, const QString &value)
{
    // The dialog names its controls after the field: CmbOperador_ and EdtValor_ followed by the
    // field name.
    auto *operators = dialog.findControl<TComboBox>(QStringLiteral("CmbOperador_") + field);
    ASSERT_NE(operators, nullptr) << "the dialog offers no field " << field.toStdString();
    operators->SetItemIndex(operators->findText(qbeOperatorCaption(op)));
    dialog.findControl<TEdit>(QStringLiteral("EdtValor_") + field)->SetText(value);
}

void chooseOrdering(TFrmQbeSeleccion &dialog, const QString &label, bool descending)
{
    auto *fields = dialog.findControl<TComboBox>(QStringLiteral("CmbCampoOrden"));
    ASSERT_GE(fields->findText(label), 0) << "the dialog offers no ordering by " << label.toStdString();
    // Field and direction are chosen first, because the button adds the ordering from what the two
    // combos hold.
    fields->SetItemIndex(fields->findText(label));
    dialog.findControl<TComboBox>(QStringLiteral("CmbDireccion"))->SetItemIndex(descending ? 1 : 0);
    dialog.findControl<TBitBtn>(QStringLiteral("BtnAgregarOrden"))->click();
}

void press(TFrmQbeSeleccion &dialog, const QString &button)
{
    auto *pressed = dialog.findControl<TBitBtn>(button);
    ASSERT_NE(pressed, nullptr) << button.toStdString();
    pressed->click();
}

void whenModalWindow(const std::function<bool(QWidget *)> &isWanted, const std::function<void(QWidget *)> &action)
{
    // Polled: the call may run the event loop before its window is up.
    auto *poll = new QTimer;
    // The count sits behind a shared pointer because the lambda captures by copy, and its copies
    // cannot be changed inside it.
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        QWidget *window = QApplication::activeModalWidget();
        if (window && isWanted(window)) {
            // Stopped before the action runs, as the action may enter an event loop in which the
            // timer would fire again. deleteLater keeps the timer, and the lambda tied to it,
            // alive until this call is over.
            poll->deleteLater();
            poll->stop();
            action(window);
        } else if (window || ++*tries > 100) {
            // A window of another kind fails at once. With no window, 100 ticks of 10 ms are let
            // pass, about a second, and the next one fails. The unexpected window is closed so
            // that the call waiting on it can return.
            poll->deleteLater();
            poll->stop();
            ADD_FAILURE() << "the expected modal window did not open"
                          << (window ? ", " + window->objectName().toStdString() + " did" : std::string());
            if (window)
                window->close();
        }
    });
    poll->start(10);
}
