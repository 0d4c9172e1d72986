/*
 * Checks how a client dataset keeps its SQL and what it sends when opened. The line list and the
 * command text are two views of the same statement, and the parameters are derived from it after
 * each edit. Opening hands text and parameter values to a provider, here one held in memory, so no
 * database is involved. Once open, the dataset refuses a new text until it is closed.
 */
#include "DataTestSupport.h"

#include "platform/rtl/DateTime.h"

namespace {

// One edit made on a new dataset, with the lines and the command text it must lead to.
struct TextCase
{
    const char *name;
    std::function<void(TClientDataSet &)> edit;
    QStringList lines;
    QString commandText;
};

TEST(CommandText, IsTheSqlLinesEachEndedByCrLf)
{
    // Reading the text ends each line with CR LF, the last one included, so "select a\r\nfrom t"
    // comes back two characters longer than it was assigned. A break at the end of an assigned
    // text closes its last line and adds no empty one: "a\nb\rc\r\n" gives three lines, not four.
    const TextCase cases[] = {
        {"lines read as text",
         [](TClientDataSet &ds) {
             ds.SQL().Add(QStringLiteral("select cod_prot, nom_prot"));
             ds.SQL().Add(QStringLiteral("from nm_tprot"));
         },
         {"select cod_prot, nom_prot", "from nm_tprot"}, "select cod_prot, nom_prot\r\nfrom nm_tprot\r\n"},
        {"assigning replaces the lines",
         [](TClientDataSet &ds) {
             // This line must be gone afterwards, since an assignment replaces the list instead of
             // extending it.
             ds.SQL().Add(QStringLiteral("old"));
             ds.SetCommandText(QStringLiteral("select a\r\nfrom t"));
         },
         {"select a", "from t"}, "select a\r\nfrom t\r\n"},
        {"any line break splits",
         [](TClientDataSet &ds) { ds.SetCommandText(QStringLiteral("a\nb\rc\r\n")); }, {"a", "b", "c"}, "a\r\nb\r\nc\r\n"},
        {"a line added after an assignment follows",
         [](TClientDataSet &ds) {
             // The assigned text has no break at its end, yet the line added next starts on its
             // own.
             ds.SetCommandText(QStringLiteral("select a from t\r\nwhere 1 = 1"));
             ds.SQL().Add(QStringLiteral("order by a"));
         },
         {"select a from t", "where 1 = 1", "order by a"}, "select a from t\r\nwhere 1 = 1\r\norder by a\r\n"},
        {"a line holding line breaks",
         [](TClientDataSet &ds) { ds.SQL().Add(QStringLiteral("select a\r\nfrom t")); },
         {"select a\r\nfrom t"}, "select a\r\nfrom t\r\n"},
        {"the text of such a line assigned back splits it",
         [](TClientDataSet &ds) {
             // Add keeps a text with breaks as one line, while an assignment splits it. Reading
             // the text and assigning it back therefore turns one line into two, although the
             // command text is the same before and after.
             ds.SQL().Add(QStringLiteral("select a\r\nfrom t"));
             ds.SetCommandText(ds.CommandText());
         },
         {"select a", "from t"}, "select a\r\nfrom t\r\n"},
        {"clearing", [](TClientDataSet &ds) { ds.SetCommandText(QString()); }, {}, ""},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new dataset for each case, so no lines carry over from the one before.
        TClientDataSet ds;
        c.edit(ds);
        EXPECT_EQ(ds.SQL().lines(), c.lines);
        EXPECT_EQ(ds.CommandText(), c.commandText);
    }
}

TEST(CommandText, GrownPieceByPieceWithItsParameters)
{
    TClientDataSet ds;
    ds.SetCommandText(QStringLiteral(" select sum(a.val_acum) as val_acum"));
    // The text read back already ends in CR LF, so each piece appended to it becomes a line of its
    // own. The spaces around the pieces are kept as they are.
    for (const char *piece : {" from nm_acumu a, nm_proto b ", " where a.cod_empr = b.cod_empr ",
                              "  and a.cod_empr = :codempr  ", "  and a.fec_acum >=:fecinic  ",
                              "  and a.fec_acum <=:fecfina  "})
        ds.SetCommandText(ds.CommandText() + QString::fromUtf8(piece));
    EXPECT_EQ(ds.CommandText(),
              QStringLiteral(" select sum(a.val_acum) as val_acum\r\n from nm_acumu a, nm_proto b \r\n"
                             " where a.cod_empr = b.cod_empr \r\n  and a.cod_empr = :codempr  \r\n"
                             "  and a.fec_acum >=:fecinic  \r\n  and a.fec_acum <=:fecfina  \r\n"));
    // Parameters stand in the order in which they appear: codempr, fecinic, fecfina. The last two
    // follow >= and <= without a space and must still be recognised.
    ASSERT_EQ(ds.Params().Count(), 3);
    EXPECT_EQ(ds.Params()[2].Name(), QStringLiteral("fecfina"));
}

TEST(CommandText, ParametersKeepTheirValuesAcrossEdits)
{
    TClientDataSet ds;
    ds.SQL().Add(QStringLiteral("select nom_ccos from gn_ccost"));
    ds.SQL().Add(QStringLiteral("where cod_empr = :codempr "));
    // Set before the statement is complete. The line added next derives the parameters again, and
    // the value 3 has to survive that.
    ds.ParamByName(QStringLiteral("codempr")).SetAsSmallInt(3);
    ds.SQL().Add(QStringLiteral("  and cod_ccos = :codccos"));
    ASSERT_EQ(ds.Params().Count(), 2);
    // Asked for in capitals, because parameter names are found without regard to case.
    EXPECT_EQ(ds.ParamByName(QStringLiteral("CODEMPR")).AsSmallInt(), 3);
    // A parameter that is new in the text starts as null.
    EXPECT_TRUE(ds.ParamByName(QStringLiteral("codccos")).IsNull());
}

TEST(ClientDataSet, FetchesFromItsProviderWithTheTextAndParameters)
{
    // The packet is what the provider answers with: one text column and a single row.
    ServedDataSet served(makePacket({{QStringLiteral("nom_ccos"), ftFixedChar, 90}}, {{Variant("Ventas")}}));
    TClientDataSet &ds = served.dataSet;
    ds.SetCommandText(QStringLiteral("select nom_ccos from gn_ccost where cod_ccos = :codccos"));
    ds.ParamByName(QStringLiteral("codccos")).SetAsSmallInt(7);
    ds.Open();
    ASSERT_EQ(served.provider.requests().size(), 1);
    const InMemoryProvider::Request &request = served.provider.requests().first();
    EXPECT_EQ(request.providerName, QStringLiteral("Rows"));
    EXPECT_EQ(request.commandText, ds.CommandText());
    // The value arrives as the 16-bit integer it was set as, and the text with the line end that
    // reading adds.
    EXPECT_EQ(request.paramValues, VariantList{Variant(int16_t(7))});
    EXPECT_EQ(ds.RecordCount(), 1);
    // Changing the text of an open dataset is an error that names the dataset.
    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.SetCommandText(QStringLiteral("other")); }),
              QStringLiteral("QryTest: Cannot perform this operation on an open dataset"));
    EXPECT_EQ(ds.SQL().Count(), 1);
}

TEST(ClientDataSet, MissingServerOrProviderIsAClearError)
{
    InMemoryProvider provider;
    TClientDataSet ds(nullptr, QStringLiteral("CdsTemporal"));
    // The checks come in a fixed order: the server first, then the provider name, and last whether
    // the server knows that provider. Each step below supplies what the previous error asked for.
    // The last message lacks the dataset's name in front.
    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.Open(); }), QStringLiteral("CdsTemporal: No remote server is assigned"));
    ds.SetRemoteServer(&provider);
    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.Open(); }), QStringLiteral("CdsTemporal: No provider name is assigned"));
    ds.SetProviderName(QStringLiteral("DtsPTemporal"));
    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.Open(); }), QStringLiteral("Provider 'DtsPTemporal' not found"));
    // None of the failed attempts may leave the dataset marked as open.
    EXPECT_FALSE(ds.Active());
}

} // namespace
