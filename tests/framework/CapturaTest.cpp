/*
 * Drives the modal lookup dialog TCaptura through CapturarCampo, against a test database on SQLite
 * and PostgreSQL. The fixture logs in, puts a spying TCaptura into the global Captura and builds a
 * form with a TZPField button that carries the SQL, the column names, the titles and the resulting
 * values. CapturarCampo blocks while the dialog is up, so a test queues its user actions with
 * whileModal first and they run inside the dialog's event loop. The outcome is then read from the
 * button's Valores, the return value, the recorded opens and globals such as gBoDobleClic.
 */
#include "framework/DLLUFORM.h"

#include "tests/appserver/LoginHelpers.h"
#include "tests/appserver/TestDatabase.h"
#include "tests/vcl/VclTestSupport.h"

#include "platform/data/DataSource.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "suite/mendrel/SClientDataSet.h"
#include "suite/mendrel/TZNDBQbe.h"
#include "suite/mendrel/TZPField.h"
#include "suite/mendrel/controls/TZnCmbCodigo.h"
#include "suite/mendrel/controls/TZorvanDBgrid.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/vcl/StdCtrls.h"

#include <QAbstractButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString titulosError = QStringLiteral("[Error en TITULOS][Falta definicion de titulos]");

// Field names come in the letter case the database engine gives them.
QStringList upper(QStringList names)
{
    for (QString &name : names)
        name = name.toUpper();
    return names;
}

// Fixed-width names come padded.
QStringList trimmed(QStringList values)
{
    for (QString &value : values)
        value = TrimRight(value);
    return values;
}

// Records the command text and the row count of every open of the lookup query.
class TCapturaEspia : public TCaptura
{
public:
    using TCaptura::TCaptura;

    struct Apertura
    {
        QString commandText;
        int rows;
    };
    QVector<Apertura> aperturas;

    void CdsTmpAfterOpen(TDataSet *dataSet) override
    {
        // The entry is taken before the inherited handler runs, so it shows the statement and the
        // row count as the open left them, whatever that handler does next.
        aperturas.append({CdsTmp->CommandText(), CdsTmp->RecordCount()});
        TCaptura::CdsTmpAfterOpen(dataSet);
    }
};

// A parameter form row as the DANE form has five of: code, name and the lookup button.
class TFrmProtipo : public TForm
{
public:
    explicit TFrmProtipo(SDCOMConnection *connection)
        : TForm(nullptr)
    {
        EdtCodProtFact = new TEdit(this, QStringLiteral("EdtCodProtFact"));
        EdtNomProtFact = new TEdit(this, QStringLiteral("EdtNomProtFact"));
        ZPField1 = new TZPField(this, QStringLiteral("ZPField1"));
        ZPField1->setGeometry(300, 10, 28, 28);
        ZPField1->SetServidor(connection);
        // Variables names the columns to fetch and Valores receives their values in the same
        // order. Valores starts out with the names themselves, which lets a test see that a
        // cancelled lookup left it alone.
        ZPField1->Variables().SetText(QStringLiteral("cod_prot\nnom_prot"));
        ZPField1->Valores().SetText(QStringLiteral("cod_prot\nnom_prot"));
        ZPField1->Titulos().SetText(QStringLiteral("Código\nNombre"));
        ZPField1->Titulo = QStringLiteral("Lista de Prototipos");
        ZPField1->OnClick = [this](TObject *) { ZPField1Click(); };
    }

    // The statement is rebuilt on each click, so it uses the company that Application().Tag()
    // holds at that moment. Valores is read after a true result because it still holds the former
    // texts otherwise.
    void ZPField1Click()
    {
        ZPField1->SQL().Clear();
        ZPField1->SQL().Add(QStringLiteral("select cod_prot, nom_prot from nm_tprot"));
        ZPField1->SQL().Add(QStringLiteral("where cod_empr = ") + QString::number(Application().Tag()));
        if (CapturarCampo(ZPField1)) {
            EdtCodProtFact->SetText(ZPField1->Valores()[0]);
            EdtNomProtFact->SetText(ZPField1->Valores()[1]);
        }
    }

    TEdit *EdtCodProtFact;
    TEdit *EdtNomProtFact;
    TZPField *ZPField1;
};

// Runs a modal lookup; a dialog that a failed expectation leaves open is closed, so that the
// test ends.
template <class Run>
auto guarded(Run run)
{
    // The timer fires inside the modal loop that run() is blocked in. It repeats every 30 seconds,
    // so when dialogs are stacked, each tick closes the one in front and the next tick reaches the
    // one below. It is local, so it stops as soon as run() returns. With a run() that returns
    // nothing, the return statement below is still valid.
    QTimer guard;
    guard.setInterval(30000);
    QObject::connect(&guard, &QTimer::timeout, [] {
        ADD_FAILURE() << "a dialog was left open";
        if (auto *front = qobject_cast<TForm *>(QApplication::activeModalWidget()))
            front->Close();
    });
    guard.start();
    return run();
}

class CapturaTest : public testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        // The skip has to come before the database is created. The pointers are still null at that
        // point, which TearDown relies on.
        SKIP_WITHOUT(GetParam());
        m_database = std::make_unique<TestDatabase>(GetParam(), 20);
        // A prototype of another company, which the company's lookup must not offer.
        m_database->admin().execute(
            QStringLiteral("INSERT INTO NM_TPROT (COD_EMPR, COD_PROT, NOM_PROT) VALUES (2, 60, 'Bonificaciones')"));
        m_connection.ComputerName = m_database->computerName();
        // The login comes before the forms, since the lookup button is given this connection as
        // its server.
        ASSERT_EQ(programLogin(m_connection, QStringLiteral("ADMIN"), m_database->tokenOf("ADMIN")).code, 0);
        Application().SetTag(1);
        espia = TForm::Create<TCapturaEspia>(nullptr);
        // CapturarCampo works on the global dialog, so putting the spy there lets the tests watch
        // the opens and reach the controls.
        Captura = espia;
        form = TForm::Create<TFrmProtipo>(&m_connection);
        boton = form->ZPField1;
    }

    void TearDown() override
    {
        // googletest calls TearDown even when SetUp stopped at a skip or a failed assertion, so
        // either form may still be null. The global is cleared last, because it would otherwise
        // point at a freed dialog in the next test.
        if (form)
            form->Free();
        if (espia)
            espia->Free();
        Captura = nullptr;
    }

    // The prototype lookup of the company, with the user's actions once the dialog is up.
    bool lookup(std::function<void()> user)
    {
        boton->SQL().Clear();
        boton->SQL().Add(QStringLiteral("select cod_prot, nom_prot from nm_tprot"));
        boton->SQL().Add(QStringLiteral("where cod_empr = 1"));
        return lookupAsIs(std::move(user));
    }

    // Keeps whatever SQL the test has put on the button. The actions are queued before the
    // blocking call, as nothing after it runs until the dialog has closed. A null user queues
    // nothing, for tests that have set up their own whileModal.
    bool lookupAsIs(std::function<void()> user)
    {
        if (user)
            whileModal(QStringLiteral("Captura"), std::move(user));
        return guarded([this] { return CapturarCampo(boton); });
    }

    // Runs the actions once the named form is the modal window in front (a form in front of
    // it first runs its own modal loop, which handles the timer too).
    void whileModal(const QString &formName, std::function<void()> user)
    {
        // Polls with a zero timer: as long as another window or none is in front, the call queues
        // itself again and moves the actions along. The lambda is mutable because moving from the
        // captured function changes it. With espia as the context object, a poll still pending
        // when the dialog is freed is dropped instead of running on a dead object.
        QTimer::singleShot(0, espia, [this, formName, user = std::move(user)]() mutable {
            QWidget *front = QApplication::activeModalWidget();
            if (front && front->objectName() == formName)
                user();
            else
                whileModal(formName, std::move(user));
        });
    }

    int codigoActual() const { return espia->CdsTmp->FieldByName(QStringLiteral("cod_prot"))->AsInteger(); }
    QString nombreActual() const
    {
        return TrimRight(espia->CdsTmp->FieldByName(QStringLiteral("nom_prot"))->AsString());
    }

    // Rows count from 0 in display order. The events go to the viewport, because that is the
    // widget in which an item view receives its mouse input.
    void clickRow(int row, bool twice = false)
    {
        TZorvanDBgrid *grid = espia->DBGrid1;
        const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
        if (twice)
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    }

    // Uses key presses so that the combo reacts as it does to a user. The index must be that of an
    // existing item, since the loops end only when it is reached.
    void chooseColumn(int index)
    {
        TZnCmbCodigo *combo = espia->CmbCampos;
        while (combo->ItemIndex() < index)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->ItemIndex() > index)
            QTest::keyClick(combo, Qt::Key_Up);
    }

    // Answers any dialog nobody expected; tests that expect one install their own.
    ScriptedDialogs unexpected;
    // Members are destroyed in reverse order, so the connection goes before the database it is
    // logged in to.
    std::unique_ptr<TestDatabase> m_database;
    SDCOMConnection m_connection;
    TCapturaEspia *espia = nullptr;
    TFrmProtipo *form = nullptr;
    TZPField *boton = nullptr;
};

TEST_P(CapturaTest, PrototypeLookupShowsTheCompanysPrototypesAndReturnsTheChosenRow)
{
    whileModal(QStringLiteral("Captura"), [this] {
        EXPECT_EQ(espia->Caption(), QStringLiteral("Lista de Prototipos"));
        EXPECT_EQ(espia->CdsTmp->RecordCount(), 5);
        EXPECT_EQ(espia->DBGrid1->columnTitles(), QStringList({"Código", "Nombre"}));
        EXPECT_EQ(espia->CmbCampos->Items(), QStringList({"Código", "Nombre"}));
        EXPECT_EQ(upper(espia->CmbCampos->Codigos().lines()), QStringList({"COD_PROT", "NOM_PROT"}));
        EXPECT_EQ(espia->CmbCampos->ItemIndex(), 0);
        EXPECT_TRUE(espia->BitBtnAceptar->isEnabled());
        // The expected label follows the current year: in 2024 it would read "Versión 24.0 2024".
        const QString year = FormatDateTime(QStringLiteral("yyyy"), Date());
        EXPECT_EQ(espia->LblVersion->text(), QStringLiteral("Versión %1.0 %2").arg(year.right(2), year));
        // Row 3 is the fourth row; the company's codes run 10, 20, 30, 40, 50, so this selects 40.
        clickRow(3);
        EXPECT_EQ(codigoActual(), 40);
        QTest::mouseClick(espia->BitBtnAceptar, Qt::LeftButton);
    });
    // The click does not return until the lookup is over, so it needs the guard just as a direct
    // call does.
    guarded([this] { QTest::mouseClick(form->ZPField1, Qt::LeftButton); });

    EXPECT_EQ(form->EdtCodProtFact->Text(), QStringLiteral("40"));
    EXPECT_EQ(TrimRight(form->EdtNomProtFact->Text()), QStringLiteral("Horas extras"));
    EXPECT_EQ(gZPFieldActual, form->ZPField1);
    EXPECT_FALSE(espia->CdsTmp->Active());
    EXPECT_EQ(unexpected.requests().size(), 0);

    // The WHERE of the lookup is lower case: the empty first open appends " AND 1=0".
    ASSERT_EQ(espia->aperturas.size(), 2);
    // Every line of the command text ends in CR LF, so the appended condition forms a third line.
    // The second open has the button's statement back without it.
    EXPECT_EQ(espia->aperturas[0].commandText,
              QStringLiteral("select cod_prot, nom_prot from nm_tprot\r\nwhere cod_empr = 1\r\n AND 1=0\r\n"));
    EXPECT_EQ(espia->aperturas[0].rows, 0);
    EXPECT_EQ(espia->aperturas[1].commandText,
              QStringLiteral("select cod_prot, nom_prot from nm_tprot\r\nwhere cod_empr = 1\r\n"));
    EXPECT_EQ(espia->aperturas[1].rows, 5);
}

TEST_P(CapturaTest, TabGoesThroughTheButtonPanelFirst)
{
    QStringList order;
    lookup([&] {
        EXPECT_EQ(espia->size(), QSize(721, 409));
        QWidget *control = espia->BitBtnAceptar;
        // Eight steps over seven controls: the last one has to arrive at the starting button
        // again, which shows that the tab order is closed.
        for (int i = 0; i < 8; ++i) {
            order << control->objectName();
            control = espia->FindNextControl(control, true);
        }
        QTest::keyClick(espia->edtBusqueda, Qt::Key_Escape);
    });
    EXPECT_EQ(order, QStringList({"BitBtnAceptar", "BitBtn2", "BitBtn3", "CmbCampos", "edtBusqueda", "edtValor",
                                  "DBGrid1", "BitBtnAceptar"}));
}

TEST_P(CapturaTest, LookupWithoutWhereOpensEmptyWithAWhereOfItsOwn)
{
    boton->SQL().SetText(QStringLiteral("select cod_prot, nom_prot from nm_tprot"));
    bool sawAllCompanies = false;
    EXPECT_FALSE(lookupAsIs([&] {
        // Without a condition on the company the table gives 16 rows, among them the prototype
        // that SetUp added for company 2.
        sawAllCompanies = espia->CdsTmp->RecordCount() == 16;
        QTest::mouseClick(espia->BitBtn2, Qt::LeftButton);
    }));
    EXPECT_TRUE(sawAllCompanies);
    ASSERT_EQ(espia->aperturas.size(), 2);
    EXPECT_TRUE(espia->aperturas[0].commandText.endsWith(QStringLiteral("\r\n WHERE 1=0\r\n")));
    EXPECT_EQ(espia->aperturas[0].rows, 0);
    EXPECT_EQ(boton->Valores().lines(), QStringList({"cod_prot", "nom_prot"}));
}

TEST_P(CapturaTest, ButtonWithTagOneStartsWithTheSelectionDialog)
{
    setComponentTag(boton, 1);
    bool selectionFirst = false;
    int rowsShown = -1;
    // The selection dialog comes up while the empty first open is still in place, so the record
    // count is 0 there. The actions for the capture dialog must be queued before the click that
    // accepts the selection, because the capture dialog appears after it.
    whileModal(QStringLiteral("FrmQbeSeleccion"), [&] {
        auto *selection = qobject_cast<TForm *>(QApplication::activeModalWidget());
        selectionFirst = espia->CdsTmp->RecordCount() == 0;
        // Once the selection is accepted the capture dialog shows what it selected.
        whileModal(QStringLiteral("Captura"), [&] {
            rowsShown = espia->CdsTmp->RecordCount();
            QTest::keyClick(espia->edtBusqueda, Qt::Key_Return);
        });
        QTest::mouseClick(selection->findControl<QAbstractButton>(QStringLiteral("BtnAceptar")), Qt::LeftButton);
    });
    EXPECT_TRUE(lookup(nullptr));
    EXPECT_TRUE(selectionFirst);
    EXPECT_EQ(rowsShown, 5);
    EXPECT_EQ(trimmed(boton->Valores().lines()), QStringList({"10", "Valor facturado"}));
}

// Column headers take the titles only when their number matches the columns; otherwise the field
// names stay. The choices in the combo are filled one by one: a surplus title is dropped and a
// missing one falls back to the field name. A lookup opens the query twice, once empty and once in
// full, so a mismatch gives two messages.
struct TitulosCase
{
    const char *name;
    QStringList titulos;
    QStringList headers;
    QStringList choices;
    int messages; // the title message, on each open
};

TEST_P(CapturaTest, TitlesApplyOnlyWhenTheyMatchTheColumns)
{
    const TitulosCase cases[] = {
        {"no titles", {}, {"COD_PROT", "NOM_PROT"}, {"COD_PROT", "NOM_PROT"}, 0},
        {"one title each", {"Código", "Nombre"}, {"CÓDIGO", "NOMBRE"}, {"CÓDIGO", "NOMBRE"}, 0},
        {"three titles for two columns", {"Código", "Nombre", "Empresa"}, {"COD_PROT", "NOM_PROT"}, {"CÓDIGO", "NOMBRE"}, 2},
        {"one title for two columns", {"Código"}, {"COD_PROT", "NOM_PROT"}, {"CÓDIGO", "NOM_PROT"}, 2},
    };
    for (const TitulosCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each case, so the messages of one do not count in the next.
        ScriptedDialogs dialogs;
        boton->Titulos() = TStringList(c.titulos);
        QStringList headers;
        QStringList choices;
        lookup([&] {
            headers = espia->DBGrid1->columnTitles();
            choices = espia->CmbCampos->Items();
            QTest::keyClick(espia->edtBusqueda, Qt::Key_Escape);
        });
        EXPECT_EQ(upper(headers), c.headers);
        EXPECT_EQ(upper(choices), c.choices);
        EXPECT_EQ(dialogs.texts(), QStringList(c.messages, titulosError));
    }
}

TEST_P(CapturaTest, WithoutRowsNothingCanBeAccepted)
{
    boton->SQL().SetText(QStringLiteral("select cod_prot, nom_prot from nm_tprot\nwhere cod_empr = 99"));
    // Starts as true, the opposite of what is expected, so the check also fails if the actions
    // never ran. The two flags below start as false for the same reason.
    bool enabled = true;
    bool openAfterEnter = false;
    bool openAfterDoubleClick = false;
    EXPECT_FALSE(lookupAsIs([&] {
        enabled = espia->BitBtnAceptar->isEnabled();
        QTest::keyClick(espia->edtBusqueda, Qt::Key_Return);
        // mrNone means the dialog has not been asked to close, so both the Enter key and the
        // double click were ignored.
        openAfterEnter = espia->ModalResult() == mrNone;
        QTest::mouseDClick(espia->DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
        openAfterDoubleClick = espia->ModalResult() == mrNone;
        QTest::keyClick(espia->edtBusqueda, Qt::Key_Escape);
    }));
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_TRUE(openAfterDoubleClick);
    EXPECT_FALSE(gBoDobleClic);
    EXPECT_EQ(boton->Valores().lines(), QStringList({"cod_prot", "nom_prot"}));
}

TEST_P(CapturaTest, DoubleClickOnARowAcceptsItThoughTheDialogEndsWithCancel)
{
    EXPECT_TRUE(lookup([&] { clickRow(1, true); }));
    // The modal result says cancel although a row was taken. Callers have to go by the return
    // value of CapturarCampo, and gBoDobleClic tells the two endings apart.
    EXPECT_EQ(espia->ModalResult(), mrCancel);
    EXPECT_TRUE(gBoDobleClic);
    ASSERT_EQ(boton->Valores().Count(), 2);
    EXPECT_EQ(boton->Valores()[0], QStringLiteral("20"));
    EXPECT_EQ(TrimRight(boton->Valores()[1]), QStringLiteral("Salarios"));

    // The next lookup starts with the flag cleared.
    EXPECT_FALSE(lookup([&] { QTest::mouseClick(espia->BitBtn2, Qt::LeftButton); }));
    EXPECT_FALSE(gBoDobleClic);
}

TEST_P(CapturaTest, NumericSearchReturnsSilentlyToTheLastTextThatConverted)
{
    ScriptedDialogs dialogs;
    lookup([&] {
        espia->edtValor->SetText(QStringLiteral("50"));
        QTest::keyClicks(espia->edtBusqueda, QStringLiteral("3"));
        EXPECT_EQ(codigoActual(), 10) << "no prototype 3: the current row stays";
        QTest::keyClicks(espia->edtBusqueda, QStringLiteral("0"));
        EXPECT_EQ(codigoActual(), 30);
        // "30x" does not convert to the code's type, so the box goes back to "30". The value box,
        // filled with 50 above, is emptied as well, and no message is shown.
        QTest::keyClicks(espia->edtBusqueda, QStringLiteral("x"));
        EXPECT_EQ(espia->edtBusqueda->Text(), QStringLiteral("30"));
        EXPECT_EQ(espia->edtValor->Text(), QString());
        EXPECT_EQ(codigoActual(), 30);

        // The codes are 16-bit: a number beyond that does not convert either.
        espia->edtBusqueda->clear();
        // Typed digit by digit: 4 finds nothing, 40 moves to that row, 400 and 4000 convert but
        // match nothing and leave the row alone. 40000 is above 32767, the largest 16-bit value,
        // so the last digit is taken back.
        QTest::keyClicks(espia->edtBusqueda, QStringLiteral("40000"));
        EXPECT_EQ(espia->edtBusqueda->Text(), QStringLiteral("4000"));
        EXPECT_EQ(codigoActual(), 40);
        QTest::keyClick(espia->edtBusqueda, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.requests().size(), 0);
}

TEST_P(CapturaTest, TextSearchFindsTheFirstRowBeginningWithTheTextInAnyCase)
{
    ScriptedDialogs dialogs;
    lookup([&] {
        espia->edtBusqueda->SetText(QStringLiteral("30"));
        espia->edtValor->SetText(QStringLiteral("30"));
        chooseColumn(1);
        EXPECT_EQ(espia->edtBusqueda->Text(), QString()) << "choosing a column clears both texts";
        EXPECT_EQ(espia->edtValor->Text(), QString());

        struct Step
        {
            const char *typed;
            int expected;
        };
        // The steps depend on their order, as a text without a match leaves the row of the step
        // before. "horas" stops at 30 although 40, "Horas extras", begins with it too. "salx"
        // stays on 20, which "sal" has matched, and "zz" stays there as well. Unlike in the
        // numeric column, the unmatched text remains in the box.
        const Step steps[] = {{"horas", 30}, {"HORAS E", 40}, {"Sal", 20}, {"salx", 20}, {"zz", 20}};
        for (const Step &step : steps) {
            SCOPED_TRACE(step.typed);
            espia->edtBusqueda->clear();
            QTest::keyClicks(espia->edtBusqueda, QString::fromUtf8(step.typed));
            EXPECT_EQ(espia->edtBusqueda->Text(), QString::fromUtf8(step.typed));
            EXPECT_EQ(codigoActual(), step.expected);
        }
        QTest::keyClick(espia->edtBusqueda, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.requests().size(), 0);
}

TEST_P(CapturaTest, SearchByValuePutsTheValueIntoTheIncrementalSearch)
{
    ScriptedDialogs dialogs;
    EXPECT_TRUE(lookup([&] {
        espia->edtValor->SetText(QStringLiteral("50"));
        // The button copies the value into the search box, and the search then runs as if it had
        // been typed.
        QTest::mouseClick(espia->SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(espia->edtBusqueda->Text(), QStringLiteral("50"));
        EXPECT_EQ(codigoActual(), 50);

        // A value the column cannot take leaves the search where it was.
        espia->edtValor->SetText(QStringLiteral("cincuenta"));
        QTest::mouseClick(espia->SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(espia->edtBusqueda->Text(), QStringLiteral("50"));
        EXPECT_EQ(espia->edtValor->Text(), QString());
        EXPECT_EQ(codigoActual(), 50);
        QTest::keyClick(espia->edtBusqueda, Qt::Key_Return);
    }));
    EXPECT_EQ(boton->Valores()[0], QStringLiteral("50"));
    EXPECT_EQ(dialogs.requests().size(), 0);
}

struct AceptarCase
{
    const char *name;
    QStringList variables;
    bool target;
    QStringList valores; // the caller's list afterwards
    QStringList messages;
};

TEST_P(CapturaTest, AcceptCollectsUntilAFaultyVariableAndStillClosesWithOK)
{
    const QStringList stored = {"cod_prot", "nom_prot"};
    const AceptarCase cases[] = {
        {"no variables", {}, false, stored, {}},
        {"names trimmed and in any case", {" COD_prot "}, false, {"10"}, {}},
        {"empty line", {"cod_prot", "  ", "nom_prot"}, false, {"10"}, {"[Error en VARIABLES][Linea (2) vacia ]"}},
        {"empty first line", {"", "cod_prot"}, false, stored, {"[Error en VARIABLES][Linea (1) vacia ]"}},
        {"no such column", {"cod_prot", "no_existe"}, false, {"10"}, {"CdsTmp: Field 'NO_EXISTE' not found"}},
        {"no such column, with a target", {"cod_prot", "no_existe"}, true, {"10"},
         {"[Error en VARIABLES][no existe variable <NO_EXISTE> en Query ]"}},
        {"empty target line", {"cod_prot", "nom_prot"}, true, {"10", "Valor facturado"},
         {"[Error en DESTINO][Linea (2) vacia ]"}},
    };
    SClientDataSet target;
    for (const AceptarCase &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        boton->Variables() = TStringList(c.variables);
        boton->Valores() = TStringList(stored);
        EXPECT_TRUE(lookup([&] {
            if (c.target) {
                // Set while the dialog is up, after the button's lists have been loaded and before
                // the click that uses them. The second line of FDestino holds a single space,
                // which counts as empty.
                espia->FDataSet = &target;
                espia->FDestino.SetText(QStringLiteral("cod_prot\n "));
            }
            QTest::mouseClick(espia->BitBtnAceptar, Qt::LeftButton);
        }));
        EXPECT_EQ(trimmed(boton->Valores().lines()), c.valores);
        EXPECT_EQ(dialogs.texts(), c.messages);
    }
    EXPECT_EQ(espia->FVariables.lines(), QStringList({"COD_PROT", "NOM_PROT"}));
}

TEST_P(CapturaTest, BlankShortDateFormatBecomesTheDefaultForTheApplication)
{
    FormatSettings &settings = FormatSettings::global();
    // The format settings are shared by the whole process, so the former format is put back at the
    // end for the tests that follow.
    const QString before = settings.shortDateFormat;
    settings.shortDateFormat = QStringLiteral("  ");
    lookup([&] { QTest::keyClick(espia->edtBusqueda, Qt::Key_Escape); });
    EXPECT_EQ(settings.shortDateFormat, QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(espia->ZNDBQbe1->FormatoFecha(), QStringLiteral("dd/MM/yyyy"));
    settings.shortDateFormat = before;
}

TEST_P(CapturaTest, FailingLookupSqlEndsBeforeTheDialogShows)
{
    boton->SQL().SetText(QStringLiteral("select no_existe from nm_tprot"));
    // Called without the guard because no dialog is expected to open. The unknown column already
    // fails the first open, so the after-open handler is not reached and the list of opens stays
    // empty.
    EXPECT_THROW(CapturarCampo(boton), EDatabaseError);
    EXPECT_FALSE(espia->isVisible());
    EXPECT_EQ(espia->aperturas.size(), 0);
}

// Each test above runs once per engine. The engine name becomes part of the test name, so it may
// hold only letters, digits and underscores and must differ between engines.
INSTANTIATE_TEST_SUITE_P(Engines, CapturaTest, testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return std::string(engineName(info.param)); });

} // namespace
