/*
 * Starts the form `TFrmArranque` against a freshly filled database on SQLite and on PostgreSQL,
 * and checks what the user, the server tables and the global values look like afterwards. Creating
 * the form runs the whole start: log-in, permissions, company list, then menus and status bar. A
 * test therefore prepares its database rows, registry values and host session first, creates the
 * form next and only then looks at the results. Error windows and dialogs are recorded instead of
 * answered, so a test can tell at which step a start ended. The session, the application's tag and
 * the date formats are process-wide state shared by the tests.
 */
#include "BaseFormTestSupport.h"
#include "tests/appserver/TestDatabase.h"

#include "suite/mendrel/TZNDBQbe.h"
#include "suite/mendrel/TZNotas.h"
#include "suite/mendrel/SDCOMConnection.h"
#include "suite/mendrel/controls/TZnCmbCodigo.h"
#include "platform/data/ClientDataSet.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/win/Registry.h"
#include "platform/win/SystemInfo.h"

#include <QSignalSpy>
#include <QSqlQuery>

namespace {

// Company names as the demo data gives them.
const QStringList demoCompanies = {QStringLiteral("Industrias Andinas S.A.S."),
                                   QStringLiteral("Comercializadora del Caribe Ltda."),
                                   QString::fromUtf8("Servicios Integrales del Pacífico S.A.")};

// Fixture for one engine per run. It owns the database through a smart pointer, but the form
// through a bare pointer: a test that frees the form itself has to assign a new one or null before
// TearDown runs.
class StartUp : public testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        // Comes first, so that no database is created for an engine that is not available.
        SKIP_WITHOUT(GetParam());
        m_database = std::make_unique<TestDatabase>(GetParam(), 40);
        // The format settings are global. The month is given here as MM, while the log-in delivers
        // dd/mm/yyyy, so a test can see that the start really replaced the value.
        FormatSettings::global() = FormatSettings::invariant();
        FormatSettings::global().shortDateFormat = QStringLiteral("dd/MM/yyyy");
    }
    void TearDown() override
    {
        // The pointer is null when no form was created, as in a skipped run, or when a test has
        // already freed it and cleared the pointer.
        if (m_form)
            m_form->Free();
        // The global settings outlive the fixture, and a start changes them, so they are put back
        // for whatever test runs next.
        FormatSettings::global() = FormatSettings::invariant();
    }

    // Loads the form as the host does, for a demo user with its fresh session.
    TFrmArranque *start(const QString &user, const QString &permisos)
    {
        // The session has to be in place before the form is created, because the start reads it
        // during creation and nothing reads it again for the test later.
        setHostSession(m_database->computerName(), user, m_database->tokenOf(user), permisos);
        m_form = TForm::Create<TFrmArranque>(&Application());
        return m_form;
    }

    // Reads the texts in display order, so a comparison checks both the companies offered and
    // their sequence.
    QStringList comboItems() const
    {
        QStringList items;
        for (int i = 0; i < m_form->cmbEmpresa->count(); ++i)
            items << m_form->cmbEmpresa->itemText(i);
        return items;
    }

    // Picks a company as the user does.
    void pick(int index)
    {
        // Setting the index in code does not emit `activated`, which Qt reserves for a choice by
        // the user. The signal is therefore emitted by hand, after the index, so that its handler
        // finds the new company selected.
        m_form->cmbEmpresa->setCurrentIndex(index);
        emit m_form->cmbEmpresa->activated(index);
    }

    // The panels that take their colour from the company. `pnlMotor` is left out because its
    // colour follows the engine and the trace setting.
    QList<TColor> companyPanelColours() const
    {
        return {color(m_form->PnlHint), color(m_form->pnlUsuario), color(m_form->pnlPrograma),
                color(m_form->pnlEmpresa)};
    }

    // Members are destroyed in reverse order and after TearDown, so the form goes first, then the
    // database, and the recorders of errors and dialogs are still there while both are closing.
    SuiteFolders m_folders;
    ScriptedDialogs m_dialogs;
    ErrorWindows m_errors;
    std::unique_ptr<TestDatabase> m_database;
    TFrmArranque *m_form = nullptr;
};

// The permission string starts with the company code, followed by the letter of the user type:
// "1ASSSSS" gives company 1 and type A. This is the complete, successful start against which the
// tests of partial starts can be read.
TEST_P(StartUp, AnAdministratorGetsCompaniesDateFormatMenusAndStatusBar)
{
    // The spy is created before the form, since a request to terminate would be emitted during
    // creation and a later spy would miss it.
    QSignalSpy terminate(&Application(), &TApplication::terminateRequested);
    start(QStringLiteral("ADMIN"), QStringLiteral("1ASSSSS"));

    EXPECT_TRUE(m_errors.shown.isEmpty());
    EXPECT_TRUE(m_dialogs.requests().isEmpty());
    EXPECT_EQ(terminate.count(), 0);
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_EQ(comboItems(), demoCompanies);
    // The codes run parallel to the names: the code at a position belongs to the company shown at
    // the same position of the list.
    EXPECT_EQ(m_form->cmbEmpresa->Codigos().lines(), QStringList({"1", "2", "3"}));
    EXPECT_EQ(m_form->cmbEmpresa->ItemIndex(), 0);
    // The application's tag carries the code of the active company, not its position in the list;
    // here the code is 1 while the index is 0.
    EXPECT_EQ(Application().Tag(), 1);
    EXPECT_EQ(gStCodEmpresa, "1");
    EXPECT_EQ(gStTipoUsuario, "A");
    EXPECT_TRUE(gBoTodosCampos);
    EXPECT_EQ(gStPermisos, "1ASSSSS");

    // Lower-case mm shows that the format came with the log-in and not from SetUp, which had set
    // dd/MM/yyyy.
    EXPECT_EQ(FormatSettings::global().shortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(m_form->DBQbe1->FormatoFecha(), "dd/mm/yyyy");
    EXPECT_EQ(gStFechaMenu, "01/02/2013 10:00:00");
    EXPECT_EQ(m_form->DBQbe1->Empresa(), "1");
    // The contracts query is opened with a selection that finds nothing, so it is active yet has
    // no records.
    EXPECT_TRUE(m_form->QryNmContr->Active());
    EXPECT_EQ(m_form->QryNmContr->RecordCount(), 0);
    // Both sides are trimmed because stored text may be padded. The check after it, that the text
    // is not empty, keeps two blanks from passing as a match.
    EXPECT_EQ(m_form->dbtEmpresa->text().trimmed(),
              m_form->CdsGnEmpreINI_EMPR->AsString().trimmed());
    EXPECT_FALSE(m_form->dbtEmpresa->text().trimmed().isEmpty());

    EXPECT_EQ(Application().Title(), m_form->NotasZorvan->TituloForma);
    EXPECT_EQ(m_form->pnlPrograma->Caption(), "ROzuzuve");
    EXPECT_EQ(m_form->pnlUsuario->Caption(), userName() + ":ADMIN");
    EXPECT_EQ(m_form->NotasZorvan->Usuario, "ADMIN");
    EXPECT_EQ(m_form->NotasZorvan->Forma, "FrmTovrike");
    // Company 1 is also the company in the session's permission string, and the panels then keep
    // the plain face colour.
    EXPECT_EQ(companyPanelColours(), QList<TColor>({clBtnFace, clBtnFace, clBtnFace, clBtnFace}));
    const QString engine = GetParam() == Engine::SQLite ? QStringLiteral("SQLITE") : QStringLiteral("PG");
    EXPECT_EQ(m_form->InfoBde->Caption(), QStringLiteral("    Motor :%1  Base : %2  Servidor : %3     Protocolo: DCOM")
                                              .arg(engine, m_database->location().databaseLabel(),
                                                   m_database->location().serverLabel()));
    // The colour depends on the engine here because tracing is off; with tracing on, the panel
    // takes another colour whatever the engine.
    EXPECT_EQ(color(m_form->pnlMotor), GetParam() == Engine::SQLite ? clBtnFace : TColor(0x008000));
    EXPECT_EQ(m_form->gSmCantHilos, 8);
    EXPECT_FALSE(m_form->gBoTraza);
    EXPECT_EQ(m_form->gStSvrVersion, "1.0.0");

    // Two entries are added by the last steps of the start; a start without companies leaves
    // three. The size is asserted because the next lines read positions 3 and 4.
    ASSERT_EQ(m_form->Exportar1->Count(), 5);
    EXPECT_EQ(m_form->Exportar1->Items(3)->Caption(), "Administrador de Tareas");
    EXPECT_EQ(m_form->Exportar1->Items(3)->ShortCut(), QKeySequence(Qt::ALT | Qt::Key_Q));
    EXPECT_EQ(m_form->Exportar1->Items(4)->Caption(), "QBE");
    EXPECT_EQ(m_form->Exportar1->Items(4)->ShortCut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The demo data holds a note for this form.
    EXPECT_EQ(m_form->NotasZorvan->Glyph().toImage(), LoadBitmapResource(QStringLiteral("NOTASB")).toImage());
}

TEST_P(StartUp, CompanyChangesTellTheServerAndColourThePanels)
{
    start(QStringLiteral("ADMIN"), QStringLiteral("1ASSSSS"));
    // Remembered before any change, to show later that switching companies leaves the engine's
    // panel alone.
    const TColor engineColour = color(m_form->pnlMotor);
    const QString firstInitials = m_form->dbtEmpresa->text();

    // Index 1 is the second company, whose code is 2: the global code, the application's tag, the
    // query component and the company record all have to move together.
    pick(1);
    EXPECT_EQ(gStCodEmpresa, "2");
    EXPECT_EQ(Application().Tag(), 2);
    EXPECT_EQ(m_form->DBQbe1->Empresa(), "2");
    EXPECT_EQ(m_form->CdsGnEmpreCOD_EMPR->AsInteger(), 2);
    EXPECT_NE(m_form->dbtEmpresa->text(), firstInitials);
    // The panels turn to `clInfoBk` because the active company 2 is no longer company 1 of the
    // session.
    EXPECT_EQ(companyPanelColours(), QList<TColor>({clInfoBk, clInfoBk, clInfoBk, clInfoBk}));
    EXPECT_EQ(color(m_form->pnlMotor), engineColour);
    EXPECT_EQ(m_form->QryNmContr->RecordCount(), 0);

    // Going back has to restore the first state fully, which shows that the colours and the
    // initials are derived from the current company and not just switched once.
    pick(0);
    EXPECT_EQ(Application().Tag(), 1);
    EXPECT_EQ(m_form->dbtEmpresa->text(), firstInitials);
    EXPECT_EQ(companyPanelColours(), QList<TColor>({clBtnFace, clBtnFace, clBtnFace, clBtnFace}));
    EXPECT_EQ(color(m_form->pnlMotor), engineColour);
    EXPECT_TRUE(m_errors.shown.isEmpty());
}

// The session names company 3, but this user may use only the first two. The start then falls back
// to index 0, company 1, instead of failing.
TEST_P(StartUp, ACompanyOutsideTheUsersListStartsOnTheFirstOne)
{
    start(QStringLiteral("DIRECTOR"), QStringLiteral("3DSSSSS"));
    EXPECT_EQ(comboItems(), demoCompanies.mid(0, 2));
    EXPECT_EQ(m_form->cmbEmpresa->ItemIndex(), 0);
    EXPECT_EQ(Application().Tag(), 1);
    // The session's own company is kept as 3 although company 1 is active, and that difference is
    // why the panels are coloured from the beginning.
    EXPECT_EQ(gStEmpresaInicial, "3");
    EXPECT_FALSE(gBoTodosCampos);
    EXPECT_EQ(companyPanelColours(), QList<TColor>({clInfoBk, clInfoBk, clInfoBk, clInfoBk}));
}

// Each case breaks the start at an early step. One error window has to appear, and nothing
// belonging to later steps may have happened: no companies, no new tag, no status text.
TEST_P(StartUp, FailuresStopTheRoadAtTheirStepAndLeaveTheFormOpen)
{
    struct Case
    {
        const char *label;
        QString user;
        QString token; // empty: the user's own
        QString permisos;
        QString kind;
        QString message; // start of it
    };
    // The third case shows how the string is split: in "12DSNCNS" the text ahead of the C is taken
    // as the company code, although a D stands earlier, so the conversion fails on "12DSN". With
    // an empty string the conversion fails on the empty text.
    const Case cases[] = {
        {"refused log-in", "ADMIN", "not-a-token", "1ASSSSS", "X", QString::fromUtf8("Error al iniciar sesión: ")},
        {"empty permission string", "ADMIN", {}, "", "C", "'' is not a valid integer value"},
        {"company code that is not a number", "ADMIN", {}, "12DSNCNS", "C", "'12DSN' is not a valid integer value"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The recorder is shared by the cases, so the window of the previous one has to go before
        // the count of exactly one is checked.
        m_errors.shown.clear();
        // Set directly instead of through `start`, which gives the user's own token and could not
        // produce the refused log-in.
        setHostSession(m_database->computerName(), c.user, c.token.isEmpty() ? m_database->tokenOf(c.user) : c.token,
                       c.permisos);
        // No company has this code, so finding it unchanged afterwards proves that the start never
        // got as far as choosing a company.
        Application().SetTag(-7);
        m_form = TForm::Create<TFrmArranque>(&Application());
        ASSERT_EQ(m_errors.shown.size(), 1);
        EXPECT_EQ(m_errors.shown[0].kind, c.kind);
        // Only the beginning is compared, because the refused log-in appends the server's own text
        // after the colon.
        EXPECT_TRUE(m_errors.shown[0].message.startsWith(c.message)) << m_errors.shown[0].message.toStdString();
        EXPECT_EQ(m_errors.shown[0].title, m_form->NotasZorvan->TituloForma);
        EXPECT_TRUE(m_form->isVisible());
        EXPECT_EQ(m_form->cmbEmpresa->count(), 0);
        EXPECT_EQ(Application().Tag(), -7);
        EXPECT_TRUE(m_form->InfoBde->Caption().isEmpty());
        // Each case needs its own form. The pointer is cleared as well, so that TearDown does not
        // free the last form a second time.
        m_form->Free();
        m_form = nullptr;
    }
}

// The string "12XSNNNS" holds none of the letters A, C and D. This failure does not go through the
// error window but surfaces as a plain dialog, and the connection is left closed.
TEST_P(StartUp, AnUnknownUserTypeIsShownByTheApplicationsOwnHandling)
{
    start(QStringLiteral("ADMIN"), QStringLiteral("12XSNNNS"));
    EXPECT_TRUE(m_errors.shown.isEmpty());
    EXPECT_EQ(m_dialogs.texts(), QStringList({"Tipo de Usuario Invalido"}));
    EXPECT_FALSE(m_form->DCOMCnction->Connected());
}

// A session issued long ago is accepted only if a launching program has left a value in the
// registry, and that value serves for one start.
TEST_P(StartUp, AnUnconfirmedSessionNeedsTheLaunchHandOff)
{
    // Moves the issue time far into the past, so that the session's age alone is no longer enough
    // for the log-in.
    m_database->admin().run(QStringLiteral("UPDATE srv_session SET issued_at = ? WHERE user_code = ?"),
                            {QStringLiteral("2000-01-01 00:00:00"), QStringLiteral("ADMIN")});
    {
        // The block ends the registry object's life before the form is created, so the start does
        // not meet a key still held open by the test.
        TRegistry registry;
        registry.OpenKey(QStringLiteral("VoZadAzozEdo"), true);
        registry.WriteString(QStringLiteral("CusVerZ"), QStringLiteral("lanzado por el menú"));
    }
    start(QStringLiteral("ADMIN"), QStringLiteral("1ASSSSS"));
    EXPECT_TRUE(m_errors.shown.isEmpty());
    EXPECT_EQ(m_form->cmbEmpresa->count(), 3);
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("VoZadAzozEdo"), false));
        // The value is used up by being emptied, not deleted: it still exists but reads as an
        // empty string.
        EXPECT_TRUE(registry.ValueExists(QStringLiteral("CusVerZ")));
        EXPECT_EQ(registry.ReadString(QStringLiteral("CusVerZ")), QString());
    }
    // The pointer need not be cleared here because the next `start` assigns a new form to it.
    m_form->Free();

    // The hand-off was consumed: the second start is refused.
    start(QStringLiteral("ADMIN"), QStringLiteral("1ASSSSS"));
    ASSERT_EQ(m_errors.shown.size(), 1);
    EXPECT_EQ(m_errors.shown[0].message, QString::fromUtf8("No ha ejecutado el programa a través del Menú ZORVAN HCM "
                                                           "o el tiempo de sesión ha sido superado."));
    EXPECT_EQ(m_form->cmbEmpresa->count(), 0);
}

// The block is stored on the server and found during the log-in, so the session itself is a valid
// one.
TEST_P(StartUp, ABlockedUserSeesTheServersMessageAndTheApplicationEnds)
{
    m_database->admin().run(QStringLiteral("UPDATE srv_user SET blocked = 1, block_message = ? WHERE user_code = ?"),
                            {QStringLiteral("Usuario retirado"), QStringLiteral("ADMIN")});
    QSignalSpy terminate(&Application(), &TApplication::terminateRequested);
    start(QStringLiteral("ADMIN"), QStringLiteral("1ASSSSS"));
    ASSERT_EQ(m_dialogs.requests().size(), 1);
    // The dialog joins a heading and the stored message with a carriage return, without a line
    // feed.
    EXPECT_EQ(m_dialogs.requests()[0].text, "ZorvaN\rUsuario retirado");
    EXPECT_EQ(m_dialogs.requests()[0].caption, m_form->NotasZorvan->TituloForma);
    EXPECT_EQ(m_dialogs.requests()[0].icon, DialogRequest::Icon::Error);
    // Exactly one request to terminate is expected, and the start does not go on to load the
    // companies.
    EXPECT_EQ(terminate.count(), 1);
    EXPECT_EQ(m_form->cmbEmpresa->count(), 0);
}

// Unlike a blocked user, a user without the right to the program still gets the company list:
// terminating is only requested, and the running start carries on past the message.
TEST_P(StartUp, ADeniedProgramRightEndsTheApplicationButTheCompaniesAreStillOffered)
{
    // The right is withdrawn in the server's table and not in the session string, which still has
    // S right after its type letter.
    m_database->admin().run(QStringLiteral("UPDATE srv_user SET permission_flags = ? WHERE user_code = ?"),
                            {QStringLiteral("SNNNN"), QStringLiteral("CONSULTA")});
    QSignalSpy terminate(&Application(), &TApplication::terminateRequested);
    start(QStringLiteral("CONSULTA"), QStringLiteral("1CSNNNS"));
    EXPECT_EQ(m_dialogs.texts(), QStringList({"El usuario No Tiene Permisos Para Acceder Al programa"}));
    EXPECT_EQ(terminate.count(), 1);
    EXPECT_EQ(comboItems(), demoCompanies.mid(0, 1));
    EXPECT_EQ(m_form->CdsGnEmpreCOD_EMPR->AsInteger(), 1);
}

// Having no companies ends the start halfway: the user gets a message, the application is not
// asked to terminate, and the steps after the company list are left out.
TEST_P(StartUp, AUserWithoutCompaniesIsToldAndTheFormStaysOpenWithNone)
{
    m_database->admin().run(QStringLiteral("DELETE FROM srv_user_company WHERE user_code = ?"),
                            {QStringLiteral("CONSULTA")});
    QSignalSpy terminate(&Application(), &TApplication::terminateRequested);
    start(QStringLiteral("CONSULTA"), QStringLiteral("1CSNNNS"));
    ASSERT_EQ(m_dialogs.requests().size(), 1);
    EXPECT_EQ(m_dialogs.requests()[0].text,
              "El Usuario \"CONSULTA\" no tiene permisos para la(s) empresa(s) del sistema.");
    EXPECT_EQ(m_dialogs.requests()[0].caption, Application().Title());
    EXPECT_EQ(terminate.count(), 0);
    EXPECT_EQ(m_form->cmbEmpresa->count(), 0);
    EXPECT_TRUE(m_form->InfoBde->Caption().isEmpty());
    // Three entries are those the menu has without the task manager and QBE entries that a
    // complete start adds.
    EXPECT_EQ(m_form->Exportar1->Count(), 3);
    // The time has no seconds here, whereas a complete start leaves 10:00:00 in the same global.
    EXPECT_EQ(gStFechaMenu, "01/02/2013 10:00");
}

// The log-in results with 14, 15 or 16 entries, given to the started form's company steps.
TEST_P(StartUp, OptionalResultsAreFoundByTheArraysHighBound)
{
    start(QStringLiteral("ADMIN"), QStringLiteral("1ASSSSS"));
    struct Case
    {
        const char *label;
        // The bound is inclusive: a high bound of 13 means 14 entries, numbered 0 to 13.
        int highBound;
        Variant threads;
        bool trace;
        int16_t expectedThreads;
        bool expectedTrace;
    };
    // Without entry 14, or with 0 in it, the thread count becomes 1; a 5 is taken as it is. Entry
    // 15 is looked at only when the bound reaches it, so tracing stays off in the first three
    // cases.
    const Case cases[] = {
        {"high bound 13", 13, {}, false, 1, false},
        {"high bound 14, no threads", 14, Variant(int16_t(0)), false, 1, false},
        {"high bound 14", 14, Variant(int16_t(5)), false, 5, false},
        {"high bound 15 with trace", 15, Variant(int16_t(3)), true, 3, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Variant results = Variant::array(0, c.highBound);
        // These are entries 0 to 13, the part that has to be present. Entry 8 puts the second name
        // in quotes so that its comma does not split it: the list yields "Uno" and "Dos, S.A.",
        // matching the two codes in entry 7.
        const VariantList base = {QStringLiteral("MSSQL"), QStringLiteral("nomina"), QStringLiteral("srv01"),
                                  QString(), false, false, true, QStringLiteral("1,2"),
                                  QStringLiteral("Uno,\"Dos, S.A.\""), QStringLiteral("9.9"),
                                  QStringLiteral("02/02/2027"), QStringLiteral("1ASSSSS"), int32_t(0),
                                  QStringLiteral("yyyy-mm-dd")};
        for (int i = 0; i < base.size(); ++i)
            results[i] = base[i];
        if (c.highBound >= 14)
            results[14] = c.threads;
        if (c.highBound >= 15)
            results[15] = c.trace;
        // Reset to 0, which no case expects, so that a value left over from the previous case
        // cannot pass for a result.
        m_form->gSmCantHilos = 0;
        m_form->gBoTraza = false;
        m_form->takeCompanies(results);
        EXPECT_EQ(m_form->gSmCantHilos, c.expectedThreads);
        EXPECT_EQ(m_form->gBoTraza, c.expectedTrace);
        // With tracing on, the panel's colour takes precedence over the one for the engine, MSSQL
        // in each of these cases.
        EXPECT_EQ(color(m_form->pnlMotor), c.expectedTrace ? TColor(0x06FFFF) : TColor(0xFF0000));
        EXPECT_EQ(comboItems(), QStringList({"Uno", "Dos, S.A."}));
        EXPECT_EQ(m_form->gStSvrDate, "02/02/2027");
        EXPECT_EQ(FormatSettings::global().shortDateFormat, "yyyy-mm-dd");
    }

    // Fewer than 14 results fail at the first read past the end.
    Variant shortResults = Variant::array(0, 12);
    // Bound 12 gives 13 entries, so the date format at position 13 is the first one missing. Entry
    // 6 is set to true, as in the full results, so that the reading gets that far.
    for (int i = 0; i <= 12; ++i)
        shortResults[i] = Variant(QStringLiteral("1"));
    shortResults[6] = true;
    EXPECT_THROW(m_form->takeCompanies(shortResults), EVariantError);
}

// Closing writes a record of the exit on the server. The second half checks that a close which
// cannot do so raises neither an error window nor a dialog.
TEST_P(StartUp, ClosingReportsTheExitAndIgnoresAServerThatIsGone)
{
    start(QStringLiteral("ADMIN"), QStringLiteral("1ASSSSS"));
    m_form->Close();
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_TRUE(m_errors.shown.isEmpty());
    // The query is held by reference and belongs to the database object, so it must be finished
    // before that object is used further; an open SELECT could otherwise keep its hold on the
    // table.
    QSqlQuery &exits = m_database->admin().run(
        QStringLiteral("SELECT COUNT(*) FROM srv_program_exit WHERE user_code = ? AND program_code = ?"),
        {QStringLiteral("ADMIN"), QStringLiteral("ROzuzuve")});
    ASSERT_TRUE(exits.next());
    EXPECT_EQ(exits.value(0).toInt(), 1);
    exits.finish();
    m_form->Free();

    // A refused start leaves a connection with no session; the close stays silent.
    setHostSession(m_database->computerName(), QStringLiteral("ADMIN"), QStringLiteral("not-a-token"),
                   QStringLiteral("1ASSSSS"));
    m_form = TForm::Create<TFrmArranque>(&Application());
    // Drops the window of the refused log-in, so that the list shows only what the close adds.
    m_errors.shown.clear();
    m_form->Close();
    EXPECT_TRUE(m_errors.shown.isEmpty());
    EXPECT_TRUE(m_dialogs.requests().isEmpty());
}

// The protocol word here is "dcom" in lower case, which does not count as "DCOM" and so selects
// the local server object.
TEST_P(StartUp, AnyOtherProtocolWordPointsTheLocalServerObjectAtTheComputer)
{
    // The second identity creates the server object here, on the default database, and then
    // tells it where to go; the default is an empty database of its own to show the re-pointing.
    TestDatabase local(GetParam(), 0);
    // The variable matters only while the form is created. It is removed straight afterwards,
    // since the environment belongs to the process and would redirect later tests too.
    qputenv("ZORVAN_DB", local.computerName().toLocal8Bit());
    setHostSession(m_database->computerName(), QStringLiteral("ADMIN"), m_database->tokenOf("ADMIN"),
                   QStringLiteral("1ASSSSS"), QStringLiteral("dcom"));
    m_form = TForm::Create<TFrmArranque>(&Application());
    qunsetenv("ZORVAN_DB");
    // Reports the text of each error window as a failure of its own, which says more than a wrong
    // count would.
    for (const auto &e : m_errors.shown)
        ADD_FAILURE() << e.message.toStdString();
    EXPECT_TRUE(m_form->DCOMCnction->ComputerName.isEmpty());
    // Three companies can only come from the fixture's database, because the default one was
    // created empty. This is the proof that the server object was pointed elsewhere.
    EXPECT_EQ(m_form->cmbEmpresa->count(), 3);
    EXPECT_TRUE(m_form->InfoBde->Caption().endsWith(QStringLiteral("     Protocolo: dcom")));
}

TEST_P(StartUp, RemoteFunctionsRunOnTheFormsConnection)
{
    start(QStringLiteral("ADMIN"), QStringLiteral("1ASSSSS"));
    // Both outputs start with old text, so the checks show that a successful call overwrites the
    // answer and empties the error.
    Variant answer(QStringLiteral("de antes"));
    QString error = QStringLiteral("de antes");
    EXPECT_EQ(m_form->ExecRemoteFunction(QStringLiteral("ExistenNotas"),
                                         Variant(VariantList{QStringLiteral("ROzuzuve"), QStringLiteral("FrmTovrike")}),
                                         answer, error),
              0);
    EXPECT_TRUE(answer.toBool());
    EXPECT_TRUE(error.isEmpty());
    // A function the server does not know raises an exception; the caller does not get it as a
    // return code.
    EXPECT_THROW(m_form->ExecRemoteFunction(QStringLiteral("NoExiste"), Variant(), answer, error), Exception);
}

// The glyph is not tied to the table: after the note is deleted it still shows that one exists,
// and only the click handler asks the server again.
TEST_P(StartUp, TheNotesGlyphIsReadAgainAfterAClick)
{
    start(QStringLiteral("ADMIN"), QStringLiteral("1ASSSSS"));
    EXPECT_EQ(m_form->NotasZorvan->Glyph().toImage(), LoadBitmapResource(QStringLiteral("NOTASB")).toImage());
    m_database->admin().run(QStringLiteral("DELETE FROM srv_note WHERE form_name = ?"), {QStringLiteral("FrmTovrike")});
    EXPECT_EQ(m_form->NotasZorvan->Glyph().toImage(), LoadBitmapResource(QStringLiteral("NOTASB")).toImage());
    m_form->NotasZorvanClick(m_form->NotasZorvan);
    EXPECT_EQ(m_form->NotasZorvan->Glyph().toImage(), LoadBitmapResource(QStringLiteral("NOTAS")).toImage());
}

// Runs every test once per engine and names the runs after the engine, instead of the bare index
// that googletest would use.
INSTANTIATE_TEST_SUITE_P(Engines, StartUp, testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const testing::TestParamInfo<Engine> &info) {
                             return std::string(engineName(info.param));
                         });

} // namespace
