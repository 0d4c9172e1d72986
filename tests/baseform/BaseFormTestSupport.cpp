/*
 * Prepares what the form tests start from: the QApplication, registered with GoogleTest before
 * main runs, the folders for settings and versions, and the global session values. A test usually
 * sets the session first, then creates a form and uses whenShown to act on the windows it opens.
 * The session values are globals, so they pass from one test to the next unless they are reset.
 */
#include "BaseFormTestSupport.h"

#include "suite/mendrel/SDCOMConnection.h"
#include "suite/mendrel/TZNDBQbe.h"
#include "platform/data/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <QRegularExpression>

namespace {

::testing::Environment *const g_qtEnvironment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace

SuiteFolders::SuiteFolders()
{
    qputenv("ZORVAN_SETTINGS_DIR", m_folder.filePath(QStringLiteral("settings")).toLocal8Bit());
    qputenv("ZORVAN_VERSION_DIR", m_folder.filePath(QStringLiteral("version")).toLocal8Bit());
}

SuiteFolders::~SuiteFolders()
{
    // The variables are removed, not put back to earlier values, so two of these objects should
    // not be alive at once.
    qunsetenv("ZORVAN_SETTINGS_DIR");
    qunsetenv("ZORVAN_VERSION_DIR");
}

void resetSession()
{
    // A session text added elsewhere has to join this list, or its value stays on for the next
    // test.
    for (QString *text : {&gStProtocolo, &gStDatoLogin1, &gStServidor, &gStUsuarioMenu, &gStDatoMenu, &gStPermisos,
                          &gStFiltro, &gStVersionMenu, &gStFechaMenu, &gStServerGUID, &gStServerName,
                          &gStServerGUIDNet, &gStServerNameNet, &gStPublicKeyToken, &gStUsuarioWindows, &gStUsuario,
                          &gStDatoLogin3, &gStCodEmpresa, &gStEmpresaInicial, &gStTipoUsuario, &gStPrograma,
                          &gStDireccionIP, &gStMotor, &gStBaseDatos, &gStServidorBD})
        text->clear();
    gLstFiltro.Clear();
    gSmPosTipo = 0;
    gBoTodosCampos = false;
    gBoColoresCambiados = false;
    gHnAdmonTareas = 0;
    Application().SetTag(0);
}

void setHostSession(const QString &computer, const QString &user, const QString &token, const QString &permisos,
                    const QString &protocolo)
{
    // Goes first, so that the values without an argument here start out cleared.
    resetSession();
    gStProtocolo = protocolo;
    gStDatoLogin1 = token;
    gStServidor = computer;
    gStUsuarioMenu = user;
    gStPermisos = permisos;
    gStVersionMenu = QStringLiteral("3.2");
    gStFechaMenu = QStringLiteral("01/02/2013 10:00");
}

void whenShown(const QString &formName, std::function<void(TForm *)> act)
{
    // Looks every 5 ms, as often as needed, for a visible form of that name.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, formName, act] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *form = qobject_cast<TForm *>(window);
            if (form && form->objectName() == formName && form->isVisible()) {
                timer->deleteLater();
                // Stopped before act runs, because act may process events and a further tick would
                // call it again.
                timer->stop();
                act(form);
                return;
            }
        }
    });
    timer->start();
}

// The query is made here so that it exists when FormCreate binds it; the base constructor has run
// by then and DCOMCnction can be used.
TFrmArranque::TFrmArranque(QObject *owner)
    : TfrmFormaReporte(owner)
{
    setObjectName(QStringLiteral("FrmTovrike"));
    QryNmContr = new SClientDataSet(this, QStringLiteral("QryNmContr"));
    QryNmContr->SetRemoteServer(DCOMCnction);
    QryNmContr->SetProviderName(QStringLiteral("DtsPNmContr"));
    QryNmContr->SQL().SetText(QStringLiteral("SELECT A.ACT_USUA, A.COD_EMPR, A.COD_EMPL, A.NRO_CONT, B.SEX_EMPL\n"
                                             "FROM NM_CONTR A, BI_EMPLE B\n"
                                             "WHERE A.COD_EMPR = B.COD_EMPR\n"
                                             "  AND A.COD_EMPL = B.COD_EMPL"));
}

void TFrmArranque::FormCreate(TObject *sender)
{
    DtsFrm->SetDataSet(QryNmContr);
    DBQbe1->SetDataset(QryNmContr);
    gStPrograma = QStringLiteral("ROzuzuve");
    // Comes last because the base start-up works with the data set and program code set above.
    TfrmFormaReporte::FormCreate(sender);
}
