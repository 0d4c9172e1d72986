/*
 * Drives the query-by-example button from its dialog to the rows that the contracts dataset
 * returns, on each engine. The fixture opens the dataset unfiltered and records two sets of
 * contract keys, all of them and those of company 1, as baselines for later selections. A
 * selection is made by queuing work on the modal dialog and then clicking the button, which
 * rebuilds the dataset's command text and parameters. Expected rows are mostly worked out in C++
 * from the unfiltered data, so a mistake in the generated SQL cannot hide in the expectation.
 */
#include "MendrelTestSupport.h"

#include "suite/mendrel/QbeDialog.h"
#include "suite/mendrel/TZNDBQbe.h"

#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/vcl/StdCtrls.h"

#include <QListWidget>
#include <QSet>
#include <QSqlQuery>

namespace {

using RowTest = std::function<bool(TDataSet &)>;

// Contract keys ("employee/contract") of the dataset's rows that pass the test.
QSet<QString> contractKeys(TDataSet &dataset, const RowTest &passes = {})
{
    // The walk starts from First() and leaves the dataset at its end, so callers must not count on
    // the current row afterwards. Rows with the same employee and contract collapse into one key,
    // which makes comparisons independent of row order.
    QSet<QString> keys;
    for (dataset.First(); !dataset.Eof(); dataset.Next())
        if (!passes || passes(dataset))
            keys.insert(dataset.FieldByName("COD_EMPL")->AsString() + u'/'
                        + dataset.FieldByName("NRO_CONT")->AsString().trimmed());
    return keys;
}

// Brings a stored name to the form the tests compare: trimmed and in upper case. The fixture turns
// on SQLUpperCase, so the query ignores case too and both sides agree.
QString nameOf(TDataSet &dataset)
{
    return dataset.FieldByName("NOM_EMPL")->AsString().trimmed().toUpper();
}

// Fills the three controls of one field, found by a fixed prefix plus the field name. Leaving out
// valueTo clears the upper bound, so nothing remains from an earlier choice. A failed ASSERT here
// leaves only this helper, and the calling test goes on.
void chooseCondition(TFrmQbeSeleccion &dialog, const QString &field, QbeOperator op, const QString &value,
                     const QString &valueTo = QString())
{
    auto *operators = dialog.findControl<TComboBox>(QStringLiteral("CmbOperador_") + field);
    ASSERT_NE(operators, nullptr) << field.toStdString();
    operators->SetItemIndex(operators->findText(qbeOperatorCaption(op)));
    dialog.findControl<TEdit>(QStringLiteral("EdtValor_") + field)->SetText(value);
    dialog.findControl<TEdit>(QStringLiteral("EdtHasta_") + field)->SetText(valueTo);
}

// Adds one ordering after those already in the list, so the order of calls is the order of the
// sort keys. The label must match the combo's text, which in these tests is the column name.
void chooseOrdering(TFrmQbeSeleccion &dialog, const QString &label, bool descending)
{
    auto *fields = dialog.findControl<TComboBox>(QStringLiteral("CmbCampoOrden"));
    fields->SetItemIndex(fields->findText(label));
    dialog.findControl<TComboBox>(QStringLiteral("CmbDireccion"))->SetItemIndex(descending ? 1 : 0);
    dialog.findControl<TBitBtn>(QStringLiteral("BtnAgregarOrden"))->click();
}

void press(TFrmQbeSeleccion &dialog, const char *button)
{
    dialog.findControl<TBitBtn>(QString::fromLatin1(button))->click();
}

// Holds the button, its dataset and the key sets that the tests compare against. The dataset
// belongs to the fixture, and the button works on it through a plain pointer.
class QbeButton : public DemoSessionTest
{
protected:
    void SetUp() override
    {
        DemoSessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_contracts = contractsQuery();
        m_qbe = new TZNDBQbe(m_form, QStringLiteral("DBQbe1"));
        m_qbe->SetDataset(m_contracts.get());
        setComponentTag(m_qbe, 1);
        m_qbe->SetSQLUpperCase(true);
        m_qbe->SetFormatoFecha(QStringLiteral("dd/MM/yyyy"));
        m_qbe->SetEmpresa(QStringLiteral("1"));
        m_qbe->Inicializar(false);
        // An empty condition opens the dataset with the stored query alone. It has to come before
        // the key sets are read, and it brings in the rows of the other companies even though a
        // company is set.
        m_qbe->Kquery(QString());
        m_all = contractKeys(*m_contracts);
        m_company1 = contractKeys(*m_contracts, [](TDataSet &row) { return row.FieldByName("COD_EMPR")->AsInteger() == 1; });
    }

    // Makes a selection and accepts it. The dialog must accept the choices, or it stays open and
    // Click() does not return; tests that expect a refusal or a cancel therefore queue their own
    // action.
    void select(std::function<void(TFrmQbeSeleccion &)> choose)
    {
        onModal<TFrmQbeSeleccion>([choose = std::move(choose)](TFrmQbeSeleccion &dialog) {
            choose(dialog);
            press(dialog, "BtnAceptar");
        });
        m_qbe->Click();
    }

    // Gives the first two employees of company 1 names that try to break out of a quoted text.
    void writeHostileNames()
    {
        SqlConnection &admin = m_database->admin();
        QSqlQuery &employees =
            admin.run(QStringLiteral("SELECT cod_empl FROM bi_emple WHERE cod_empr = 1 ORDER BY cod_empl"));
        // The codes are copied out and the cursor is finished before the updates run on the same
        // connection.
        QVariantList codes;
        while (employees.next() && codes.size() < 2)
            codes << employees.value(0);
        employees.finish();
        // With fewer than two employees codes[1] would be out of range. The check leaves only this
        // helper, so the caller continues.
        ASSERT_EQ(codes.size(), 2);
        admin.run(QStringLiteral("UPDATE bi_emple SET nom_empl = ? WHERE cod_empr = 1 AND cod_empl = ?"),
                  {QStringLiteral("O'Brien; --"), codes[0]});
        admin.run(QStringLiteral("UPDATE bi_emple SET nom_empl = ? WHERE cod_empr = 1 AND cod_empl = ?"),
                  {QStringLiteral("50%_ /* x */"), codes[1]});
    }

    std::unique_ptr<SClientDataSet> m_contracts;
    TZNDBQbe *m_qbe = nullptr;
    QSet<QString> m_all;
    QSet<QString> m_company1;
};

} // namespace

TEST_P(QbeButton, KqueryWithAFalseConditionLeavesTheQueryOpenWithoutRows)
{
    m_qbe->Kquery(QStringLiteral(" AND 1=0 "));
    EXPECT_TRUE(m_contracts->Active());
    EXPECT_EQ(m_contracts->RecordCount(), 0);
    // The condition is appended to the stored text as given, followed by a line break.
    EXPECT_EQ(m_contracts->CommandText(), m_qbe->StoredSQL() + " AND 1=0 \r\n");

    m_qbe->Kquery(QString());
    EXPECT_EQ(contractKeys(*m_contracts), m_all);
    // These two checks guard the baselines: company 1 has contracts and other companies have some
    // too, so a lost company filter would show up in the other tests.
    EXPECT_GT(m_company1.size(), 0);
    EXPECT_LT(m_company1.size(), m_all.size());
}

TEST_P(QbeButton, HostileValuesAreBoundAndMatchExactly)
{
    writeHostileNames();
    // The dataset was opened in SetUp with the old names, so it is queried again before the rows
    // are copied.
    m_qbe->Kquery(QString());
    struct Row
    {
        int company;
        QString name;
    };
    // A copy of the unfiltered rows, taken now because each selection below replaces the dataset's
    // contents.
    QVector<Row> rows;
    for (m_contracts->First(); !m_contracts->Eof(); m_contracts->Next())
            rows.append({m_contracts->FieldByName("COD_EMPR")->AsInteger(), nameOf(*m_contracts)});
    struct Case
    {
        const char *name;
        QbeOperator op;
        QString value;
        std::function<bool(const QString &name)> matches;
    };
    // Expected names are written in upper case because nameOf() returns them that way.
    const auto named = [](const QString &expected) { return [expected](const QString &name) { return name == expected; }; };
    const Case cases[] = {
        {"equal to a name with a quote and a comment", QbeOperator::Equal, "o'brien; --", named("O'BRIEN; --")},
        {"a classic always-true text", QbeOperator::Equal, "x' OR '1'='1", named("X' OR '1'='1")},
        {"starts with a quote", QbeOperator::StartsWith, "O'B", [](const QString &name) { return name.startsWith("O'B"); }},
        {"contains wildcards taken literally", QbeOperator::Contains, "%_",
         [](const QString &name) { return name.contains("%_"); }},
        {"contains a comment opener", QbeOperator::Contains, "/* x", [](const QString &name) { return name.contains("/* X"); }},
        {"a second statement", QbeOperator::Equal, "1; DELETE FROM nm_contr", named("1; DELETE FROM NM_CONTR")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        select([&c](TFrmQbeSeleccion &dialog) { chooseCondition(dialog, "NOM_EMPL", c.op, c.value); });
        ASSERT_TRUE(m_contracts->Active());
        // The value must travel as a parameter, so the typed text may not appear anywhere in the
        // command.
        EXPECT_FALSE(m_contracts->CommandText().contains(c.value));
        int expected = 0;
        // A match counts as 1 and only in company 1. For the always-true text no name is equal to
        // it, so the expected count is 0, while a value spliced into the SQL would bring rows
        // back.
        for (const Row &row : rows)
            expected += row.company == 1 && c.matches(row.name);
        EXPECT_EQ(m_contracts->RecordCount(), expected);
        for (m_contracts->First(); !m_contracts->Eof(); m_contracts->Next())
            EXPECT_TRUE(c.matches(nameOf(*m_contracts))) << nameOf(*m_contracts).toStdString();
    }
    // The hostile names are there to be found, and the tables were left as they were.
    select([](TFrmQbeSeleccion &dialog) { chooseCondition(dialog, "NOM_EMPL", QbeOperator::Contains, "'"); });
    EXPECT_GT(m_contracts->RecordCount(), 0);
    // The dialog keeps its earlier choices, so the condition on the name has to be removed
    // explicitly. What remains is the company filter alone.
    select([](TFrmQbeSeleccion &dialog) { chooseCondition(dialog, "NOM_EMPL", QbeOperator::None, QString()); });
    EXPECT_EQ(contractKeys(*m_contracts), m_company1);
}

TEST_P(QbeButton, SelectionKeepsTheCompanyAndEndsWithOneLowerCaseOrdering)
{
    select([](TFrmQbeSeleccion &dialog) {
        chooseCondition(dialog, "COD_CCOS", QbeOperator::Between, "10", "60");
        chooseOrdering(dialog, "COD_CCOS", true);
        chooseOrdering(dialog, "COD_EMPL", false);
    });
    const QString text = m_contracts->CommandText();
    EXPECT_TRUE(text.endsWith(" order by A.COD_CCOS desc, A.COD_EMPL\r\n")) << text.toStdString();
    EXPECT_EQ(text.count("order by", Qt::CaseInsensitive), 1);
    // The company takes the first parameter, ahead of the conditions chosen in the dialog.
    EXPECT_TRUE(text.contains(" AND A.COD_EMPR = :qbe1\r\n"));

    // Starting at the largest int lets the first row pass the descending check; after that each
    // cost centre is compared with the one before it.
    int previous = std::numeric_limits<int>::max();
    int rows = 0;
    for (m_contracts->First(); !m_contracts->Eof(); m_contracts->Next(), ++rows) {
        const int costCentre = m_contracts->FieldByName("COD_CCOS")->AsInteger();
        EXPECT_EQ(m_contracts->FieldByName("COD_EMPR")->AsInteger(), 1);
        EXPECT_GE(costCentre, 10);
        EXPECT_LE(costCentre, 60);
        EXPECT_LE(costCentre, previous);
        previous = costCentre;
    }
    // The checks in the loop would also pass on an empty result, so at least one row is required.
    EXPECT_GT(rows, 0);
}

TEST_P(QbeButton, ChoicesStayUntilInicializar)
{
    select([](TFrmQbeSeleccion &dialog) {
        chooseCondition(dialog, "SEX_EMPL", QbeOperator::Equal, "F");
        chooseOrdering(dialog, "COD_CCOS", false);
    });
    // Kept as the reference for both later dialogs, since neither cancelling nor Inicializar may
    // change the query.
    const QString afterFirst = m_contracts->CommandText();

    bool shown = false;
    onModal<TFrmQbeSeleccion>([&shown](TFrmQbeSeleccion &dialog) {
        const QbeSelection kept = dialog.Seleccion();
        shown = kept.conditions.size() == 1 && kept.conditions[0].fieldName == "SEX_EMPL"
                && kept.conditions[0].value == "F" && kept.orderings.size() == 1
                && dialog.findControl<QListWidget>(QStringLiteral("LstOrden"))->item(0)->text()
                       == "COD_CCOS (Ascendente)";
        // ACT_USUA is in the dialog only after Inicializar(true); the fixture called it with
        // false, so here the field has no controls.
        EXPECT_EQ(dialog.findControl<TComboBox>(QStringLiteral("CmbOperador_ACT_USUA")), nullptr);
        press(dialog, "BtnCancelar");
    });
    m_qbe->Click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(m_contracts->CommandText(), afterFirst);

    // Clears the conditions and orderings kept by the button, while the dataset keeps its command
    // text.
    m_qbe->Inicializar(true);
    onModal<TFrmQbeSeleccion>([](TFrmQbeSeleccion &dialog) {
        const QbeSelection shown = dialog.Seleccion();
        EXPECT_TRUE(shown.conditions.isEmpty());
        EXPECT_TRUE(shown.orderings.isEmpty());
        EXPECT_NE(dialog.findControl<TComboBox>(QStringLiteral("CmbOperador_ACT_USUA")), nullptr);
        press(dialog, "BtnCancelar");
    });
    m_qbe->Click();
    EXPECT_EQ(m_contracts->CommandText(), afterFirst);
}

TEST_P(QbeButton, BadValueKeepsTheDialogOpenAndCancelChangesNothing)
{
    // Starts from a query without rows, so a selection applied by mistake would change both the
    // command text and, most likely, the row count.
    m_qbe->Kquery(QStringLiteral(" AND 1=0 "));
    const QString before = m_contracts->CommandText();
    ScriptedDialogs dialogs;
    bool stayedOpen = false;
    onModal<TFrmQbeSeleccion>([&](TFrmQbeSeleccion &dialog) {
        chooseCondition(dialog, "COD_CCOS", QbeOperator::Equal, "diez");
        press(dialog, "BtnAceptar");
        // Read right after the press, while the action still runs inside the dialog: it must still
        // be the active modal window and have no result yet. Cancel then ends it, or Click() would
        // not return.
        stayedOpen = QApplication::activeModalWidget() == &dialog && dialog.ModalResult() == mrNone;
        press(dialog, "BtnCancelar");
    });
    int clicks = 0;
    m_qbe->OnClick = [&clicks](TObject *) { ++clicks; };
    m_qbe->Click();
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(dialogs.requests().size(), 1);
    // The message has to quote the rejected text, so the user can see which entry was wrong.
    EXPECT_TRUE(dialogs.texts().value(0).contains("diez")) << dialogs.texts().value(0).toStdString();
    EXPECT_EQ(m_contracts->CommandText(), before);
    EXPECT_TRUE(m_contracts->Active());
    EXPECT_EQ(m_contracts->RecordCount(), 0);
    EXPECT_EQ(clicks, 1); // the bound handler runs after the dialog, also on Cancel
}

// A query that takes over the selection's WHERE clause as text gets the same contracts once the
// selection's parameters are copied to it by name.
TEST_P(QbeButton, WhereClauseCarriesOverWithItsParameters)
{
    select([](TFrmQbeSeleccion &dialog) {
        // The lower-case m finds rows stored as M because the button compares in upper case, and
        // that comparison is part of the clause carried over below.
        chooseCondition(dialog, "SEX_EMPL", QbeOperator::Equal, "m");
        chooseCondition(dialog, "COD_CCOS", QbeOperator::Greater, "20");
    });
    const QSet<QString> selected = contractKeys(*m_contracts);
    ASSERT_GT(selected.size(), 0);

    const QString text = m_contracts->CommandText();
    // Cuts from WHERE to the end, which takes in the join, the company and both conditions. No
    // ordering was chosen, so none comes along.
    const QString where = text.mid(text.toUpper().indexOf("WHERE"));
    SClientDataSet level(nullptr, QStringLiteral("QryContrNive"));
    level.SetRemoteServer(&m_connection);
    level.SetProviderName(QStringLiteral("DtsPContrNive"));
    // The aliases A and B must be those of the contracts query, because the copied clause refers
    // to them. The two columns are the ones contractKeys() reads.
    level.SQL().Add(QStringLiteral("SELECT A.COD_EMPL, A.NRO_CONT FROM NM_CONTR A, BI_EMPLE B"));
    level.SQL().Add(where);
    for (int i = 0; i < m_contracts->Params().Count(); ++i) {
        const TParam &source = m_contracts->Params()[i];
        // The parameters exist by now because the SQL text with their names was added first.
        // Matching by name keeps each value with its own placeholder, whatever the order.
        TParam &target = level.ParamByName(source.Name());
        target.SetDataType(source.DataType());
        target.SetValue(source.Value());
    }
    level.Open();
    EXPECT_EQ(contractKeys(level), selected);
}

INSTANTIATE_TEST_SUITE_P(Engines, QbeButton, testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const testing::TestParamInfo<Engine> &info) { return engineName(info.param); });
