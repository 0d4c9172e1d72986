/*
 * Checks a list of strings that can be read and written as two kinds of text: comma text with
 * quoted items, and plain text with one line per item. Tables cover each direction, and the comma
 * text is also read back to show that writing loses nothing. Another group edits a list between
 * reading its text and assigning a longer one, where lines left from before the edit would show.
 * The rest covers index bounds and the change notification.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

namespace {

TEST(StringListTest, CommaTextIsReadWithTheQuotingRules)
{
    // Blanks and control characters separate items just as commas do, unless the item is quoted. A
    // comma at the very end opens one more empty item, but a, followed by a blank does not. Inside
    // quotes a doubled quote stands for one, an unclosed quote runs to the end, and a closing
    // quote ends the item even without a separator, so "ab"cd gives two. A quote in the middle of
    // an unquoted item is an ordinary character.
    const struct {
        const char *text;
        QStringList items;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"1,2,3", {"1", "2", "3"}},
        {"1 2 3", {"1", "2", "3"}},
        {"  1 ,  2  ", {"1", "2"}},
        {"EMPRESA UNO,DOS", {"EMPRESA", "UNO", "DOS"}},
        {R"("EMPRESA UNO","DOS, S.A.")", {"EMPRESA UNO", "DOS, S.A."}},
        {R"("Say ""hi""")", {R"(Say "hi")"}},
        {R"("""")", {R"(")"}},
        {R"("")", {""}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a", ""}},
        {"a, ", {"a"}},
        {",", {"", ""}},
        {R"("unclosed, rest)", {"unclosed, rest"}},
        {R"("ab"cd)", {"ab", "cd"}},
        {R"(a"b)", {R"(a"b)"}},
        {"a\tb\r\nc", {"a", "b", "c"}},
        {"Peña,Ñandú", {"Peña", "Ñandú"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        TStringList list;
        list.SetCommaText(QString::fromUtf8(c.text));
        EXPECT_EQ(list.lines(), c.items);
    }
}

TEST(StringListTest, CommaTextIsWrittenWithQuotesWhereNeeded)
{
    // A single empty item is written as a pair of quotes, because an empty text would read back as
    // no items at all. With two or more items the commas already show the empty ones, so they stay
    // bare.
    const struct {
        QStringList items;
        const char *text;
    } cases[] = {
        {{}, ""},
        {{""}, R"("")"},
        {{"", ""}, ","},
        {{"a", "", "b"}, "a,,b"},
        {{"1", "2"}, "1,2"},
        {{"EMPRESA UNO", "DOS, S.A."}, R"("EMPRESA UNO","DOS, S.A.")"},
        {{R"(Say "hi")"}, R"("Say ""hi""")"},
        {{"tab\there"}, "\"tab\there\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TStringList(c.items).CommaText(), QString::fromUtf8(c.text));
        TStringList back;
        back.SetCommaText(QString::fromUtf8(c.text));
        EXPECT_EQ(back.lines(), c.items);
    }
}

TEST(StringListTest, TextModelEndsEveryLineWithCrLf)
{
    TStringList sql;
    sql.Add(QStringLiteral("select cod_prot, nom_prot"));
    sql.Add(QStringLiteral("from nm_tprot"));
    EXPECT_EQ(sql.Text(), QStringLiteral("select cod_prot, nom_prot\r\nfrom nm_tprot\r\n"));
    EXPECT_EQ(TStringList().Text(), QString());

    // CR LF counts as one break, while a lone CR or LF is a break of its own; LF followed by CR is
    // therefore two breaks with an empty line between them. A break at the end closes the last
    // line and does not start another.
    const struct {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
        {" order by A.COD_CCOS\r\n", {" order by A.COD_CCOS"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        sql.SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(sql.lines(), c.lines);
    }

    // An added line follows the assigned text, and reading gives both with their line breaks.
    sql.SetText(QStringLiteral("select 1\r\nfrom x"));
    sql.Add(QStringLiteral("where y = :y"));
    EXPECT_EQ(sql.Text(), QStringLiteral("select 1\r\nfrom x\r\nwhere y = :y\r\n"));
}

// Assigning the text back with more after it splits only what was added; every edit in between
// must be seen, and a line holding line breaks still splits.
TEST(StringListTest, TextGrownAfterEditsGivesTheLinesOfTheWholeText)
{
    // The edit runs on the lines a and b, then the added text is appended to what Text returns. As
    // that text ends with a line break, the addition starts a new line: c gives a third line, and
    // a single LF gives an empty one.
    const struct {
        const char *name;
        std::function<void(TStringList &)> edit;
        const char *added;
        QStringList lines;
    } cases[] = {
        {"grown by a piece", [](TStringList &) {}, "c", {"a", "b", "c"}},
        {"grown by lines", [](TStringList &) {}, "c\nd\r\n", {"a", "b", "c", "d"}},
        {"grown by an empty line", [](TStringList &) {}, "\n", {"a", "b", ""}},
        {"grown by nothing", [](TStringList &) {}, "", {"a", "b"}},
        {"after Put", [](TStringList &list) { list.Put(0, QStringLiteral("x")); }, "c", {"x", "b", "c"}},
        {"after Add", [](TStringList &list) { list.Add(QStringLiteral("x")); }, "c", {"a", "b", "x", "c"}},
        {"after Delete", [](TStringList &list) { list.Delete(0); }, "c", {"b", "c"}},
        {"after Insert", [](TStringList &list) { list.Insert(0, QStringLiteral("x")); }, "c", {"x", "a", "b", "c"}},
        {"after Clear", [](TStringList &list) { list.Clear(); }, "c", {"c"}},
        {"after SetCommaText", [](TStringList &list) { list.SetCommaText(QStringLiteral("p,q")); }, "c", {"p", "q", "c"}},
        {"after a line with a line break",
         [](TStringList &list) { list.Add(QStringLiteral("x\ny")); }, "c", {"a", "b", "x", "y", "c"}},
        {"after a quoted item with a line break",
         [](TStringList &list) { list.SetCommaText(QStringLiteral("\"p\r\nq\"")); }, "c", {"p", "q", "c"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TStringList list;
        // The text is read once before the edit, so that anything the list keeps from this reading
        // is out of date afterwards.
        list.SetText(QStringLiteral("a\r\nb"));
        (void)list.Text();
        c.edit(list);
        list.SetText(list.Text() + QString::fromUtf8(c.added));
        EXPECT_EQ(list.lines(), c.lines);
        // The expected text is built from the expected lines, so the text and the lines have to
        // agree after the growth.
        QString whole;
        for (const QString &line : c.lines)
            whole += line + QStringLiteral("\r\n");
        EXPECT_EQ(list.Text(), whole);
    }

    // A text that only starts like the kept one's lines replaces them.
    TStringList list;
    list.SetText(QStringLiteral("a\r\nb"));
    (void)list.Text();
    // The new text begins with the characters a, CR, LF, b, but b is not followed by a break, so
    // it is no longer a whole line. Keeping it and splitting only the rest would give b and c
    // instead of bc.
    list.SetText(QStringLiteral("a\r\nbc"));
    EXPECT_EQ(list.lines(), (QStringList{"a", "bc"}));
    list.SetText(QStringLiteral("a"));
    EXPECT_EQ(list.lines(), (QStringList{"a"}));
    EXPECT_EQ(list.Text(), QStringLiteral("a\r\n"));
}

TEST(StringListTest, TextTakenFromOneOfItsLines)
{
    TStringList list;
    list.SetText(QStringLiteral("a b\r\nc\r\nd"));
    // The argument comes from the list being replaced, so its characters must stay valid until the
    // new lines are built.
    list.SetText(list[1]);
    EXPECT_EQ(list.lines(), (QStringList{"c"}));
    EXPECT_EQ(list.Text(), QStringLiteral("c\r\n"));
}

TEST(StringListTest, EditingAndIndexBounds)
{
    TStringList list;
    EXPECT_EQ(list.Add(QStringLiteral("b")), 0);
    list.Insert(0, QStringLiteral("a"));
    // Inserting at an index equal to the count appends; one position further is an error, as
    // checked below.
    list.Insert(2, QStringLiteral("c"));
    EXPECT_EQ(list.lines(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(list.IndexOf(QStringLiteral("c")), 2);
    EXPECT_EQ(list.IndexOf(QStringLiteral("C")), -1);
    list.Put(1, QStringLiteral("B"));
    list.Delete(0);
    EXPECT_EQ(list.lines(), (QStringList{"B", "c"}));

    // Two items are left, so these are the nearest invalid indexes on either side.
    for (int index : {-1, 2}) {
        SCOPED_TRACE(index);
        try {
            (void)list[index];
            ADD_FAILURE() << "no exception";
        } catch (const EListError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("List index out of bounds (%1)").arg(index));
        }
        EXPECT_THROW(list.Put(index, QString()), EListError);
        EXPECT_THROW(list.Delete(index), EListError);
    }
    EXPECT_THROW(list.Insert(3, QString()), EListError);
    EXPECT_THROW(list.Insert(-1, QString()), EListError);
    // None of the failed calls above may have changed the list.
    EXPECT_EQ(list.Count(), 2);

    TStringList copy;
    copy.Assign(list);
    // Emptying the source must not reach the lines already assigned to the copy.
    list.Clear();
    EXPECT_EQ(copy.lines(), (QStringList{"B", "c"}));
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringListTest, OnChangeRunsOncePerChange)
{
    TStringList list;
    int changes = 0;
    list.OnChange = [&] { ++changes; };
    list.Add(QStringLiteral("a"));
    list.Insert(0, QStringLiteral("b"));
    list.Put(0, QStringLiteral("c"));
    list.Delete(0);
    list.SetText(QStringLiteral("x\r\ny\r\n"));
    list.SetCommaText(QStringLiteral("1,2,3"));
    list.Assign(TStringList({"q"}));
    // Seven calls, seven notifications: replacing several lines in one call, as SetText and
    // SetCommaText do, still counts as one change.
    EXPECT_EQ(changes, 7);
    list.Clear();
    list.Clear(); // nothing left to clear
    EXPECT_EQ(changes, 8);
    EXPECT_THROW(list.Delete(0), EListError);
    // A call that throws has changed nothing and must not notify.
    EXPECT_EQ(changes, 8);
}

} // namespace
