// The entry points that need no server: identities, session arguments, filter, resize limits.
#include "ModuleTestSupport.h"

#include "dane/UTovrike.h"
#include "framework/SessionValues.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The first call opens the module; later calls return the same table, so every test in the program
// works on one mapped module and its globals.
const ModuleEntryPoints &module()
{
    return ModuleEntryPoints::get();
}

struct Identities
{
    QString guid, name, token;
};

// Starts one variable with a text and two with null, so both states an export may find are
// covered. The strings that come back belong to this function, which turns them into QString
// before it frees them.
Identities bstrIdentities()
{
    // The exports free what the variable holds before they store the new text.
    BSTR guid = SysAllocString(u"previous");
    BSTR name = nullptr;
    BSTR token = nullptr;
    module().guidNet(&guid);
    module().nameNet(&name);
    module().publicToken(&token);
    Identities identities{bstrToString(guid), bstrToString(name), bstrToString(token)};
    SysFreeString(guid);
    SysFreeString(name);
    SysFreeString(token);
    return identities;
}

// The wide variants store a pointer in the caller's variable and also return it, and both must be
// the same address. Nothing is freed here, unlike with the BSTR variants.
Identities pointerIdentities()
{
    const char16_t *guid = nullptr;
    const char16_t *name = nullptr;
    const char16_t *token = nullptr;
    // The calls fill the three variables while this array is built, so they may be compared with
    // the returned pointers only after this line.
    const char16_t *returned[] = {module().guidNetW(&guid), module().nameNetW(&name), module().publicTokenW(&token)};
    EXPECT_EQ(returned[0], guid);
    EXPECT_EQ(returned[1], name);
    EXPECT_EQ(returned[2], token);
    return {wideToString(guid), wideToString(name), wideToString(token)};
}

void expectIdentityForms(const Identities &identities)
{
    // Braces around 8-4-4-4-12 upper-case hexadecimal digits, 38 characters in all. A GUID in
    // lower case or without braces fails.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                    .match(identities.guid)
                    .hasMatch())
        << identities.guid.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\w+\\.\\w+$")).match(identities.name).hasMatch());
    // Exactly sixteen lower-case hexadecimal digits, which is eight bytes written out.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(identities.token).hasMatch());
}

// A load whose start-up stops at the user-type check: the forms exist, no server is needed.
class LoadedModule : public ::testing::Test
{
protected:
    quintptr load(const LoadArguments &arguments = LoadArguments::stoppingBeforeTheServer())
    {
        // Remembers how many texts were shown so far, so that a test loading several times
        // compares only the messages of its latest load. That load must show this one text and no
        // other.
        const qsizetype shownBefore = dialogs.texts().size();
        const quintptr handle = loadW(arguments);
        EXPECT_EQ(dialogs.texts().mid(shownBefore), QStringList{QStringLiteral("Tipo de Usuario Invalido")});
        return handle;
    }
    // Runs before the fixture's members are destroyed, so the module unloads while the dialogs and
    // the isolated folder still exist. A test that has already unloaded may still pass through
    // here, because another unload does nothing.
    void TearDown() override { module().unload(); }

    IsolatedSuite suite;
    ScriptedDialogs dialogs;
};

} // namespace

// Reads the identities before a load, through both kinds of export, then compares them with the
// globals a load fills and with a third reading after the unload. They must therefore not depend
// on any state a load creates or an unload clears.
TEST(Identities, AnswerBeforeLoadAndTheSameAfterUnload)
{
    IsolatedSuite suite;
    const Identities before = bstrIdentities();
    expectIdentityForms(before);
    const Identities pointers = pointerIdentities();
    EXPECT_EQ(pointers.guid, before.guid);
    EXPECT_EQ(pointers.name, before.name);
    EXPECT_EQ(pointers.token, before.token);

    // The load below stops with a message, so the dialogs have to be scripted before it.
    ScriptedDialogs dialogs;
    loadW(LoadArguments::stoppingBeforeTheServer());
    EXPECT_EQ(gStServerGUIDNet, before.guid);
    EXPECT_EQ(gStServerNameNet, before.name);
    EXPECT_EQ(gStPublicKeyToken, before.token);
    // The module carries two server GUIDs, and the exports answer with the Net one. Mixing up the
    // two globals would show here.
    EXPECT_NE(gStServerGUID, gStServerGUIDNet);
    // Looser than the check of the exported GUID: 36 hexadecimal digits or hyphens between braces,
    // wherever the hyphens stand.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F-]{36}\\}$")).match(gStServerGUID).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\w+\\.\\w+$")).match(gStServerName).hasMatch());
    module().unload();

    const Identities after = bstrIdentities();
    EXPECT_EQ(after.guid, before.guid);
    EXPECT_EQ(after.name, before.name);
    EXPECT_EQ(after.token, before.token);
}

TEST_F(LoadedModule, TheLoadReturnsTheFormsWindowEvenWhenItsStartUpStops)
{
    const quintptr handle = load();
    // Stops the test here on a null form, as the handle comparison would mean little without one.
    ASSERT_NE(FrmTovrike, nullptr);
    EXPECT_EQ(TForm::FromHandle(handle), FrmTovrike);
    EXPECT_EQ(gStPrograma, QStringLiteral("ROzuzuve"));
}

// The frame counts 18 in height and 2 in width: 600 becomes 582 and 800 becomes 798. A result of 0
// means no limit. The cases share one loaded form and run in order, so the third still expects the
// width 798 that the second one set.
TEST_F(LoadedModule, ResizeLimitsTakeTheHostsFrameOff)
{
    struct Case
    {
        const char *name;
        std::function<void()> call;
        int maxHeight, maxWidth; // 0: no limit
    };
    const Case cases[] = {
        {"height 600", [] { module().cambiarAltura(600); }, 582, 0},
        {"height 600, width 800", [] { module().cambiarTamano(600, 800); }, 582, 798},
        {"height 18 is no limit", [] { module().cambiarAltura(18); }, 0, 798},
        {"texts 600 and 800", [] { module().cambiarTamanoW(u"600", u"800"); }, 582, 798},
        {"texts 700 and 902", [] { module().cambiarTamanoW(u"700", u"902"); }, 682, 900},
        {"18 and 2 are no limits", [] { module().cambiarTamano(18, 2); }, 0, 0},
    };
    load();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        EXPECT_EQ(FrmTovrike->MaxHeight(), c.maxHeight);
        EXPECT_EQ(FrmTovrike->MaxWidth(), c.maxWidth);
        // Qt has no zero for "unlimited", so a limit of 0 must reach the widget as
        // QWIDGETSIZE_MAX; passing 0 on would shrink the form to nothing.
        EXPECT_EQ(FrmTovrike->maximumHeight(), c.maxHeight > 0 ? c.maxHeight : QWIDGETSIZE_MAX);
        EXPECT_EQ(FrmTovrike->maximumWidth(), c.maxWidth > 0 ? c.maxWidth : QWIDGETSIZE_MAX);
    }
}

// Both texts have to convert before either limit is touched. With "700" and "8x0" the height is
// good, yet it must stay 582 and not become 682.
TEST_F(LoadedModule, ResizeTextThatIsNoWholeNumberRaisesAndChangesNothing)
{
    struct Case
    {
        const char *name;
        const char16_t *alto, *ancho;
    };
    // The last case is 2 to the power 32, which would wrap to 0 if it were cut to 32 bits instead
    // of refused. Null and empty texts are refused like any other non-number.
    const Case cases[] = {
        {"height not a number", u"6o0", u"800"},
        {"width not a number", u"700", u"8x0"},
        {"decimal height", u"600.5", u"800"},
        {"empty width", u"700", u""},
        {"null height", nullptr, u"800"},
        {"beyond 32 bits", u"700", u"4294967296"},
    };
    load();
    // Sets known limits, 582 and 798, that each failing call has to leave alone.
    module().cambiarTamano(600, 800);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(module().cambiarTamanoW(c.alto, c.ancho), EConvertError);
        EXPECT_EQ(FrmTovrike->MaxHeight(), 582);
        EXPECT_EQ(FrmTovrike->MaxWidth(), 798);
    }
}

TEST(Resize, WithoutALoadedFormDoesNothing)
{
    IsolatedSuite suite;
    module().cambiarAltura(600);
    module().cambiarTamano(600, 800);
    module().cambiarTamanoW(u"600", u"800");
    // The texts are converted even when there is no form to resize, so a bad one still raises.
    EXPECT_THROW(module().cambiarTamanoW(u"x", u"800"), EConvertError);
    module().unload(); // a second unload, or one without a load, does nothing either
}

// Only the first semicolon separates: "4.0;01/02/2013;x" gives version "4.0" and date
// "01/02/2013;x". Without a semicolon the whole text is the version and the date stays empty.
TEST_F(LoadedModule, TheMenusVersionAndDateSplitAtTheFirstSemicolon)
{
    struct Case
    {
        QString argument, version, date;
    };
    const Case cases[] = {
        {QStringLiteral("3.2;01/02/2013 10:00"), QStringLiteral("3.2"), QStringLiteral("01/02/2013 10:00")},
        {QStringLiteral("3.2"), QStringLiteral("3.2"), QString()},
        {QString(), QString(), QString()},
        {QStringLiteral(";"), QString(), QString()},
        {QStringLiteral("4.0;01/02/2013;x"), QStringLiteral("4.0"), QStringLiteral("01/02/2013;x")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        LoadArguments arguments = LoadArguments::stoppingBeforeTheServer();
        arguments.versionAndDate = c.argument;
        load(arguments);
        EXPECT_EQ(gStVersionMenu, c.version);
        EXPECT_EQ(gStFechaMenu, c.date);
        // Unloads in each pass so that the next load starts anew; the fixture's own unload then
        // finds nothing left to do.
        module().unload();
    }
}

// Sends the same arguments through the pointer and the BSTR export and expects the same globals
// from both. The user and permissions come from stoppingBeforeTheServer and the version from the
// default of LoadArguments.
TEST_F(LoadedModule, BothLoadEntryPointsKeepTheHostsArguments)
{
    LoadArguments arguments = LoadArguments::stoppingBeforeTheServer();
    arguments.protocol = QStringLiteral("NET");
    arguments.token = QStringLiteral("valor0");
    arguments.server = QStringLiteral("servidor");
    // The accented letter shows that text outside ASCII passes through both exports unchanged.
    arguments.menuValue = QStringLiteral("dato del menú");
    // The quotes hold the blank inside one token and are gone in gStFiltro.
    arguments.filter = QStringLiteral("\"AND x=1\"");
    for (auto *entry : {&loadW, &loadBstr}) {
        SCOPED_TRACE(entry == &loadW ? "ZulLoadDllW" : "ZulLoadDll");
        entry(arguments);
        EXPECT_EQ(gStProtocolo, QStringLiteral("NET"));
        EXPECT_EQ(gStDatoLogin1, QStringLiteral("valor0"));
        EXPECT_EQ(gStServidor, QStringLiteral("servidor"));
        EXPECT_EQ(gStUsuarioMenu, QStringLiteral("ADMIN"));
        EXPECT_EQ(gStDatoMenu, QStringLiteral("dato del menú"));
        EXPECT_EQ(gStPermisos, QStringLiteral("9X"));
        EXPECT_EQ(gStFiltro, QStringLiteral("AND x=1"));
        EXPECT_EQ(gStVersionMenu, QStringLiteral("3.2"));
        module().unload();
    }
}

struct FilterCase
{
    const char *name;
    QString argument;
    QString filtro;
    QStringList lista;
};

// GoogleTest finds this function by its name and argument type and prints the case name with a
// failure instead of the raw bytes.
void PrintTo(const FilterCase &c, std::ostream *out)
{
    *out << c.name;
}

class Filter : public ::testing::TestWithParam<FilterCase>
{
protected:
    IsolatedSuite suite;
    ScriptedDialogs dialogs;
};

// A token starting with AND, in any case, becomes gStFiltro, and the tokens without that start go
// to gLstFiltro.
TEST_P(Filter, SplitsIntoTokensAndKeepsTheFirstAndToken)
{
    LoadArguments arguments = LoadArguments::stoppingBeforeTheServer();
    arguments.filter = GetParam().argument;
    // Fills the list with three old entries, so a load that replaces it can be told from one that
    // leaves it alone, as a blank filter does.
    gLstFiltro.SetCommaText(QStringLiteral("left,from,before"));
    loadW(arguments);
    EXPECT_EQ(gStFiltro, GetParam().filtro);
    EXPECT_EQ(gLstFiltro.lines(), GetParam().lista);
    module().unload();
}

// In "aNd1 x AND2" the first AND token wins and the second appears in neither result. A leading
// blank or an unclosed quote yields one empty token, while repeated or trailing blanks yield none.
// Tests are named by index because case names contain blanks, which GoogleTest does not accept in
// test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, Filter,
    ::testing::Values(
        FilterCase{"quoted segment then words", QStringLiteral("\"AND a=1\" x and b"), QStringLiteral("AND a=1"),
                   {QStringLiteral("x"), QStringLiteral("b")}},
        FilterCase{"no AND token", QStringLiteral("x y"), QString(), {QStringLiteral("x"), QStringLiteral("y")}},
        FilterCase{"AND in any case, first in list order wins", QStringLiteral("aNd1 x AND2"), QStringLiteral("aNd1"),
                   {QStringLiteral("x")}},
        FilterCase{"a word that only starts with AND", QStringLiteral("andes"), QStringLiteral("andes"), {}},
        FilterCase{"leading blank gives an empty token", QStringLiteral(" AND x"), QStringLiteral("AND"),
                   {QString(), QStringLiteral("x")}},
        FilterCase{"quote never closed", QStringLiteral("\"AND x"), QStringLiteral("AND"),
                   {QString(), QStringLiteral("x")}},
        FilterCase{"blanks between tokens", QStringLiteral("a   b  "), QString(), {QStringLiteral("a"), QStringLiteral("b")}},
        FilterCase{"only blanks: not split", QStringLiteral("   "), QStringLiteral("   "),
                   {QStringLiteral("left"), QStringLiteral("from"), QStringLiteral("before")}},
        FilterCase{"empty: not split", QString(), QString(),
                   {QStringLiteral("left"), QStringLiteral("from"), QStringLiteral("before")}}),
    [](const auto &info) { return std::to_string(info.index); });

// 17000 times "w " plus "AND z" makes 34005 characters, beyond the 32767 a signed 16-bit position
// can reach. The AND token stands past that point, so it is found only if the whole text is
// scanned.
TEST(FilterLength, ATextBeyondSixteenBitPositionsIsSplitWhole)
{
    IsolatedSuite suite;
    ScriptedDialogs dialogs;
    LoadArguments arguments = LoadArguments::stoppingBeforeTheServer();
    arguments.filter = QStringLiteral("w ").repeated(17000) + QStringLiteral("AND z");
    ASSERT_GT(arguments.filter.size(), 32767);
    loadW(arguments);
    EXPECT_EQ(gStFiltro, QStringLiteral("AND"));
    // 17000 "w" tokens and the final "z"; AND has left the list. The assertion also guards the
    // index on the next line.
    ASSERT_EQ(gLstFiltro.Count(), 17001);
    EXPECT_EQ(gLstFiltro[17000], QStringLiteral("z"));
    module().unload();
}
