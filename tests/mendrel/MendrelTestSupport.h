#pragma once

#include "tests/appserver/ContractsSql.h"
#include "tests/appserver/LoginHelpers.h"
#include "tests/appserver/TestDatabase.h"
#include "tests/vcl/VclTestSupport.h"

#include "suite/mendrel/SClientDataSet.h"
#include "suite/mendrel/SDCOMConnection.h"

#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// A demo database with a session of ADMIN in company 1, on the engine of the test's parameter.
class DemoSessionTest : public testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT(GetParam());
        m_database = std::make_unique<TestDatabase>(GetParam(), 150);
        m_connection.ComputerName = m_database->computerName();
        ASSERT_EQ(programLogin(m_connection, QStringLiteral("ADMIN"), m_database->tokenOf("ADMIN"), 1).code, 0);
        m_form = TForm::Create<TForm>();
        m_form->setObjectName(QStringLiteral("FrmPrueba"));
    }

    void TearDown() override
    {
        if (m_form)
            m_form->Free();
    }

    std::unique_ptr<SClientDataSet> contractsQuery()
    {
        auto query = std::make_unique<SClientDataSet>(nullptr, QStringLiteral("QryNmContr"));
        query->SetRemoteServer(&m_connection);
        query->SetProviderName(QStringLiteral("DtsPNmContr"));
        for (const QString &line : contractsLines)
            query->SQL().Add(line);
        return query;
    }

    std::unique_ptr<TestDatabase> m_database;
    SDCOMConnection m_connection;
    TForm *m_form = nullptr; // the test form the components stand on
};

// Runs action on the modal window that the next call opens, once that window is up.
template <class Window>
void onModal(std::function<void(Window &)> action)
{
    QTimer::singleShot(0, [action = std::move(action)] {
        auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
        if (!window) {
            ADD_FAILURE() << "no modal window of the expected kind";
            if (QApplication::activeModalWidget())
                QApplication::activeModalWidget()->close();
            return;
        }
        action(*window);
    });
}
