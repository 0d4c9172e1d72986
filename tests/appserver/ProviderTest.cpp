/*
 * Opens client data sets against the server's data providers and checks the rows, field types and
 * errors that come back, on each engine in turn. SetUp creates a demo database with 200 contracts
 * and logs in as ADMIN; several tests rely on that 200. A data set names a provider, carries SQL
 * text with :name markers and gets its values by name before it is opened. The admin connection to
 * the same database bypasses the providers: it inserts rows, counts them, or fetches raw rows from
 * which a figure is worked out a second time.
 */
#include "ContractsSql.h"
#include "LoginHelpers.h"
#include "TestDatabase.h"

#include "platform/data/ClientDataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "suite/appserver/SqlValues.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The sum text of the per-contract figures, piece by piece as the module grows it.
QString prototypeSum(const QString &column, const QString &table, const QString &dateColumn)
{
    // Table and column names are pasted into the text, so they must be plain identifiers; the six
    // values stay markers and are bound later. The join turns a prototype into its set of
    // concepts, and both date comparisons include their bound. The column name is also the alias,
    // which is how the result field gets its name.
    return " select sum(a." + column + ") as " + column + " from " + table + " a, nm_proto b "
           + " where a.cod_empr = b.cod_empr " + "  and a.cod_conc = b.cod_conc " + "  and a.cod_empr = :codempr  "
           + "  and a.cod_empl = :codempl  " + "  and a.nro_cont = :nrocont  " + "  and b.cod_prot = :codprot  "
           + "  and a." + dateColumn + " >=:fecinic  " + "  and a." + dateColumn + " <=:fecfina  ";
}

// The three values that pick out one contract. The employee code is a double because the column
// arrives as a float field, and the number is kept without the blanks that pad the column.
struct Contract
{
    int company;
    double employee;
    QString number;
};

class Providers : public testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT(GetParam());
        m_database = std::make_unique<TestDatabase>(GetParam(), 200);
        m_connection.ComputerName = m_database->computerName();
        // A failed assertion in SetUp keeps googletest from running the test body, so no test goes
        // on without a session.
        ASSERT_EQ(programLogin(m_connection, QStringLiteral("ADMIN"), m_database->tokenOf("ADMIN")).code, 0);
    }

    // Each list entry becomes one line of the statement. The data set is handed back unopened so
    // that the caller can still set parameters, and it must not outlive the fixture's connection,
    // whose address it is given.
    std::unique_ptr<TClientDataSet> query(const QString &provider, const QStringList &lines)
    {
        auto dataset = std::make_unique<TClientDataSet>();
        dataset->SetRemoteServer(&m_connection);
        dataset->SetProviderName(provider);
        for (const QString &line : lines)
            dataset->SQL().Add(line);
        return dataset;
    }

    int countOf(const QString &sql)
    {
        QSqlQuery &count = m_database->admin().run(sql);
        count.next();
        // The number is copied out before finish(), because a finished query no longer has a
        // current row to read from.
        const int result = count.value(0).toInt();
        count.finish();
        return result;
    }

    double sumThroughServer(const QString &text, const Contract &contract, int prototype, TDateTime from, TDateTime to)
    {
        TClientDataSet sum;
        sum.SetRemoteServer(&m_connection);
        sum.SetProviderName(QStringLiteral("DtsPTemporal"));
        sum.SetCommandText(text);
        // The company is bound as a 32-bit integer and the prototype as a 16-bit one, so the
        // server has to compare either width with the column.
        sum.ParamByName(QStringLiteral("codempr")).SetValue(int32_t(contract.company));
        sum.ParamByName(QStringLiteral("codempl")).SetValue(contract.employee);
        sum.ParamByName(QStringLiteral("nrocont")).SetValue(contract.number);
        sum.ParamByName(QStringLiteral("codprot")).SetValue(int16_t(prototype));
        sum.ParamByName(QStringLiteral("fecinic")).SetValue(Variant::fromDate(from));
        sum.ParamByName(QStringLiteral("fecfina")).SetValue(Variant::fromDate(to));
        sum.Open();
        // A sum without GROUP BY gives exactly one row even if nothing matches. EXPECT is used
        // because the ASSERT macros return without a value and so don't compile in a function that
        // returns a double.
        EXPECT_EQ(sum.RecordCount(), 1);
        return sum.Fields()[0]->AsFloat();
    }

    // The same figure from the raw rows, summed here.
    double sumByHand(const QString &table, const QString &column, const QString &dateColumn, const Contract &contract,
                     int prototype, TDateTime from, TDateTime to)
    {
        // The filtering, the join and the adding are all done in C++, so that this figure shares
        // none of them with the statement it is compared with.
        QSqlQuery &concepts = m_database->admin().run(
            QStringLiteral("SELECT COD_CONC FROM NM_PROTO WHERE COD_EMPR = ? AND COD_PROT = ?"),
            {contract.company, prototype});
        QSet<int> wanted;
        while (concepts.next())
            wanted.insert(concepts.value(0).toInt());
        concepts.finish();
        // The select list fixes the indexes used below: 0 company, 1 employee, 2 contract number,
        // 3 concept, 4 date and 5 the figure to add.
        QSqlQuery &rows = m_database->admin().run(
            QStringLiteral("SELECT COD_EMPR, COD_EMPL, NRO_CONT, COD_CONC, %1, %2 FROM %3").arg(dateColumn, column, table));
        // Stays 0 if no row matches, where the server's sum is null instead.
        double total = 0;
        while (rows.next()) {
            // Turning the engine's own date value into a TDateTime first lets one comparison serve
            // both engines.
            const TDateTime date = dateTimeFromSql(rows.value(4));
            // The contract number comes padded to the width of its column, and contract.number is
            // trimmed, so without trimmed() no row would match.
            if (rows.value(0).toInt() == contract.company && rows.value(1).toDouble() == contract.employee
                && rows.value(2).toString().trimmed() == contract.number && wanted.contains(rows.value(3).toInt())
                && date >= from && date <= to)
                total += rows.value(5).toDouble();
        }
        rows.finish();
        return total;
    }

    QVector<Contract> someContracts(int count)
    {
        // The ordering makes every run pick the same contracts. Fewer than count come back if the
        // table runs out.
        QSqlQuery &rows = m_database->admin().run(
            QStringLiteral("SELECT COD_EMPR, COD_EMPL, NRO_CONT FROM NM_CONTR ORDER BY NRO_CONT"));
        QVector<Contract> contracts;
        while (rows.next() && contracts.size() < count)
            contracts.append({rows.value(0).toInt(), rows.value(1).toDouble(), rows.value(2).toString().trimmed()});
        rows.finish();
        return contracts;
    }

    std::unique_ptr<TestDatabase> m_database;
    SDCOMConnection m_connection;
};

TEST_P(Providers, ContractsQueryHasTheFieldsOfTheForm)
{
    auto contracts = query(QStringLiteral("DtsPNmContr"), contractsLines);
    contracts->Open();
    // The inner join with the employees must find exactly one for each of the 200 contracts; a
    // missing or doubled employee would change the count.
    EXPECT_EQ(contracts->RecordCount(), 200);
    ASSERT_EQ(contracts->FieldCount(), 35);
    struct Expected
    {
        const char *name;
        TFieldType type;
        int size;
    };
    // A sample of 16 of the 35 fields. The size is the declared width for fixed-width text and 0
    // for the other types.
    const Expected expected[] = {
        {"ACT_USUA", ftFixedChar, 8}, {"ACT_HORA", ftDateTime, 0}, {"COD_EMPR", ftSmallint, 0},
        {"COD_EMPL", ftFloat, 0},     {"NOM_EMPL", ftFixedChar, 25}, {"NRO_CONT", ftFixedChar, 12},
        {"FEC_VENC", ftDateTime, 0},  {"COD_CARG", ftFixedChar, 6}, {"COD_ESCA", ftFixedChar, 5},
        {"COD_AREA", ftInteger, 0},   {"COD_INTE", ftFixedChar, 6}, {"FEC_NACI", ftDateTime, 0},
        {"COD_ARBO", ftSmallint, 0},  {"RMT_NIVE", ftInteger, 0},   {"COD_NIV7", ftInteger, 0},
        {"IND_ACTI", ftFixedChar, 1},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.name);
        TField *field = contracts->FindField(QString::fromLatin1(e.name));
        ASSERT_NE(field, nullptr);
        // PostgreSQL folds unquoted names to lower case, so this exact comparison requires the
        // upper-case form to be restored for that engine.
        EXPECT_EQ(field->FieldName(), QString::fromLatin1(e.name));
        EXPECT_EQ(field->DataType(), e.type);
        EXPECT_EQ(field->Size(), e.size);
    }
    // The value keeps its trailing blanks up to the full 12 characters. Code that compares
    // contract numbers has to trim them or pad the other side.
    EXPECT_EQ(contracts->FieldByName(QStringLiteral("NRO_CONT"))->AsString().size(), 12);
}

TEST_P(Providers, SelectionThatMatchesNothingStillGivesTheColumns)
{
    // The statement ends inside its WHERE clause, so one more line starting with AND narrows it
    // without touching the rest.
    auto contracts = query(QStringLiteral("DtsPNmContr"), contractsLines + QStringList{" AND 1=0 "});
    contracts->Open();
    EXPECT_EQ(contracts->RecordCount(), 0);
    EXPECT_EQ(contracts->FieldCount(), 35);
    // With no row to look at, the type can only come from the column itself, not from a value.
    EXPECT_EQ(contracts->FieldByName(QStringLiteral("COD_CCOS"))->DataType(), ftSmallint);
}

TEST_P(Providers, LookupsOfTheDataModule)
{
    struct Case
    {
        const char *provider;
        QStringList lines;
        QVector<QPair<QString, Variant>> params;
        const char *field;
        // Null means that no row is expected, which is not the same as an empty text: that would
        // stand for one row with an empty field.
        QString expected;
    };
    // Fixed-width text is expected with its padding: "Salarios" has 8 characters, so 32 blanks
    // follow it to fill a column of 40. The number 103 is read as text from an integer column and
    // has none.
    const Case cases[] = {
        {"DtsPGnCcost",
         {"select cod_ccos, nom_ccos from gn_ccost", "where cod_empr = :codempr ", "  and cod_ccos = :codccos"},
         {{"codempr", int16_t(1)}, {"codccos", int16_t(10)}},
         "nom_ccos",
         QString::fromUtf8("Administración").leftJustified(90)},
        {"DtsPNmTProt",
         {"select cod_prot, nom_prot", "from nm_tprot", "where cod_empr = :codempr", "  and cod_prot = :codprot"},
         {{"codempr", int16_t(2)}, {"codprot", int16_t(20)}},
         "nom_prot",
         QStringLiteral("Salarios").leftJustified(40)},
        {"DtsPGnNivel",
         {"select nom_nive", "from gn_nivel", "where cod_empr = :codempr", "  and cod_arbo = :codarbo",
          "  and ide_arbo = :idearbo", "  and num_nive = :numnive", "  and cod_nive = :codnive"},
         {{"codempr", int16_t(1)}, {"codarbo", int16_t(1)}, {"idearbo", QStringLiteral("ORG")},
          {"numnive", int16_t(2)}, {"codnive", int16_t(2)}},
         "nom_nive",
         QString::fromUtf8("Medellín").leftJustified(40)},
        {"DtsPNiveles",
         {"select a.cod_nive, a.nom_nive, b.rmt_ante, a.num_nive", "from gn_nivel a, gn_anive b",
          "where a.cod_empr = b.cod_empr", "  and a.cod_arbo = b.cod_arbo", "  and a.ide_arbo = b.ide_arbo",
          "  and a.num_nive = b.num_nive", "  and a.cod_nive = b.cod_nive", "  and a.cod_empr = :codempr",
          "  and a.cod_arbo = :codarbo", "  and a.ide_arbo = :idearbo", "  and b.rmt_aniv = :rmtaniv"},
         {{"codempr", int16_t(1)}, {"codarbo", int16_t(1)}, {"idearbo", QStringLiteral("ORG")},
          {"rmtaniv", int32_t(203)}},
         "rmt_ante",
         QStringLiteral("103")},
        // A marker used twice binds one value in both places.
        {"DtsPTemporal",
         {"select nom_ccos from gn_ccost where cod_empr = :codempr", " and cod_ccos >= :codccos and cod_ccos <= :codccos"},
         {{"codempr", int16_t(3)}, {"codccos", int16_t(40)}},
         "nom_ccos",
         QString::fromUtf8("Producción").leftJustified(90)},
        // A node the tree does not have gives no row.
        {"DtsPGnNivel",
         {"select nom_nive", "from gn_nivel", "where cod_empr = :codempr", "  and cod_arbo = :codarbo",
          "  and ide_arbo = :idearbo", "  and num_nive = :numnive", "  and cod_nive = :codnive"},
         {{"codempr", int16_t(1)}, {"codarbo", int16_t(1)}, {"idearbo", QStringLiteral("ORG")},
          {"numnive", int16_t(2)}, {"codnive", int16_t(99)}},
         "nom_nive",
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.provider);
        auto dataset = query(QString::fromLatin1(c.provider), c.lines);
        for (const auto &[name, value] : c.params)
            dataset->ParamByName(name).SetValue(value);
        dataset->Open();
        // Must stop the case on a wrong count, since reading a field below needs a current row.
        ASSERT_EQ(dataset->RecordCount(), c.expected.isNull() ? 0 : 1);
        if (!c.expected.isNull()) {
            EXPECT_EQ(dataset->FieldByName(QString::fromLatin1(c.field))->AsString(), c.expected);
        }
    }
}

TEST_P(Providers, CompanyHeaderRunsTheServersStatement)
{
    TClientDataSet header;
    header.SetRemoteServer(&m_connection);
    header.SetProviderName(QStringLiteral("DtsGnEmpre"));
    // The client's text is not the server's: it is ignored.
    header.SetCommandText(QStringLiteral("DELETE FROM GN_EMPRE"));
    // The text set above has no marker called PSM_COD_EMPR, so the parameter list is emptied and
    // the one parameter that the server's own statement needs is created by hand.
    header.Params().Clear();
    header.Params().CreateParam(ftSmallint, QStringLiteral("PSM_COD_EMPR"), ptInput).SetAsSmallInt(2);
    header.Open();
    ASSERT_EQ(header.RecordCount(), 1);
    const QStringList names = {"COD_EMPR", "INI_EMPR", "NOM_EMPR", "BMP_REPO", "NIT_EMPR", "PAI_EMPR"};
    ASSERT_EQ(header.FieldCount(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(header.Fields()[i]->FieldName(), names[i]);
    EXPECT_EQ(header.FieldByName(QStringLiteral("INI_EMPR"))->AsString().trimmed(), "COMCARIBE");
    EXPECT_EQ(header.FieldByName(QStringLiteral("NIT_EMPR"))->AsFloat(), 800987654.0);
    EXPECT_EQ(header.FieldByName(QStringLiteral("BMP_REPO"))->DataType(), ftBlob);
    // A PNG image starts with byte 0x89 and the letters PNG. The hex escape in the literal ends
    // before the P, which is not a hex digit.
    EXPECT_TRUE(header.FieldByName(QStringLiteral("BMP_REPO"))->Value().toBytes().startsWith("\x89PNG"));
    // All three companies are still there, so the DELETE passed as command text was not run along
    // with the server's statement.
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM GN_EMPRE")), 3);
}

TEST_P(Providers, SumsMatchTheRowsSummedHere)
{
    const TDateTime first = EncodeDate(2024, 3, 1);
    struct Period
    {
        TDateTime from;
        TDateTime to;
    };
    // Half a month, a whole month and three months. The third starts earlier, so it takes in rows
    // that the first two must leave out.
    const Period periods[] = {{first, EncodeDate(2024, 3, 15)}, {first, EncodeDate(2024, 3, 31)},
                              {EncodeDate(2024, 1, 1), EncodeDate(2024, 3, 31)}};
    struct Figure
    {
        const char *table;
        const char *column;
        const char *dateColumn;
        int prototype;
    };
    // Table and column names come in both upper and lower case, which works because neither engine
    // tells unquoted names apart by case.
    const Figure figures[] = {
        {"NM_FASOP", "VAL_ACUM", "fec_proc", 10}, {"nm_acumu", "val_acum", "fec_acum", 20},
        {"nm_acumu", "can_acum", "fec_acum", 30}, {"nm_acumu", "can_acum", "fec_acum", 40},
        {"nm_preno", "can_acum", "fec_acum", 50}, {"nm_preno", "val_acum", "fec_acum", 20},
    };
    // 12 contracts, 6 figures and 3 periods make 216 comparisons for each engine.
    for (const Contract &contract : someContracts(12)) {
        for (const Figure &figure : figures) {
            for (const Period &period : periods) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(contract.number, figure.table).arg(figure.prototype)
                                 .arg(period.to).toStdString());
                const QString text = prototypeSum(figure.column, figure.table, figure.dateColumn);
                // The database and the loop may add the same rows in a different order, which can
                // change the last digits of a double; EXPECT_DOUBLE_EQ allows for a few units in
                // the last place.
                EXPECT_DOUBLE_EQ(sumThroughServer(text, contract, figure.prototype, period.from, period.to),
                                 sumByHand(figure.table, figure.column, figure.dateColumn, contract, figure.prototype,
                                           period.from, period.to));
            }
        }
    }
}

TEST_P(Providers, BothBoundsOfThePeriodAreInside)
{
    // The inserted rows are meant to be the only ones for this contract, so the sums below can be
    // given as fixed numbers.
    const Contract contract{1, 55.0, QStringLiteral("BORDE")};
    // One row of 100 for each day: the two bounds, the day before the first and the day after the
    // last. An error at either end changes the sum by a full 100.
    for (const char *day : {"2024-02-29 00:00:00", "2024-03-01 00:00:00", "2024-03-15 00:00:00", "2024-03-16 00:00:00"}) {
        m_database->admin().run(QStringLiteral("INSERT INTO NM_ACUMU (COD_EMPR, COD_EMPL, NRO_CONT, COD_CONC, FEC_ACUM, "
                                               "VAL_ACUM, CAN_ACUM) VALUES (1, 55, 'BORDE', 1, ?, 100, 1)"),
                                {QString::fromLatin1(day)});
    }
    const QString text = prototypeSum(QStringLiteral("val_acum"), QStringLiteral("nm_acumu"), QStringLiteral("fec_acum"));
    // March 1 and March 15 count and the days outside don't, which gives 200. The rows count at
    // all only because prototype 20 of company 1 includes concept 1.
    EXPECT_EQ(sumThroughServer(text, contract, 20, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 15)), 200.0);
    // A period that starts and ends on the same day still holds that day's row; a strict
    // comparison at either end would find nothing.
    EXPECT_EQ(sumThroughServer(text, contract, 20, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 1)), 100.0);
}

TEST_P(Providers, SumOverNoRowsIsOneNullRow)
{
    // Built by hand instead of through sumThroughServer, which returns a plain double and so can't
    // show whether the sum was null.
    TClientDataSet sum;
    sum.SetRemoteServer(&m_connection);
    sum.SetProviderName(QStringLiteral("DtsPTemporal"));
    sum.SetCommandText(prototypeSum(QStringLiteral("VAL_ACUM"), QStringLiteral("NM_FASOP"), QStringLiteral("fec_proc")));
    const Contract nobody{1, 1.0, QStringLiteral("NINGUNO")};
    sum.ParamByName(QStringLiteral("codempr")).SetValue(int32_t(nobody.company));
    sum.ParamByName(QStringLiteral("codempl")).SetValue(nobody.employee);
    sum.ParamByName(QStringLiteral("nrocont")).SetValue(nobody.number);
    sum.ParamByName(QStringLiteral("codprot")).SetValue(int16_t(10));
    sum.ParamByName(QStringLiteral("fecinic")).SetValue(Variant::fromDate(EncodeDate(2024, 3, 1)));
    sum.ParamByName(QStringLiteral("fecfina")).SetValue(Variant::fromDate(EncodeDate(2024, 3, 31)));
    sum.Open();
    ASSERT_EQ(sum.RecordCount(), 1);
    EXPECT_EQ(sum.Fields()[0]->FieldName(), "VAL_ACUM");
    // The field is a float although its only value is null, so the type can't be taken from the
    // data.
    EXPECT_EQ(sum.Fields()[0]->DataType(), ftFloat);
    EXPECT_TRUE(sum.Fields()[0]->IsNull());
}

TEST_P(Providers, LevelQueriesComeInTheirOrder)
{
    // Both statements share these two join conditions. The last entry is empty and puts a blank
    // line into the SQL, which must do no harm.
    QStringList where = {"WHERE A.COD_EMPR = B.COD_EMPR", "  AND A.COD_EMPL = B.COD_EMPL", ""};
    // Orders by the three level columns. Joining GN_NIVEL at level 3 must match once for each
    // contract, or the count of 200 below would not hold.
    const QStringList levels = QStringList{"SELECT A.COD_NIV1 AS COD_CIUD,", "A.COD_NIV2 AS COD_CLIE,",
                                           " A.COD_NIV3 AS COD_NIVE,",
                                           "A.COD_EMPL, A.NRO_CONT, B.SEX_EMPL, A.COD_ARBO, A.IDE_ARBO",
                                           "FROM NM_CONTR A, BI_EMPLE B, GN_NIVEL C"}
                               + where
                               + QStringList{"  AND A.COD_EMPR = C.COD_EMPR", "  AND A.COD_ARBO = C.COD_ARBO",
                                             "  AND A.IDE_ARBO = C.IDE_ARBO", "  AND A.COD_NIV3 = C.COD_NIVE",
                                             "  AND C.NUM_NIVE = 3", "ORDER BY ", "A.COD_NIV1,", "A.COD_NIV2,",
                                             "A.COD_NIV3", ",A.COD_CCOS "};
    // The constant 0 stands in for the second level, so that this statement gives the same eight
    // column names as the other and the checks below fit both.
    const QStringList rmt = QStringList{"SELECT A.COD_NIV1 AS COD_CIUD, ", "0 AS COD_CLIE, ", " A.RMT_NIVE AS COD_NIVE, ",
                                        " A.COD_EMPL, A.NRO_CONT, B.SEX_EMPL, A.COD_ARBO, A.IDE_ARBO ",
                                        " FROM NM_CONTR A, BI_EMPLE B "}
                            + where + QStringList{" ORDER BY ", "A.COD_NIV1,", " A.RMT_NIVE "};
    const QStringList columns = {"COD_CIUD", "COD_CLIE", "COD_NIVE", "COD_EMPL", "NRO_CONT", "SEX_EMPL", "COD_ARBO", "IDE_ARBO"};
    for (const QStringList &lines : {levels, rmt}) {
        SCOPED_TRACE(lines.first().toStdString());
        auto dataset = query(QStringLiteral("DtsPContrNive"), lines);
        dataset->Open();
        EXPECT_EQ(dataset->RecordCount(), 200);
        ASSERT_EQ(dataset->FieldCount(), columns.size());
        for (int i = 0; i < columns.size(); ++i)
            EXPECT_EQ(dataset->Fields()[i]->FieldName(), columns[i]);
        // Starts empty, and an empty vector sorts before any other, so the first row passes
        // without a special case.
        QVector<int> previous;
        for (dataset->First(); !dataset->Eof(); dataset->Next()) {
            const QVector<int> key = {dataset->Fields()[0]->AsInteger(), dataset->Fields()[1]->AsInteger(),
                                      dataset->Fields()[2]->AsInteger()};
            // Vectors compare element by element from the left, just as ORDER BY ranks its keys:
            // {1, 2, 9} may come before {1, 3, 0} but not after it. Equal keys may follow each
            // other.
            EXPECT_LE(previous, key);
            previous = key;
        }
    }
}

TEST_P(Providers, WritesAndTricksAreRefusedAndHarmNothing)
{
    // Taken before the attempts, so the final check shows that no contract was added or removed,
    // whatever errors were raised.
    const int before = countOf(QStringLiteral("SELECT COUNT(*) FROM NM_CONTR"));
    // Plain writes come first, then a second statement after a semicolon. In the one with 'a'' the
    // doubled quote keeps the string open, so the first semicolon and the dashes are only text;
    // the string closes later, and the DELETE after that is a real second statement.
    const QStringList attempts = {
        "DELETE FROM NM_CONTR",
        "UPDATE NM_CONTR SET COD_CCOS = 0",
        "INSERT INTO GN_CCOST (COD_EMPR, COD_CCOS, NOM_CCOS) VALUES (9, 9, 'x')",
        "DROP TABLE NM_CONTR",
        "SELECT 1; DELETE FROM NM_CONTR",
        "SELECT 1 /* */; DELETE FROM NM_CONTR",
        "SELECT 'a'';DELETE FROM NM_CONTR;--' ; DELETE FROM NM_CONTR",
        "PRAGMA query_only = 0",
        "ATTACH DATABASE 'x.db' AS x",
    };
    for (const QString &sql : attempts) {
        SCOPED_TRACE(sql.toStdString());
        TClientDataSet attempt;
        attempt.SetRemoteServer(&m_connection);
        attempt.SetProviderName(QStringLiteral("DtsPTemporal"));
        attempt.SetCommandText(sql);
        // The refusal comes when the data set is opened; setting the text raises nothing.
        EXPECT_THROW(attempt.Open(), EDatabaseError);
    }
    // Values are bound, never spliced: they match nothing and run nothing.
    for (const QString &value : {QStringLiteral("1 OR 1=1"), QStringLiteral("'; DROP TABLE NM_CONTR; --"),
                                 QStringLiteral("' OR '1'='1")}) {
        SCOPED_TRACE(value.toStdString());
        // The value takes the place of a marker and is compared as a whole with the contract
        // number, so quotes and semicolons in it are ordinary characters.
        auto contracts = query(QStringLiteral("DtsPNmContr"), contractsLines + QStringList{"  AND A.NRO_CONT = :nrocont"});
        contracts->ParamByName(QStringLiteral("nrocont")).SetValue(value);
        contracts->Open();
        EXPECT_EQ(contracts->RecordCount(), 0);
    }
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM NM_CONTR")), before);
}

// On PostgreSQL the role client SQL runs as refuses writes by itself, whatever passed the guard.
TEST_P(Providers, ClientRoleCannotWriteByItself)
{
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "client SQL on SQLite has no role of its own";
    // A copy, so that the changed user and password don't affect the location the fixture uses.
    DatabaseLocation asReader = m_database->location();
    asReader.userName = asReader.clientReaderName();
    asReader.password = DatabaseLocation::clientReaderPassword();
    // ReadWrite is asked for on purpose: the refusals below must come from the rights of the role
    // and not from a connection opened read-only.
    SqlConnection reader(asReader, SqlConnection::Access::ReadWrite);
    // Covers changing data, creating lasting and temporary tables, and reading a table that
    // belongs to the server.
    for (const char *sql : {"DELETE FROM NM_CONTR", "CREATE TABLE x (a INTEGER)", "CREATE TEMPORARY TABLE x (a INTEGER)",
                            "SELECT * FROM srv_user"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(reader.execute(QString::fromLatin1(sql)), EDatabaseError);
    }
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM NM_CONTR")), 200);
}

TEST_P(Providers, ServerTablesAreNotForClients)
{
    // SQLite has no role to refuse this, so on that engine the provider's own path must turn the
    // statement down.
    auto users = query(QStringLiteral("DtsPTemporal"), {"SELECT user_code, password_hash FROM srv_user"});
    EXPECT_THROW(users->Open(), EDatabaseError);
}

TEST_P(Providers, DatabaseErrorsKeepTheDatabasesMessage)
{
    auto broken = query(QStringLiteral("DtsPTemporal"), {"SELECT NO_SUCH_COLUMN FROM NM_CONTR"});
    try {
        broken->Open();
        FAIL() << "no error";
    } catch (const EDatabaseError &error) {
        // PostgreSQL reports the name folded to lower case, while SQLite repeats it as written,
        // hence the comparison without regard to case.
        EXPECT_TRUE(error.message().contains(QStringLiteral("no_such_column"), Qt::CaseInsensitive))
            << error.message().toStdString();
    }
    // An unknown provider name is accepted when it is set and reported only when the data set is
    // opened.
    auto unknown = query(QStringLiteral("DtsPNoExiste"), {"SELECT 1"});
    EXPECT_THROW(unknown->Open(), EDatabaseError);
    // The session goes on after a failed statement.
    auto contracts = query(QStringLiteral("DtsPNmContr"), contractsLines);
    // PostgreSQL refuses further statements in a transaction that has failed until it is rolled
    // back, so this works only if the errors above left no such transaction open.
    contracts->Open();
    EXPECT_EQ(contracts->RecordCount(), 200);
}

// The same tests run on both engines, so an expectation above has to hold for either one unless
// the test skips itself, as ClientRoleCannotWriteByItself does on SQLite.
INSTANTIATE_TEST_SUITE_P(Engines, Providers, testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return std::string(engineName(info.param)); });

} // namespace
