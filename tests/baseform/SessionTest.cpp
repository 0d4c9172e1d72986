/*
 * Checks how the base form turns values received from its host and server into session state:
 * company, user type, program right, connection identity, access, engine caption, date format,
 * company list and size limits. Most tests are tables: a case sets the gSt globals or passes
 * arguments, calls one or two methods of TFrmSinArranque and compares globals, captions or
 * recorded dialogs. ConfigurarSesion has to run before ValidarPermisoPrograma, because the
 * position it stores is used on the second string. The globals, the dialog log and often the form
 * itself persist between cases, so tests reset them or count relative to an earlier value.
 */
#include "BaseFormTestSupport.h"

#include "suite/mendrel/SDCOMConnection.h"
#include "suite/mendrel/TZNDBQbe.h"
#include "suite/mendrel/TZNotas.h"
#include "suite/mendrel/controls/TZnCmbCodigo.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QSignalSpy>

namespace {

class Session : public testing::Test
{
protected:
    void SetUp() override
    {
        resetSession();
        m_form = TForm::Create<TFrmSinArranque>(&Application());
    }
    void TearDown() override
    {
        m_form->Free();
        // The format settings are global and AplicarFormatoFecha rewrites them, so they are put
        // back for whatever test runs next.
        FormatSettings::global() = FormatSettings::invariant();
    }

    ScriptedDialogs m_dialogs;
    TFrmSinArranque *m_form = nullptr;
};

TEST_F(Session, PermissionStringsGiveCompanyTypeAndProgramRight)
{
    struct Case
    {
        const char *host;     // the host's permission string
        const char *server;   // the server's copy
        const char *company;
        const char *type;
        int16_t position;
        bool granted;
        bool allFields;
    };
    // The company is the text before the type letter, and the position counts from 1: in 12CSNNNS
    // the C stands at 3, so the company is 12. The first two rows differ only in the eighth
    // character of the server's copy, where S grants and N refuses. In CSNNNS the letter comes
    // first, leaving an empty company. All fields are opened only in the row where type A is also
    // granted; the refused A row expects false.
    const Case cases[] = {
        {"12CSNNNS", "12CSNNNS", "12", "C", 3, true, false},
        {"12CSNNNS", "12CSNNNN", "12", "C", 3, false, false},
        {"7DSSSS", "7DSSSS", "7", "D", 2, true, false},
        {"7ASSSS", "7ASSSS", "7", "A", 2, true, true},
        {"12DSNCNS", "12DSNCNS", "12DSN", "C", 6, false, false}, // "C" is searched first
        {"CSNNNS", "CSNNNS", "", "C", 1, true, false},
        {"12CSNNNS", "12", "12", "C", 3, false, false},          // the server's copy ends too soon
        {"12ASNNNS", "12CSNNNN", "12", "A", 3, false, false},    // the server's copy decides
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.host + std::string(" / ") + c.server);
        resetSession();
        gStUsuarioMenu = QStringLiteral("ADMIN");
        gStPermisos = QString::fromLatin1(c.host);
        // A new spy for every case starts its count at zero, so a termination requested by an
        // earlier refusal is not counted again. The dialog log has no such restart and needs
        // shownBefore.
        QSignalSpy terminate(&Application(), &TApplication::terminateRequested);
        const int shownBefore = m_dialogs.requests().size();

        m_form->ConfigurarSesion();
        EXPECT_EQ(gStCodEmpresa, c.company);
        EXPECT_EQ(gStEmpresaInicial, c.company);
        EXPECT_EQ(gStTipoUsuario, c.type);
        EXPECT_EQ(gSmPosTipo, c.position);

        // The global is overwritten with the server's copy only after ConfigurarSesion has stored
        // type and position from the host's. A copy shorter than the position requires, such as
        // 12, must count as a refusal.
        gStPermisos = QString::fromLatin1(c.server);
        m_form->ValidarPermisoPrograma();
        EXPECT_EQ(gBoTodosCampos, c.allFields);
        EXPECT_EQ(terminate.count(), c.granted ? 0 : 1);
        EXPECT_EQ(m_dialogs.requests().size() - shownBefore, c.granted ? 0 : 1);
        if (!c.granted) {
            EXPECT_EQ(m_dialogs.requests().last().text, "El usuario No Tiene Permisos Para Acceder Al programa");
        }
    }
}

TEST_F(Session, AStringWithoutAUserTypeIsRefused)
{
    gStPermisos = QStringLiteral("12XSNNNS");
    // The exception is caught by hand so that its message can be compared; ADD_FAILURE covers the
    // case where nothing is thrown.
    try {
        m_form->ConfigurarSesion();
        ADD_FAILURE() << "raised nothing";
    } catch (const Exception &error) {
        EXPECT_EQ(error.message(), "Tipo de Usuario Invalido");
    }
}

TEST_F(Session, AnEmptyPermissionStringLeavesTheCompanyEmpty)
{
    gStUsuarioMenu = QStringLiteral("ADMIN");
    // The earlier company shows that an empty permission string clears the old value and, unlike a
    // string without a type letter, raises no error.
    gStCodEmpresa = QStringLiteral("9");
    m_form->ConfigurarSesion();
    EXPECT_TRUE(gStCodEmpresa.isEmpty());
    EXPECT_TRUE(gStTipoUsuario.isEmpty());
    EXPECT_EQ(gStUsuario, "ADMIN");
}

TEST_F(Session, TheProtocolWordChoosesTheServerIdentity)
{
    gStServidor = QStringLiteral("servidor:4100");
    gStServerGUID = QStringLiteral("{DCOM-GUID}");
    gStServerName = QStringLiteral("Zorvan.Dcom");
    gStServerGUIDNet = QStringLiteral("{NET-GUID}");
    gStServerNameNet = QStringLiteral("Zorvan.Net");
    gStPublicKeyToken = QStringLiteral("0123456789abcdef");
    struct Case
    {
        const char *protocol;
        bool dcom;
    };
    // Only the exact word DCOM selects that identity; lower case, NET and an empty word all take
    // the other one. DCOM comes first and the form is reused, so the later cases also prove that
    // the computer name is emptied and not left over.
    for (const Case c : {Case{"DCOM", true}, Case{"dcom", false}, Case{"NET", false}, Case{"", false}}) {
        SCOPED_TRACE(c.protocol);
        gStProtocolo = QString::fromLatin1(c.protocol);
        m_form->ConfigurarSesion();
        const SDCOMConnection &connection = *m_form->DCOMCnction;
        EXPECT_EQ(connection.ComputerName, c.dcom ? gStServidor : QString());
        EXPECT_EQ(connection.ServerGUID, c.dcom ? gStServerGUID : gStServerGUIDNet);
        EXPECT_EQ(connection.ServerName, c.dcom ? gStServerName : gStServerNameNet);
        EXPECT_EQ(connection.SetServerGUID, c.dcom ? QString() : gStServerGUIDNet);
        EXPECT_EQ(connection.SetServerName, c.dcom ? QString() : gStServerNameNet);
        EXPECT_EQ(connection.PublicKeyToken, c.dcom ? QString() : gStPublicKeyToken);
    }
}

TEST_F(Session, AccessNeedsAUserAndNoBlock)
{
    struct Case
    {
        const char *label;
        const char *user;
        bool blocked;
        bool expected;
        const char *shown; // nothing when empty
    };
    const Case cases[] = {
        {"no session user", "", false, false, "ZorvaN\rNo Existe Usuario de Conexión a ZorvaN!!"},
        {"blocked", "ADMIN", true, false, "ZorvaN\rCuenta suspendida"},
        {"free to go", "ADMIN", false, true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        gStUsuario = QString::fromUtf8(c.user);
        // The log grows across the cases, so the size before the call is needed to tell whether
        // this call showed anything.
        const int before = m_dialogs.requests().size();
        EXPECT_EQ(m_form->ValidarAcceso(QStringLiteral("Cuenta suspendida"), c.blocked, true), c.expected);
        const QString shown = QString::fromUtf8(c.shown);
        // This is fatal on purpose: last() below needs at least one recorded request.
        ASSERT_EQ(m_dialogs.requests().size() - before, shown.isEmpty() ? 0 : 1);
        if (!shown.isEmpty()) {
            EXPECT_EQ(m_dialogs.requests().last().text, shown);
            EXPECT_EQ(m_dialogs.requests().last().icon, DialogRequest::Icon::Error);
        }
    }
}

TEST_F(Session, EngineCaptionAndColourSquare)
{
    gStProtocolo = QStringLiteral("DCOM");
    struct Case
    {
        const char *engine;
        bool trace;
        const char *caption;
        TColor colour;
    };
    // For ORA the caption leaves the base blank and shows nomina as the server, while the stored
    // globals keep both arguments unchanged. TColor holds red in its low byte, so 0x0000FF is red,
    // 0xFF0000 blue and 0x008000 green. Engine names match by exact case, so ora gets the neutral
    // button colour. Tracing overrides the engine colour, even for an engine without one.
    const Case cases[] = {
        {"ORA", false, "    Motor :ORA  Base :   Servidor : nomina     Protocolo: DCOM", 0x0000FF},
        {"MSSQL", false, "    Motor :MSSQL  Base : nomina  Servidor : srv01     Protocolo: DCOM", 0xFF0000},
        {"PG", false, "    Motor :PG  Base : nomina  Servidor : srv01     Protocolo: DCOM", 0x008000},
        {"ora", false, "    Motor :ora  Base : nomina  Servidor : srv01     Protocolo: DCOM", clBtnFace},
        {"MSSQL", true, "    Motor :MSSQL  Base : nomina  Servidor : srv01     Protocolo: DCOM", 0x06FFFF},
        {"SQLITE", true, "    Motor :SQLITE  Base : nomina  Servidor : srv01     Protocolo: DCOM", 0x06FFFF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.engine + std::string(c.trace ? " with trace" : ""));
        // Each case gets its own form, so a square coloured by one engine cannot pass for the
        // result of the next. It has no owner and is freed at the end of the loop body.
        auto *form = TForm::Create<TFrmSinArranque>(nullptr);
        form->gBoTraza = c.trace;
        form->MostrarInfoMotor(QString::fromLatin1(c.engine), QStringLiteral("nomina"), QStringLiteral("srv01"));
        EXPECT_EQ(form->InfoBde->Caption(), c.caption);
        EXPECT_EQ(color(form->pnlMotor), c.colour);
        EXPECT_EQ(gStBaseDatos, "nomina");
        EXPECT_EQ(gStServidorBD, "srv01");
        form->Free();
    }
}

TEST_F(Session, TheServersDateFormatRewritesTheMenuDateAndReachesEverySelectionButton)
{
    FormatSettings::global() = FormatSettings::invariant();
    FormatSettings::global().shortDateFormat = QStringLiteral("dd/MM/yyyy");
    // Another form of the module with a selection button of its own.
    auto *other = TForm::Create<TFrmSinArranque>(&Application());
    struct Case
    {
        const char *menuDate;
        const char *expected;
    };
    // The menu date is read in the old day-first format and written in the new one, so 01/02/2013
    // means 1 February and becomes 2013-02-01. A time is kept and gains seconds, and a bare date
    // stays without one. The 31st of February does not exist, so that text is left unchanged.
    const Case cases[] = {
        {"01/02/2013 10:00", "2013-02-01 10:00:00"},
        {"25/12/2012", "2012-12-25"},
        {"mañana", "mañana"},          // not a date: kept as the host sent it
        {"31/02/2013", "31/02/2013"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.menuDate);
        // The previous case left yyyy-mm-dd in the global settings, so the day-first format has to
        // be restored before the next date can be read.
        FormatSettings::global().shortDateFormat = QStringLiteral("dd/MM/yyyy");
        FormatSettings::global().dateSeparator = QLatin1Char('/');
        gStFechaMenu = QString::fromUtf8(c.menuDate);
        m_form->AplicarFormatoFecha(QStringLiteral("yyyy-mm-dd"));
        EXPECT_EQ(gStFechaMenu, QString::fromUtf8(c.expected));
        EXPECT_EQ(FormatSettings::global().shortDateFormat, "yyyy-mm-dd");
        EXPECT_EQ(m_form->DBQbe1->FormatoFecha(), "yyyy-mm-dd");
        EXPECT_EQ(other->DBQbe1->FormatoFecha(), "yyyy-mm-dd");
    }
    other->Free();
}

TEST_F(Session, CompanyListsAndTheirFaults)
{
    // The two lists are parallel: code 9 is second, hence index 1, and the application's tag
    // receives the code itself as a number.
    TStringList codes(QStringList{"4", "9"});
    TStringList names(QStringList{"Cuatro", "Nueve"});
    gStCodEmpresa = QStringLiteral("9");
    m_form->LlenarEmpresas(codes, names);
    m_form->SeleccionarEmpresa();
    EXPECT_EQ(m_form->cmbEmpresa->ItemIndex(), 1);
    EXPECT_EQ(Application().Tag(), 9);

    // One name for two codes must raise an error instead of filling the list unevenly.
    EXPECT_THROW(m_form->LlenarEmpresas(codes, TStringList(QStringList{"Cuatro"})), EListError);
    m_form->LlenarEmpresas(TStringList(), TStringList());
    EXPECT_THROW(m_form->SeleccionarEmpresa(), EListError);
    // The failed selection must not touch the tag, which still holds 9 from the successful one.
    EXPECT_EQ(Application().Tag(), 9);
}

TEST_F(Session, ResizeLimitsComeFromTheHostsArea)
{
    struct Case
    {
        int alto;
        int ancho; // 0: height only
        int maxHeight;
        int maxWidth;
    };
    // The limits are the host's area less 18 in height and 2 in width: 600 by 800 gives 582 by
    // 798. An area of 18 by 2 gives zeros, which in VCL constraints stand for no limit.
    const Case cases[] = {{600, 0, 582, 0}, {600, 800, 582, 798}, {18, 2, 0, 0}, {1000, 1280, 982, 1278}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.alto << " x " << c.ancho);
        auto *form = TForm::Create<TFrmSinArranque>(nullptr);
        // A small minimum size is set first so the last check can show that applying the maximum
        // leaves it alone.
        form->setMinimumSize(10, 10);
        if (c.ancho == 0)
            form->CambiarAltura(c.alto);
        else
            form->CambiarTamano(c.alto, c.ancho);
        EXPECT_EQ(form->MaxHeight(), c.maxHeight);
        EXPECT_EQ(form->MaxWidth(), c.maxWidth);
        EXPECT_EQ(form->minimumSize(), QSize(10, 10));
        form->Free();
    }
}

} // namespace
