/*
 * Drives the notes button against a demo database on each engine, first through the window it
 * opens and then through ServerNotes alone. The fixture queues its work before clicking, because
 * the click runs the modal window and returns only once that window is closed. Notes are told
 * apart by program and form, so the tests change one of these and check that the other notes stay
 * out of sight.
 */
#include "MendrelTestSupport.h"

#include "suite/mendrel/NotesWindow.h"
#include "suite/mendrel/ServerNotes.h"
#include "suite/mendrel/TZNotas.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QListWidget>
#include <QPlainTextEdit>

namespace {

class Notes : public DemoSessionTest
{
protected:
    void SetUp() override
    {
        DemoSessionTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so without
        // this check the button would be built on a null m_form.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_button = new TZNotas(m_form, QStringLiteral("NotasZorvan"));
        m_button->SetServidor(&m_connection);
        // Differs on purpose from the ADMIN session, so that a note signed with this text could be
        // told from one signed by the server.
        m_button->Usuario = QStringLiteral("OTRO");
        m_button->TituloForma = QStringLiteral("Reporte DANE");
        m_button->Forma = QStringLiteral("FrmPrueba");
    }

    // Clicks the button and works in the notes window it opens.
    void inNotesWindow(std::function<void(TFrmNotas &)> work)
    {
        onModal<TFrmNotas>([work = std::move(work)](TFrmNotas &window) {
            work(window);
            // Closing the window lets Click() return. It also happens when an ASSERT in work
            // fails, since that leaves only work itself.
            window.findControl<TBitBtn>(QStringLiteral("BtnCerrar"))->click();
        });
        // The action must already be queued here, because Click() blocks while the window is up.
        m_button->Click();
    }

    static QListWidget &list(TFrmNotas &window) { return *window.findControl<QListWidget>(QStringLiteral("LstNotas")); }

    static void addNote(TFrmNotas &window, const QString &text)
    {
        window.findControl<QPlainTextEdit>(QStringLiteral("MemNueva"))->setPlainText(text);
        window.findControl<TBitBtn>(QStringLiteral("BtnAgregar"))->click();
    }

    TZNotas *m_button = nullptr;
};

} // namespace

TEST_P(Notes, ExistenceFollowsAddingAndDeleting)
{
    EXPECT_FALSE(m_button->ExistenNotas());
    const QString text = QStringLiteral("Primera línea\nsegunda línea");
    int clicks = 0;
    m_button->OnClick = [&clicks](TObject *) { ++clicks; };
    inNotesWindow([&text](TFrmNotas &window) {
        EXPECT_EQ(list(window).count(), 0);
        addNote(window, text);
        addNote(window, QStringLiteral("Otra nota"));
        ASSERT_EQ(list(window).count(), 2);
        // Row 0 is expected to be the note added first, and its two lines must come back with the
        // line break intact.
        list(window).setCurrentRow(0);
        EXPECT_EQ(window.findControl<QPlainTextEdit>(QStringLiteral("MemNota"))->toPlainText(), text);
    });
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(m_button->ExistenNotas());

    ScriptedDialogs dialogs;
    // One answer per press of the erase button, used in order: No keeps both notes, the first Yes
    // leaves one and the second Yes leaves none.
    dialogs.answer(mrNo).answer(mrYes).answer(mrYes);
    inNotesWindow([this](TFrmNotas &window) {
        ASSERT_EQ(list(window).count(), 2);
        auto *erase = window.findControl<TBitBtn>(QStringLiteral("BtnBorrar"));
        erase->click(); // answered No
        EXPECT_EQ(list(window).count(), 2);
        erase->click();
        EXPECT_EQ(list(window).count(), 1);
        EXPECT_TRUE(m_button->ExistenNotas());
        erase->click();
        EXPECT_EQ(list(window).count(), 0);
        EXPECT_FALSE(erase->isEnabled());
    });
    EXPECT_EQ(dialogs.requests().size(), 3);
    // Zero here shows that no dialog came up beyond the three answered ones.
    EXPECT_EQ(dialogs.unscripted(), 0);
    EXPECT_FALSE(m_button->ExistenNotas());

    // The report form's own note is another form's and stays.
    m_button->Forma = QStringLiteral("FrmTovrike");
    EXPECT_TRUE(m_button->ExistenNotas());
}

TEST_P(Notes, ServerKeepsTheSessionUserAndRefusesWhatItCannotDo)
{
    ServerNotes notes(m_connection, QString(), QStringLiteral("FrmPrueba"));
    notes.add(QStringLiteral("Nota"));
    const QVector<NoteEntry> entries = notes.list();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].user, "ADMIN"); // the session's user, not the button's user text
    EXPECT_FALSE(entries[0].writtenAt.isEmpty());
    // An empty program is the one of the log-in.
    EXPECT_EQ(ServerNotes(m_connection, QStringLiteral("ROzuzuve"), QStringLiteral("FrmPrueba")).list().size(), 1);
    EXPECT_TRUE(ServerNotes(m_connection, QStringLiteral("OtroPrograma"), QStringLiteral("FrmPrueba")).list().isEmpty());

    // The list holds a single note, so its number plus one belongs to no note of this form.
    EXPECT_THROW(notes.remove(entries[0].number + 1), Exception);
    EXPECT_THROW(notes.add(QStringLiteral("   ")), Exception);
    notes.remove(entries[0].number);
    EXPECT_FALSE(notes.exist());

    TZNotas unbound(m_form, QStringLiteral("NotasSinServidor"));
    // Without a server the question throws instead of answering that there are no notes.
    EXPECT_THROW(unbound.ExistenNotas(), Exception);
}

INSTANTIATE_TEST_SUITE_P(Engines, Notes, testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const testing::TestParamInfo<Engine> &info) { return engineName(info.param); });
