/*
 * Checks a data grid's alternating row colours and its focus colour by reading pixels from what it
 * really paints. The fixture links an in-memory provider, a client data set, a data source and the
 * grid, so moving the data set also moves the focused cell. Tests set colours directly or through
 * EstablecerColores, whose kind letter picks the part to change, and compare a sampled Painted
 * value with the expected one.
 */
#include "tests/vcl/VclTestSupport.h"

#include "suite/mendrel/controls/TZorvanDBgrid.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/DataSource.h"
#include "platform/data/InMemoryProvider.h"
#include "platform/rtl/Exceptions.h"

#include <QImage>

namespace {

// What the grid shows on screen: a cell of row A, one of row B, and the focused cell.
struct Painted
{
    QColor rowA;
    QColor rowB;
    QColor focus;

    bool operator==(const Painted &) const = default;
};

// GoogleTest finds this overload through the argument's namespace and uses it in failure messages,
// which then show colour names such as "#ff0000" instead of raw bytes.
void PrintTo(const Painted &painted, std::ostream *out)
{
    *out << "A " << painted.rowA.name().toStdString() << ", B " << painted.rowB.name().toStdString()
         << ", focus " << painted.focus.name().toStdString();
}

Painted colours(TColor rowA, TColor rowB, TColor focus)
{
    return {toQColor(rowA), toQColor(rowB), toQColor(focus)};
}

class GridColours : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DataPacket rows({{QStringLiteral("COD_EMPL"), ftInteger}, {QStringLiteral("NOM_EMPL"), ftString, 20}});
        // Four rows give two of each colour, enough for painted() to compare row 2 with row 0.
        for (int code = 1; code <= 4; ++code)
            rows.appendRow({Variant(int32_t(code)), Variant("X")});
        provider.setRows(QStringLiteral("DtsContratos"), rows);
        contracts.SetRemoteServer(&provider);
        contracts.SetProviderName(QStringLiteral("DtsContratos"));
        source.SetDataSet(&contracts);
        grid.SetDataSource(&source);
        grid.resize(400, 200);
        grid.show();
        contracts.Open();
        // The base form's stored colours.
        grid.SetColorFilaA(clWhite);
        grid.SetColorFilaB(clWhite);
        grid.SetColorFoco(clBlue);
    }

    // Samples the right end of the cells, away from their text; the current cell is row 0, column 0.
    Painted painted()
    {
        // Row colours are read in column 1 because the current cell, row 0 column 0, shows the
        // focus colour instead. The helper therefore holds only while the data set is on its first
        // record.
        const QImage shot = grid.viewport()->grab().toImage();
        const auto at = [&](int row, int column) {
            const QRect cell = grid.visualRect(grid.model()->index(row, column));
            return shot.pixelColor(cell.right() - 3, cell.center().y());
        };
        EXPECT_EQ(at(2, 1), at(0, 1)) << "rows alternate";
        return {at(0, 1), at(1, 1), at(0, 0)};
    }

    // Members are destroyed in reverse order, so the grid goes first, then the source, the data
    // set and the provider; each object disappears before the one it was linked to.
    InMemoryProvider provider;
    TClientDataSet contracts{nullptr, QStringLiteral("QryNmContr")};
    TDataSource source{nullptr, QStringLiteral("DtsFrm")};
    TZorvanDBgrid grid{nullptr, QStringLiteral("DBGFrm")};
};

} // namespace

TEST_F(GridColours, EachKindPaintsItsPart)
{
    struct Case
    {
        const char *name;
        const char *kind;
        Variant colour;
        Painted expected;
    };
    const Case cases[] = {
        {"row colour A", "A", int32_t(clRed), colours(clRed, clWhite, clBlue)},
        {"row colour B", "B", int32_t(clYellow), colours(clWhite, clYellow, clBlue)},
        {"focus colour", "F", int32_t(clGreen), colours(clWhite, clWhite, clGreen)},
        {"whole grid in one colour", "G", int32_t(clSilver), colours(clSilver, clSilver, clBlue)},
        {"whole grid back to the defaults", "G", Variant::null(),
         colours(TZorvanDBgrid::defaultColorFilaA, TZorvanDBgrid::defaultColorFilaB, TZorvanDBgrid::defaultColorFoco)},
    };
    ASSERT_EQ(painted(), colours(clWhite, clWhite, clBlue));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the same grid, and a kind changes only its own part, so the three colours
        // are reset to keep one case from showing through in the next.
        grid.SetColorFilaA(clWhite);
        grid.SetColorFilaB(clWhite);
        grid.SetColorFoco(clBlue);
        grid.EstablecerColores(false, QString::fromLatin1(c.kind), c.colour);
        EXPECT_EQ(painted(), c.expected);
    }
}

TEST_F(GridColours, SwitchedOffTheGridPaintsPlainlyUntilAKindSwitchesItOn)
{
    grid.SetColorFilaB(clYellow);
    // The first argument switches colouring off. The yellow set for row B must survive this,
    // because the later call with kind "A" turns colouring on again and sets only row A: the
    // result is red, yellow and blue.
    grid.EstablecerColores(true, QStringLiteral("G"), Variant::null());
    EXPECT_FALSE(grid.ColoresActivos());
    const Painted plain = painted();
    EXPECT_EQ(plain.rowA, grid.palette().color(QPalette::Base));
    EXPECT_EQ(plain.rowB, plain.rowA);

    grid.EstablecerColores(false, QStringLiteral("A"), int32_t(clRed));
    EXPECT_TRUE(grid.ColoresActivos());
    EXPECT_EQ(painted(), colours(clRed, clYellow, clBlue));
}

TEST_F(GridColours, ABadKindOrColourChangesNothing)
{
    EXPECT_THROW(grid.EstablecerColores(false, QStringLiteral("Z"), int32_t(clRed)), Exception);
    // Kind letters are case-sensitive: "A" is accepted above, "a" is refused.
    EXPECT_THROW(grid.EstablecerColores(false, QStringLiteral("a"), int32_t(clRed)), Exception);
    // A null colour is accepted for kind "G", where it means the defaults, but not for a single
    // part, where it fails as a variant conversion.
    EXPECT_THROW(grid.EstablecerColores(false, QStringLiteral("F"), Variant::null()), EVariantError);
    EXPECT_TRUE(grid.ColoresActivos());
    EXPECT_EQ(painted(), colours(clWhite, clWhite, clBlue));
}

TEST_F(GridColours, TheFocusColourFollowsTheCurrentRow)
{
    grid.SetColorFilaB(clYellow);
    // Moves from row 0 to row 1. The cell left behind must return to its row colour, white, and
    // the new one must show blue over row B's yellow.
    contracts.Next();
    const QImage shot = grid.viewport()->grab().toImage();
    const auto at = [&](int row) {
        const QRect cell = grid.visualRect(grid.model()->index(row, 0));
        return shot.pixelColor(cell.right() - 3, cell.center().y());
    };
    EXPECT_EQ(at(0), toQColor(clWhite));
    EXPECT_EQ(at(1), toQColor(clBlue));
}
