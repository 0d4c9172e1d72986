#include "BaseFormTestSupport.h"

#include "suite/mendrel/TZNotas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

// The error library is looked for beside the module. These cases run in a copy of this test
// program made in a folder of its own, where the library is missing or broken; the copy is told
// which case it is through ZORVAN_ERROR_LIBRARY_CASE.

namespace {

const char *const kCaseVariable = "ZORVAN_ERROR_LIBRARY_CASE";

class ErrorLibraryInstalled : public testing::Test
{
protected:
    void SetUp() override
    {
        const char *caseName = testing::UnitTest::GetInstance()->current_test_info()->name();
        if (qEnvironmentVariable(kCaseVariable) != QLatin1String(caseName))
            GTEST_SKIP() << "runs in the copied program";
        resetSession();
        m_form = TForm::Create<TFrmSinArranque>(&Application());
        m_form->NotasZorvan->TituloForma = QStringLiteral("Reporte DANE");
        m_form->AsignarEventosAplicacion();
    }
    void TearDown() override
    {
        if (m_form)
            m_form->Free();
    }

    QString programFolder() const { return QCoreApplication::applicationDirPath(); }

    ScriptedDialogs m_dialogs;
    ErrorWindows m_errors;
    TFrmSinArranque *m_form = nullptr;
};

TEST_F(ErrorLibraryInstalled, Missing)
{
    Screen().SetCursor(crHourGlass);
    dispatch(m_form, [] { throw EConvertError(QStringLiteral("'x' is not a valid integer value")); });
    dispatch(m_form, [] { throw Exception(QStringLiteral("otra")); });
    EXPECT_EQ(m_dialogs.texts(), QStringList(2, QString::fromUtf8("No se ha sido posible cargar la librería de Errores: "
                                                                  "ZulError.dll.")));
    EXPECT_TRUE(m_errors.shown.isEmpty());
    EXPECT_EQ(m_form->gHZulError, 0u);
    EXPECT_EQ(Screen().Cursor(), crDefault);

    // Once the library is there, the next error loads it.
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("ZORVAN_ERROR_LIBRARY"),
                            QDir(programFolder()).filePath(QStringLiteral("libZulError.so"))));
    dispatch(m_form, [] { throw Exception(QStringLiteral("tercera")); });
    ASSERT_EQ(m_errors.shown.size(), 1);
    EXPECT_EQ(m_errors.shown[0].message, "tercera");
    EXPECT_NE(m_form->gHZulError, 0u);
}

TEST_F(ErrorLibraryInstalled, WithoutItsExport)
{
    Screen().SetCursor(crHourGlass);
    dispatch(m_form, [] { throw Exception(QStringLiteral("perdida")); });
    EXPECT_TRUE(m_dialogs.requests().isEmpty());
    EXPECT_TRUE(m_errors.shown.isEmpty());
    EXPECT_NE(m_form->gHZulError, 0u);
    EXPECT_EQ(Screen().Cursor(), crDefault);
}

// Copies this program into a folder of its own with links to the libraries beside it, except the
// error library, puts the given library there as the error library, and runs the named case there.
// (The program itself is copied: a link would take its libraries from where it points.)
void runInCopy(const char *caseName, const QString &errorLibrary)
{
    QTemporaryDir folder;
    const QDir from(QCoreApplication::applicationDirPath());
    for (const QString &name : from.entryList({QStringLiteral("*.so"), QStringLiteral("*.so.*")}, QDir::Files)) {
        if (name != QLatin1String("libZulError.so")) {
            ASSERT_TRUE(QFile::link(from.filePath(name), folder.filePath(name))) << name.toStdString();
        }
    }
    const QString program = folder.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
    if (!errorLibrary.isEmpty()) {
        ASSERT_TRUE(QFile::copy(errorLibrary, folder.filePath(QStringLiteral("libZulError.so"))));
    }

    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kCaseVariable), QString::fromLatin1(caseName));
    environment.insert(QStringLiteral("ZORVAN_ERROR_LIBRARY"), from.filePath(QStringLiteral("libZulError.so")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("ZORVAN_LIBRARY_PATH"));
    copy.setProcessEnvironment(environment);
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(program, {QStringLiteral("--gtest_filter=ErrorLibraryInstalled.%1").arg(QString::fromLatin1(caseName))});
    ASSERT_TRUE(copy.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(copy.readAll());
    EXPECT_EQ(copy.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST(ErrorLibrary, AMissingLibraryReplacesEveryErrorWithItsOwnMessage)
{
    if (qEnvironmentVariableIsSet(kCaseVariable))
        GTEST_SKIP();
    runInCopy("Missing", QString());
}

TEST(ErrorLibrary, ALibraryWithoutTheDisplayExportDropsErrorsSilently)
{
    if (qEnvironmentVariableIsSet(kCaseVariable))
        GTEST_SKIP();
    runInCopy("WithoutItsExport", QStringLiteral(ZORVAN_ERROR_LIBRARY_WITHOUT_EXPORT));
}

} // namespace
