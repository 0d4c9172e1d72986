// The contract selection of "&Selección" on the contracts query.
#include "tests/dane/support/DaneModuleTest.h"

#include "dane/DTovrike.h"
#include "dane/UTovrike.h"
#include "suite/mendrel/QbeDialog.h"
#include "suite/mendrel/SClientDataSet.h"
#include "suite/mendrel/controls/TZorvanDBgrid.h"
#include "platform/vcl/StdCtrls.h"

#include <QRegularExpression>

namespace {

using ContractSelection = DaneModuleTest;

// Counts whole words in either case, those of subqueries included. A result of 1 means the chosen
// condition was joined to the stored WHERE; 2 would mean a second clause had been appended.
int wheres(const QString &commandText)
{
    return int(commandText.count(QRegularExpression(QStringLiteral("\\bWHERE\\b"),
                                                    QRegularExpression::CaseInsensitiveOption)));
}

TEST_F(ContractSelection, AddsItsConditionsToTheStoredWhereOfTheContracts)
{
    server().clear();
    selectWhere(QStringLiteral("COD_CCOS"), QbeOperator::Equal, QStringLiteral("10"));
    EXPECT_EQ(takeErrors(), QStringList());
    const auto requests = server().requestsOf(QStringLiteral("DtsPNmContr"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(wheres(requests[0].commandText), 1) << requests[0].commandText.toStdString();
    SClientDataSet &contracts = *dtm().QryNmContr;
    // Fatal because the loop below would pass on an empty set without checking anything.
    ASSERT_GT(contracts.RecordCount(), 0);
    for (contracts.First(); !contracts.Eof(); contracts.Next()) {
        // The company comes from the stored condition and the cost centre from the selection;
        // checking both on each row shows that neither displaced the other.
        EXPECT_EQ(contracts.FieldByName(QStringLiteral("COD_EMPR"))->AsInteger(), 1);
        EXPECT_EQ(contracts.FieldByName(QStringLiteral("COD_CCOS"))->AsInteger(), 10);
    }
}

// Records what the user and the program can see of the first selection, lets the next one fail on
// the server, and expects all of it unchanged after the dialog is cancelled.
TEST_F(ContractSelection, ASelectionTheServerRefusesShowsItsErrorAndLosesNothing)
{
    selectWhere(QStringLiteral("COD_CCOS"), QbeOperator::Equal, QStringLiteral("10"));
    SClientDataSet &contracts = *dtm().QryNmContr;
    const QString text = contracts.CommandText();
    const int rows = contracts.RecordCount();
    const QString caption = form().LblNroRegi->Caption();
    const QStringList columns = form().DBGFrm->columnTitles();
    // Names and values together, so a parameter that keeps its name but takes the refused value 20
    // is noticed.
    const auto parameterValues = [&contracts] {
        QStringList values;
        for (int i = 0; i < contracts.Params().Count(); ++i)
            values << contracts.Params()[i].Name() + u'=' + contracts.Params()[i].AsString();
        return values;
    };
    const QStringList parameters = parameterValues();
    ASSERT_GT(rows, 0);
    // Two empty lists would compare equal and prove nothing about the parameters.
    ASSERT_FALSE(parameters.isEmpty());

    // Armed before the dialog opens, since the request goes out when its accept button is pressed.
    // It affects one request: the selection at the end of the test succeeds.
    server().failNext(QStringLiteral("DtsPNmContr"), QStringLiteral("near \"WHERE\": syntax error"));
    select([this](TFrmQbeSeleccion &dialog) {
        chooseCondition(dialog, QStringLiteral("COD_CCOS"), QbeOperator::Equal, QStringLiteral("20"));
        press(dialog, QStringLiteral("BtnAceptar"));
        // The error is collected while the dialog is still open, which shows that it was reported
        // at the press and not on closing.
        ASSERT_EQ(takeErrors().size(), 1);
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays for the user to mend the choice";
        press(dialog, QStringLiteral("BtnCancelar"));
    });

    // The query must still be open on the rows of cost centre 10, not merely have its old text
    // back.
    EXPECT_TRUE(contracts.Active());
    EXPECT_EQ(contracts.CommandText(), text);
    EXPECT_EQ(parameterValues(), parameters);
    EXPECT_EQ(contracts.RecordCount(), rows);
    EXPECT_EQ(form().LblNroRegi->Caption(), caption);
    EXPECT_EQ(form().DBGFrm->columnTitles(), columns);

    // The dialog still offers the fields, and the next selection works.
    selectWhere(QStringLiteral("COD_CCOS"), QbeOperator::Equal, QStringLiteral("20"));
    EXPECT_EQ(takeErrors(), QStringList());
    ASSERT_GT(contracts.RecordCount(), 0);
    EXPECT_EQ(contracts.FieldByName(QStringLiteral("COD_CCOS"))->AsInteger(), 20);
}

} // namespace
