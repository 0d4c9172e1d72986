#pragma once

#include "tests/support/ErrorWindows.h"

#include "platform/data/ProviderServer.h"
#include "suite/appserver/DatabaseLocation.h"
#include "suite/mendrel/QbeSelection.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <QVector>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class SqlConnection;
class TDtmTovrike;
class TFrmQbeSeleccion;
class TFrmTovrike;
class TestDatabase;

// Every request the data module's datasets send, passed on to the real server; the next request
// of a provider can be made to fail instead.
class RecordingServer : public IProviderServer
{
public:
    struct Request
    {
        QString provider;
        QString commandText;
        TParams params;
    };

    explicit RecordingServer(IProviderServer &server) : m_server(server) {}

    DataPacket getRecords(const QString &providerName, const QString &commandText, const TParams &params) override;

    const QVector<Request> &requests() const { return m_requests; }
    QVector<Request> requestsOf(const QString &provider) const;
    void clear() { m_requests.clear(); }
    // The next request of the provider, or the one after skipping that many of its requests,
    // raises EDatabaseError with the message.
    void failNext(const QString &provider, const QString &message, int skipping = 0);

private:
    IProviderServer &m_server;
    QVector<Request> m_requests;
    QString m_failingProvider;
    QString m_failure;
    int m_skipping = 0;
};

// The module loaded through its entry points by the demo user ADMIN on a demo database of the
// embedded server, company 1 chosen by the start-up; the dialogs answered by a script, the error
// windows recorded, and every request of the data module's datasets recorded. The module is
// unloaded after the test.
class DaneModuleTest : public testing::Test
{
protected:
    DaneModuleTest();
    ~DaneModuleTest() override;
    void SetUp() override;
    void TearDown() override;

    // The engine of the demo database.
    virtual Engine engine() const { return Engine::SQLite; }

    TFrmTovrike &form() const;
    TDtmTovrike &dtm() const;
    TestDatabase &database() const;
    // A read-write connection to the test's database, for the test's own rows.
    SqlConnection &sql() const;
    RecordingServer &server() const;

    // Picks the company in the company combo as the user does.
    void chooseCompany(int code);
    // Clicks "&Selección"; choose runs on its dialog (a condition or two, then a button).
    void select(const std::function<void(TFrmQbeSeleccion &)> &choose);
    // A selection of one condition, accepted with "Aceptar".
    void selectWhere(const QString &field, QbeOperator op, const QString &value);

    // The messages of the error windows shown since the last call.
    QStringList takeErrors();

    ScriptedDialogs dialogs;

private:
    struct Module;
    std::unique_ptr<Module> m_module;
};

// Runs action on the modal window of the kind once the next call has opened it; a window of
// another kind, or none within a second, fails the test.
void whenModalWindow(const std::function<bool(QWidget *)> &isWanted, const std::function<void(QWidget *)> &action);
template <class Window>
void whenModal(std::function<void(Window &)> action)
{
    whenModalWindow([](QWidget *window) { return qobject_cast<Window *>(window) != nullptr; },
                    [action = std::move(action)](QWidget *window) { action(*qobject_cast<Window *>(window)); });
}

// The dialog's condition on a field: its operator and value.
void chooseCondition(TFrmQbeSeleccion &dialog, const QString &field, QbeOperator op, const QString &value);
// Adds an ordering by the field of that label to the dialog's orderings.
void chooseOrdering(TFrmQbeSeleccion &dialog, const QString &label, bool descending);
// Presses one of the dialog's buttons ("BtnAceptar", "BtnCancelar", ...).
void press(TFrmQbeSeleccion &dialog, const QString &button);
