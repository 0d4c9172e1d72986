/*
 * Covers two services of the base form: the grid, with its text export and colour settings, and
 * the display of exceptions that escape an event handler. The grid tests load rows from an
 * in-memory provider into a client data set, attach it to the form's data source and compare
 * exported bytes or saved settings. The error tests throw inside a dispatched event and look at
 * what reached the recorded error windows or the plain dialogs. Scripted answers must be queued
 * before the action that asks for them, and flags such as gBoTodosCampos and gBoColoresCambiados
 * are globals shared with the form.
 */
#include "BaseFormTestSupport.h"

#include "suite/mendrel/TZNDBQbe.h"
#include "suite/mendrel/TZNotas.h"
#include "suite/mendrel/controls/TZorvanDBgrid.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/DataSource.h"
#include "platform/data/InMemoryProvider.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/win/IniFiles.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// The data sets are created on the form and read from m_provider; TearDown frees the form while
// the provider and the temporary folder still exist.
class GridServices : public testing::Test
{
protected:
    void SetUp() override
    {
        resetSession();
        m_form = TForm::Create<TFrmSinArranque>(&Application());
    }
    void TearDown() override { m_form->Free(); }

    // A grid dataset with the audit columns, a calculated column and rows whose first values
    // may be empty.
    TClientDataSet *gridRows(const QStringList &auditNames, const QVector<VariantList> &rows)
    {
        // Audit columns stand first, third and fifth, around the two employee columns, so an
        // export that leaves them out has to skip at the start, in the middle and at the end. Rows
        // passed in must follow this same order.
        DataPacket packet({{auditNames[0], ftString, 8}, {QStringLiteral("COD_EMPL"), ftString, 10},
                           {auditNames[1], ftString, 20}, {QStringLiteral("NOM_EMPL"), ftString, 30},
                           {auditNames[2], ftString, 1}});
        for (const VariantList &row : rows)
            packet.appendRow(row);
        // The packet is stored under the name that SetProviderName uses below, and has to be there
        // before Open fetches it.
        m_provider.setRows(QStringLiteral("Rows"), packet);
        auto *dataSet = new TClientDataSet(m_form, QStringLiteral("QryGrilla"));
        dataSet->SetRemoteServer(&m_provider);
        dataSet->SetProviderName(QStringLiteral("Rows"));
        QStringList columns = {auditNames[0], QStringLiteral("COD_EMPL"), auditNames[1], QStringLiteral("NOM_EMPL"),
                               auditNames[2]};
        for (const QString &column : columns) {
            auto *field = new TField(dataSet, QStringLiteral("QryGrilla") + column, ftString, 30);
            field->SetFieldName(column);
            field->SetDataSet(dataSet);
        }
        // This column is not in the packet; OnCalcFields supplies its value. The text calculado
        // occurs in none of the expected exports, not even the administrator's, so calculated
        // columns must stay out of the file.
        auto *calculated = new TField(dataSet, QStringLiteral("QryGrillaNOM_CCOS"), ftString, 30);
        calculated->SetFieldName(QStringLiteral("NOM_CCOS"));
        calculated->SetFieldKind(fkCalculated);
        calculated->SetDataSet(dataSet);
        dataSet->OnCalcFields = [calculated](TDataSet *) { calculated->SetAsString(QStringLiteral("calculado")); };
        // The export is given no data set, so the rows are attached through the form's data
        // source.
        m_form->DtsFrm->SetDataSet(dataSet);
        dataSet->Open();
        return dataSet;
    }

    // Each call writes to the same file name, so a second export in one test matches only if it
    // replaces the earlier content. The open is checked with EXPECT because a fatal ASSERT can
    // only be used in a function returning void.
    QByteArray exported()
    {
        const QString file = m_folder.filePath(QStringLiteral("grilla.txt"));
        m_form->ExportarGrilla(1, file);
        QFile read(file);
        EXPECT_TRUE(read.open(QIODevice::ReadOnly));
        return read.readAll();
    }

    QTemporaryDir m_folder;
    SuiteFolders m_folders;
    ScriptedDialogs m_dialogs;
    InMemoryProvider m_provider;
    TFrmSinArranque *m_form = nullptr;
};

TEST_F(GridServices, TheTextExportLeavesAuditColumnsToAdministrators)
{
    const QStringList lower = {"act_usua", "act_hora", "act_esta"};
    const QStringList upper = {"ACT_USUA", "ACT_HORA", "ACT_ESTA"};
    struct Case
    {
        const char *label;
        QStringList auditNames;
        bool upperCaseSetting;
        bool allFields;
        QByteArray expected;
    };
    const Case cases[] = {
        {"other user, lower-case names", lower, false, false, "7\tAna\r\n8\tLuis\r\n"},
        {"administrator", lower, false, true, "ADMIN\t7\t2024\tAna\tI\r\nADMIN\t8\t2024\tLuis\tI\r\n"},
        {"upper-case setting, upper-case names", upper, true, false, "7\tAna\r\n8\tLuis\r\n"},
        {"upper-case names without the setting", upper, false, false,
         "ADMIN\t7\t2024\tAna\tI\r\nADMIN\t8\t2024\tLuis\tI\r\n"},
        {"lower-case names with the setting", lower, true, false,
         "ADMIN\t7\t2024\tAna\tI\r\nADMIN\t8\t2024\tLuis\tI\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        m_form->DBQbe1->SetSQLUpperCase(c.upperCaseSetting);
        gBoTodosCampos = c.allFields;
        TClientDataSet *rows = gridRows(c.auditNames, {{"ADMIN", "7", "2024", "Ana", "I"},
                                                        {"ADMIN", "8", "2024", "Luis", "I"}});
        EXPECT_EQ(exported(), c.expected);
        // The next case needs fields with other names, so this data set is removed together with
        // its rows.
        delete rows;
    }
}

TEST_F(GridServices, TheExportKeepsTheCurrentRowAndSkipsLeadingEmptyValues)
{
    // After the audit columns are dropped, the rows are (empty, Ana), (8, empty) and (empty,
    // empty). A tab is written only once the line has some text: the first row gives Ana with no
    // leading tab, the second gives 8 and a tab, the third just a line end.
    TClientDataSet *rows = gridRows({"act_usua", "act_hora", "act_esta"},
                                    {{"ADMIN", "", "2024", "Ana", "I"}, {"ADMIN", "8", "2024", "", "I"},
                                     {"ADMIN", "", "2024", "", "I"}});
    // The export has to visit every row, so starting from the middle one shows that it returns to
    // record 2 and enables the controls again.
    rows->SetRecNo(2);
    EXPECT_EQ(exported(), "Ana\r\n8\t\r\n\r\n");
    EXPECT_EQ(rows->RecNo(), 2);
    EXPECT_FALSE(rows->ControlsDisabled());

    // With no rows the file is still created, since exported() must be able to open it, but it has
    // no content.
    gridRows({"act_usua", "act_hora", "act_esta"}, {});
    EXPECT_EQ(exported(), QByteArray());
}

TEST_F(GridServices, TheTextMenuItemAsksForTheFile)
{
    gridRows({"act_usua", "act_hora", "act_esta"}, {{"ADMIN", "7", "2024", "Ana", "I"}});
    const QString file = m_folder.filePath(QStringLiteral("elegido.txt"));
    // One answer is queued and the first click uses it up, so the second click finds none. It
    // still counts as a request, which is why the total reaches 2.
    m_dialogs.answerFile(file);
    m_form->Texto1Click(m_form->Texto1);
    ASSERT_EQ(m_dialogs.requests().size(), 1);
    EXPECT_EQ(m_dialogs.requests()[0].defaultExt, "txt");
    EXPECT_EQ(m_dialogs.requests()[0].filter, "Texto|*.txt");
    EXPECT_EQ(m_dialogs.requests()[0].text, "ZorvaN - Exportar ");
    EXPECT_TRUE(QFile::exists(file));

    m_form->Texto1Click(m_form->Texto1); // cancelled
    EXPECT_EQ(m_dialogs.requests().size(), 2);
}

TEST_F(GridServices, ColourChoicesAreSavedWhenTheUserAgreesAtClose)
{
    // A cancelled colour dialog must change neither the grid colour nor the flag that leads to the
    // question at close.
    m_dialogs.answer(mrCancel);
    m_form->ColorFoco1Click(m_form->ColorFoco1);
    EXPECT_FALSE(gBoColoresCambiados);
    EXPECT_EQ(m_form->DBGFrm->ColorFoco(), clBlue);

    m_dialogs.answerColor(0x123456);
    m_form->ColorFilaB1Click(m_form->ColorFilaB1);
    EXPECT_TRUE(gBoColoresCambiados);
    EXPECT_EQ(m_form->DBGFrm->ColorFilaB(), 0x123456);
    m_dialogs.answerColor(clRed);
    m_form->ColorFoco1Click(m_form->ColorFoco1);
    EXPECT_EQ(m_form->DBGFrm->ColorFoco(), clRed);

    m_dialogs.answer(mrYes);
    m_form->Close();
    // The four requests are the cancelled colour dialog, the two answered ones and the question at
    // close, which therefore has index 3.
    ASSERT_EQ(m_dialogs.requests().size(), 4);
    EXPECT_EQ(m_dialogs.requests()[3].text, "Desea Guardar La Nueva Configuración de Colores de La Grilla");
    TIniFile ini(m_folders.versionFile(QStringLiteral("textos.ini")));
    // ColorFilaA was never changed, yet it is saved with the others. Colours with a name are
    // written by name, and 0x123456, which has none, as eight hexadecimal digits after a dollar
    // sign.
    EXPECT_EQ(ini.ReadString("GRILLA", "ColorFilaA", QString()), "clWhite");
    EXPECT_EQ(ini.ReadString("GRILLA", "ColorFilaB", QString()), "$00123456");
    EXPECT_EQ(ini.ReadString("GRILLA", "ColorFoco", QString()), "clRed");
}

TEST_F(GridServices, DefaultAndSwitchedOffColoursAlsoCountAsChanges)
{
    m_form->DesactivarColores1Click(m_form->DesactivarColores1);
    EXPECT_TRUE(gBoColoresCambiados);
    EXPECT_FALSE(m_form->DBGFrm->ColoresActivos());
    // The flag is cleared by hand so that the next check can only be met by ColoresDefault1Click
    // itself, which also switches the colours on again.
    gBoColoresCambiados = false;
    m_form->ColoresDefault1Click(m_form->ColoresDefault1);
    EXPECT_TRUE(gBoColoresCambiados);
    EXPECT_TRUE(m_form->DBGFrm->ColoresActivos());
    EXPECT_EQ(m_form->DBGFrm->ColorFilaB(), TZorvanDBgrid::defaultColorFilaB);

    m_dialogs.answer(mrNo);
    m_form->Close();
    // Answering no must leave the settings file uncreated, even though changes were pending.
    EXPECT_FALSE(QFile::exists(m_folders.versionFile(QStringLiteral("textos.ini"))));
}

// AsignarEventosAplicacion connects the form to the application's exception event, so a throw
// inside dispatch ends up in the form. The title is set first because the error windows are
// expected to carry it.
class ErrorDisplay : public testing::Test
{
protected:
    void SetUp() override
    {
        resetSession();
        m_form = TForm::Create<TFrmSinArranque>(&Application());
        m_form->NotasZorvan->TituloForma = QStringLiteral("Reporte DANE");
        m_form->AsignarEventosAplicacion();
    }
    void TearDown() override { m_form->Free(); }

    // Raises the error inside an event, as a failing handler does.
    template <class Error>
    void raiseInHandler(const Error &error)
    {
        dispatch(m_form, [&] { throw error; });
    }

    ScriptedDialogs m_dialogs;
    ErrorWindows m_errors;
    TFrmSinArranque *m_form = nullptr;
};

TEST_F(ErrorDisplay, EachClassIsShownWithItsKind)
{
    struct Case
    {
        const char *label;
        std::function<void()> raise;
        const char *kind;
    };
    // A list error has no kind of its own and falls back to X like a plain exception. In the VCL
    // hierarchy EOutOfResources descends from EOutOfMemory, so its kind R depends on the more
    // specific class being recognised before the general one.
    const Case cases[] = {
        {"plain exception", [] { throw Exception(QStringLiteral("Fecha inicial mayor que la final")); }, "X"},
        {"conversion error", [] { throw EConvertError(QStringLiteral("'x' is not a valid integer value")); }, "C"},
        {"database error", [] { throw EDatabaseError(QStringLiteral("Provider DtsPNmContr failed")); }, "D"},
        {"exhausted resources", [] { throw EOutOfResources(QStringLiteral("Sin recursos")); }, "R"},
        {"list error", [] { throw EListError(QStringLiteral("List index out of bounds (3)")); }, "X"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        m_errors.shown.clear();
        // The busy cursor is set again for every case, so finding crDefault afterwards proves that
        // this particular error restored it.
        Screen().SetCursor(crHourGlass);
        dispatch(m_form, c.raise);
        ASSERT_EQ(m_errors.shown.size(), 1);
        EXPECT_EQ(m_errors.shown[0].kind, c.kind);
        EXPECT_EQ(m_errors.shown[0].title, "Reporte DANE");
        EXPECT_EQ(Screen().Cursor(), crDefault);
    }
    // None of the five cases may also appear as an ordinary message dialog.
    EXPECT_TRUE(m_dialogs.requests().isEmpty());
}

TEST_F(ErrorDisplay, PlainMemoryExhaustionIsRaisedAgainNotShown)
{
    Screen().SetCursor(crHourGlass);
    // The text given here, Sin memoria, is not what the user sees: the fallback shows its own
    // wording. The cursor has to be restored on this path too.
    dispatch(m_form, [] { throw EOutOfMemory(QStringLiteral("Sin memoria")); });
    EXPECT_TRUE(m_errors.shown.isEmpty());
    // It then takes the runtime's plain path.
    EXPECT_EQ(m_dialogs.texts(), QStringList({"Out of memory"}));
    EXPECT_EQ(Screen().Cursor(), crDefault);
}

TEST_F(ErrorDisplay, TheLibraryIsLoadedOnceAndTheHandlersGoWithTheForm)
{
    dispatch(m_form, [] { throw Exception(QStringLiteral("uno")); });
    // The handle is compared across two errors: it must be non-zero after the first and unchanged
    // after the second, while both windows are shown.
    const quintptr handle = m_form->gHZulError;
    EXPECT_NE(handle, 0u);
    dispatch(m_form, [] { throw Exception(QStringLiteral("dos")); });
    EXPECT_EQ(m_form->gHZulError, handle);
    EXPECT_EQ(m_errors.shown.size(), 2);

    // Once the form is gone its handlers must be gone from the application too, or they would
    // refer to a freed object. The new form never calls AsignarEventosAplicacion, so the events
    // stay empty, and it gives TearDown something to free.
    m_form->Free();
    m_form = TForm::Create<TFrmSinArranque>(nullptr);
    EXPECT_FALSE(Application().OnException);
    EXPECT_FALSE(Application().OnHint);
}

} // namespace
