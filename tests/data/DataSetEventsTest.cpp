/*
 * Checks which events a client dataset fires, in what order and on which row, while it opens,
 * moves, searches, closes or fails. A fixture serves three rows from an in-memory provider and
 * lets its handlers write to one log, which the tests compare with the expected sequence along
 * with Bof, Eof and RecNo. The later tests build their own dataset and count events or data source
 * signals instead. They cover a dataset without calculated fields, a closed one, one whose
 * controls are disabled and one destroyed while a data source still refers to it.
 */
#include "DataTestSupport.h"

#include "platform/data/DataSource.h"

#include <functional>

namespace {

const QVector<ColumnDef> idColumns = {{QStringLiteral("ID"), ftInteger}, {QStringLiteral("NAME"), ftString, 10}};

// The IDs equal the one-based record numbers, so "Scroll 2" in a log also means RecNo 2.
DataPacket threeRows()
{
    return makePacket(idColumns, {{Variant(1), Variant("one")}, {Variant(2), Variant("two")}, {Variant(3), Variant("three")}});
}

// A dataset with a calculated field whose events write what they see into a log.
class EventLog : public ::testing::Test
{
protected:
    EventLog()
    {
        // The command text chooses the result: text containing "empty" gives the columns without
        // rows, and other text, the cleared one included, gives the three rows.
        served.provider.setHandler(QStringLiteral("Rows"), [](const QString &commandText, const TParams &) {
            return commandText.contains(QStringLiteral("empty")) ? DataPacket(idColumns) : threeRows();
        });
        // Only ID and LABEL get field objects; the NAME column is served without one. LABEL
        // matches no column, so it has to be calculated: a data field without a column would make
        // the open fail.
        id.SetFieldName(QStringLiteral("ID"));
        id.SetDataSet(&ds);
        label.SetFieldName(QStringLiteral("LABEL"));
        label.SetFieldKind(fkCalculated);
        label.SetDataSet(&ds);
        ds.BeforeOpen = [this](TDataSet *) { log << QStringLiteral("BeforeOpen"); };
        ds.AfterOpen = [this](TDataSet *) { log << QStringLiteral("AfterOpen"); };
        ds.BeforeClose = [this](TDataSet *) { log << QStringLiteral("BeforeClose"); };
        ds.AfterClose = [this](TDataSet *) { log << QStringLiteral("AfterClose"); };
        ds.AfterScroll = [this](TDataSet *) { log << QStringLiteral("Scroll %1").arg(id.AsInteger()); };
        // By the time this runs, id already reads the row being calculated, so the log shows the
        // row arrived at and not the one left.
        ds.OnCalcFields = [this](TDataSet *) {
            log << QStringLiteral("Calc %1").arg(id.AsInteger());
            label.SetAsString(QStringLiteral("row %1").arg(id.AsInteger()));
        };
    }

    // Declared first because ds refers into it. Members are destroyed in reverse order, so the
    // fields go before the dataset they are attached to.
    ServedDataSet served{threeRows()};
    TClientDataSet &ds = served.dataSet;
    TIntegerField id{nullptr, QStringLiteral("QryTestID")};
    TStringField label{nullptr, QStringLiteral("QryTestLABEL"), 20};
    QStringList log;
};

// One move: prepare brings the dataset to its starting position, act makes the move, and the other
// members give the log and the position expected afterwards.
struct EventCase
{
    const char *name;
    std::function<void(TClientDataSet &)> prepare; // before the log starts
    std::function<void(TClientDataSet &)> act;
    QStringList events;
    bool bof;
    bool eof;
    // Counts from 1; 0 means no current row, as when the dataset is empty or closed.
    int recNo;
};

void openRows(TClientDataSet &ds)
{
    ds.Open();
}

// The calculation for a row comes before the event that announces it, and on opening AfterOpen
// comes before the first scroll. Prior on the first row and Next on the last log nothing, yet
// First on the first row still calculates and scrolls.
TEST_F(EventLog, OrderOfEveryMove)
{
    const auto none = [](TClientDataSet &) {};
    // Last also sets Eof. SetRecNo(3) reaches the same row with Eof still false, which is why the
    // "next on the last row" case uses that instead.
    const auto toLast = [](TClientDataSet &ds) { ds.Open(); ds.Last(); };
    const EventCase cases[] = {
        {"open with rows", none, openRows, {"BeforeOpen", "Calc 1", "AfterOpen", "Scroll 1"}, true, false, 1},
        {"open empty", [](TClientDataSet &ds) { ds.SetCommandText(QStringLiteral("empty")); }, openRows,
         {"BeforeOpen", "AfterOpen"}, true, true, 0},
        {"next", openRows, [](TClientDataSet &ds) { ds.Next(); }, {"Calc 2", "Scroll 2"}, false, false, 2},
        {"first on the first row", openRows, [](TClientDataSet &ds) { ds.First(); }, {"Calc 1", "Scroll 1"}, true, false, 1},
        {"prior on the first row", openRows, [](TClientDataSet &ds) { ds.Prior(); }, {}, true, false, 1},
        {"last", openRows, [](TClientDataSet &ds) { ds.Last(); }, {"Calc 3", "Scroll 3"}, false, true, 3},
        {"prior from the last", toLast, [](TClientDataSet &ds) { ds.Prior(); }, {"Calc 2", "Scroll 2"}, false, false, 2},
        {"next on the last row", [](TClientDataSet &ds) { ds.Open(); ds.SetRecNo(3); }, [](TClientDataSet &ds) { ds.Next(); },
         {}, false, true, 3},
        {"next past the end", toLast, [](TClientDataSet &ds) { ds.Next(); }, {}, false, true, 3},
        {"walk to the end", none,
         [](TClientDataSet &ds) {
             // The third Next finds no further row: it sets Eof and logs nothing, so the log ends
             // with "Scroll 3" and RecNo stays 3.
             for (ds.Open(); !ds.Eof(); ds.Next()) {
             }
         },
         {"BeforeOpen", "Calc 1", "AfterOpen", "Scroll 1", "Calc 2", "Scroll 2", "Calc 3", "Scroll 3"}, false, true, 3},
        {"locate found", openRows, [](TClientDataSet &ds) { EXPECT_TRUE(ds.Locate(QStringLiteral("ID"), Variant(2))); },
         {"Calc 2", "Scroll 2"}, false, false, 2},
        {"locate not found", openRows, [](TClientDataSet &ds) { EXPECT_FALSE(ds.Locate(QStringLiteral("ID"), Variant(9))); },
         {}, true, false, 1},
        {"locate from the end", toLast, [](TClientDataSet &ds) { EXPECT_TRUE(ds.Locate(QStringLiteral("ID"), Variant(1))); },
         {"Calc 1", "Scroll 1"}, false, false, 1},
        {"bookmark", [](TClientDataSet &ds) { ds.Open(); ds.Next(); },
         [](TClientDataSet &ds) {
             // Row 2 is marked, Last logs row 3, and the way back calculates and scrolls for row 2
             // again and clears Eof.
             const TBookmark mark = ds.GetBookmark();
             ds.Last();
             ds.GotoBookmark(mark);
         },
         {"Calc 3", "Scroll 3", "Calc 2", "Scroll 2"}, false, false, 2},
        {"record number", openRows, [](TClientDataSet &ds) { ds.SetRecNo(3); }, {"Calc 3", "Scroll 3"}, false, false, 3},
        {"close", openRows, [](TClientDataSet &ds) { ds.Close(); }, {"BeforeClose", "AfterClose"}, true, true, 0},
        {"open when open", openRows, openRows, {}, true, false, 1},
    };
    for (const EventCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The dataset and its command text outlast a case. Without this reset the empty result of
        // "open empty" would carry over into the cases after it.
        ds.Close();
        ds.SetCommandText(QString());
        c.prepare(ds);
        // Drops the events of the reset and of prepare, so that c.events lists those of act alone.
        log.clear();
        c.act(ds);
        EXPECT_EQ(log, c.events);
        EXPECT_EQ(ds.Bof(), c.bof);
        EXPECT_EQ(ds.Eof(), c.eof);
        EXPECT_EQ(ds.RecNo(), c.recNo);
    }
}

TEST_F(EventLog, CalculatedValueFollowsTheCurrentRow)
{
    ds.Open();
    EXPECT_EQ(label.AsString(), QStringLiteral("row 1"));
    ds.Last();
    EXPECT_EQ(label.AsString(), QStringLiteral("row 3"));
    // Calculating puts the dataset in a state of its own, which must be over once the move
    // returns.
    EXPECT_EQ(ds.State(), dsBrowse);
}

TEST_F(EventLog, HandlerFailures)
{
    SCOPED_TRACE("BeforeOpen stops the open before anything is fetched");
    ds.BeforeOpen = [](TDataSet *) { throw EDatabaseError(QStringLiteral("no")); };
    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.Open(); }), QStringLiteral("no"));
    EXPECT_FALSE(ds.Active());
    EXPECT_TRUE(served.provider.requests().isEmpty());
    // Otherwise the second part's Open would be stopped by the same exception.
    ds.BeforeOpen = nullptr;

    SCOPED_TRACE("a failed calculation leaves the rows open, the later events skipped");
    // Fails on row 2 only, so that Open succeeds on row 1 and the following Next is the call that
    // raises.
    ds.OnCalcFields = [this](TDataSet *) {
        log << QStringLiteral("Calc %1").arg(id.AsInteger());
        if (id.AsInteger() == 2)
            throw EDatabaseError(QStringLiteral("server down"));
        label.SetAsString(QStringLiteral("ok"));
    };
    ds.Open();
    log.clear();
    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.Next(); }), QStringLiteral("server down"));
    // No "Scroll 2" follows, because the exception leaves Next before AfterScroll. The move itself
    // is not undone: RecNo is already 2.
    EXPECT_EQ(log, QStringList{QStringLiteral("Calc 2")});
    EXPECT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecNo(), 2);
    // The handler threw before setting the label, and the "ok" calculated for row 1 must not show
    // through on row 2.
    EXPECT_TRUE(label.IsNull());
    EXPECT_EQ(ds.State(), dsBrowse);
    ds.Next();
    EXPECT_EQ(label.AsString(), QStringLiteral("ok"));
}

TEST(DataSetEvents, NoCalculationWithoutCalculatedFields)
{
    ServedDataSet served(threeRows());
    int calculations = 0;
    int scrolls = 0;
    served.dataSet.OnCalcFields = [&](TDataSet *) { ++calculations; };
    served.dataSet.AfterScroll = [&](TDataSet *) { ++scrolls; };
    served.dataSet.Open();
    served.dataSet.Next();
    EXPECT_EQ(calculations, 0);
    // One scroll for Open and one for Next; leaving out the calculation does not leave out the
    // scroll.
    EXPECT_EQ(scrolls, 2);
}

TEST(DataSetEvents, ClosedDataSetRefusesMoves)
{
    ServedDataSet served(threeRows());
    for (const auto &move : std::initializer_list<std::function<void(TDataSet &)>>{
             [](TDataSet &ds) { ds.First(); }, [](TDataSet &ds) { ds.Next(); },
             [](TDataSet &ds) { ds.RecordCount(); }, [](TDataSet &ds) { ds.Locate(QStringLiteral("ID"), Variant(1)); }})
        EXPECT_EQ(messageOf<EDatabaseError>([&] { move(served.dataSet); }),
                  QStringLiteral("QryTest: Cannot perform this operation on a closed dataset"));
    // Eof and IsEmpty can be asked while closed and answer true, so a loop that runs until Eof
    // ends before its first Next could raise.
    EXPECT_TRUE(served.dataSet.Eof());
    EXPECT_TRUE(served.dataSet.IsEmpty());
}

struct SignalCounts
{
    int active = 0;
    int record = 0;
    int data = 0;
    int dataChange = 0;
};

TEST(DataSetControls, DisabledControlsHearNothingUntilEnabled)
{
    ServedDataSet served(threeRows());
    TClientDataSet &ds = served.dataSet;
    TDataSource source;
    source.SetDataSet(&ds);
    SignalCounts counts;
    QObject::connect(&source, &TDataSource::activeChanged, [&](bool) { ++counts.active; });
    QObject::connect(&source, &TDataSource::recordChanged, [&] { ++counts.record; });
    QObject::connect(&source, &TDataSource::dataChanged, [&] { ++counts.data; });
    // The notifications here come from opening, moving and enabling, not from a change to a single
    // field, so no field is passed.
    source.OnDataChange = [&](TDataSource *, TField *field) {
        EXPECT_EQ(field, nullptr);
        ++counts.dataChange;
    };

    ds.Open();
    ds.Next();
    EXPECT_EQ(counts.active, 1);
    EXPECT_EQ(counts.record, 1);
    // Open and Next each reach OnDataChange once, while activeChanged counts only the first and
    // recordChanged only the second.
    EXPECT_EQ(counts.dataChange, 2);

    counts = {};
    // Disabling is counted. After two calls the first EnableControls still leaves the controls
    // disabled, and nothing that happened in between has been reported.
    ds.DisableControls();
    ds.DisableControls();
    ds.Next();
    ds.Close();
    ds.Open();
    ds.EnableControls();
    EXPECT_TRUE(ds.ControlsDisabled());
    EXPECT_EQ(counts.active + counts.record + counts.data + counts.dataChange, 0);

    // The last enable reports the net effect. The dataset was open before and is open now, so
    // activeChanged stays silent, and the moves in between shrink to a single data change.
    ds.EnableControls();
    EXPECT_FALSE(ds.ControlsDisabled());
    EXPECT_EQ(counts.active, 0) << "closed and opened again: the state is as before";
    EXPECT_EQ(counts.data, 1);
    EXPECT_EQ(counts.dataChange, 1);

    // This time the dataset ends up closed, so its state differs from the one before disabling and
    // activeChanged fires once.
    counts = {};
    ds.DisableControls();
    ds.Close();
    ds.EnableControls();
    EXPECT_EQ(counts.active, 1);
    EXPECT_FALSE(ds.Active());
    ds.EnableControls(); // unbalanced: no effect
    EXPECT_FALSE(ds.ControlsDisabled());
}

TEST(DataSetControls, DataSourceForgetsADestroyedDataSet)
{
    TDataSource source;
    int changes = 0;
    QObject::connect(&source, &TDataSource::dataSetChanged, [&] { ++changes; });
    {
        ServedDataSet served(threeRows());
        source.SetDataSet(&served.dataSet);
    }
    EXPECT_EQ(source.DataSet(), nullptr);
    // One change for setting the dataset and one for its destruction at the end of the block,
    // which leaves the source with null rather than a dangling pointer.
    EXPECT_EQ(changes, 2);
}

} // namespace
