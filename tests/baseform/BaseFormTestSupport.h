#pragma once

#include "framework/SessionValues.h"
#include "framework/UPARAREP.h"

#include "suite/mendrel/SClientDataSet.h"
#include "tests/support/ErrorWindows.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// The QApplication every form test needs, made once per test program.
class QtApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "tests_baseform";
        static char *argv[] = {name, nullptr};
        m_application = new QApplication(argc, argv);
    }
    void TearDown() override { delete m_application; }

private:
    QApplication *m_application = nullptr;
};

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// The settings store and the suite's version folder of one test, in a folder of their own.
class SuiteFolders
{
public:
    SuiteFolders();
    ~SuiteFolders();
    QString versionFile(const QString &name) const { return m_folder.filePath(QStringLiteral("version/") + name); }

private:
    QTemporaryDir m_folder;
};

// Session values as they stand before the first load.
void resetSession();
// The host's arguments of a load: server computer, user, session token, permission string.
void setHostSession(const QString &computer, const QString &user, const QString &token, const QString &permisos,
                    const QString &protocolo = QStringLiteral("DCOM"));

// Runs act on the modal window of that name once it is up (the base form processes events
// before a modal window shows, so a single-shot timer would come too early).
void whenShown(const QString &formName, std::function<void(TForm *)> act);

// The base form with its start-up left out, for the services that do not need a server.
class TFrmSinArranque : public TfrmFormaReporte
{
    Q_OBJECT

public:
    using TfrmFormaReporte::TfrmFormaReporte;
    void FormCreate(TObject *) override {}
    using TfrmFormaReporte::takeCompanies;
};

// Stands in for a module's own form: before the base start-up it binds the grid and the
// selection button to a contracts query and sets the program code.
class TFrmArranque : public TfrmFormaReporte
{
    Q_OBJECT

public:
    explicit TFrmArranque(QObject *owner = nullptr);
    void FormCreate(TObject *sender) override;
    using TfrmFormaReporte::takeCompanies;

    SClientDataSet *QryNmContr;
};
