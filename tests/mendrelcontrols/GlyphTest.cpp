/*
 * Checks the bitmap resources of the suite's controls and the buttons that show them. The first
 * test loads each picture by name and looks at its pixels: the normal glyph must contain colour,
 * and where a disabled glyph sits to its right, that half must be grey. The second compares each
 * button's glyph with the resource of the same name.
 */
#include "tests/vcl/VclTestSupport.h"

#include "suite/mendrel/controls/SuiteGlyphs.h"
#include "suite/mendrel/controls/TZGlyphButton.h"
#include "suite/mendrel/controls/TZnFecha.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Resources.h"

#include <QImage>

#include <functional>
#include <memory>

namespace {

// Fully transparent pixels count as grey whatever colour they store, because they are not seen;
// otherwise equal red, green and blue decide.
bool isGrey(const QColor &colour)
{
    return colour.alpha() == 0 || (colour.red() == colour.green() && colour.green() == colour.blue());
}

// Whether some visible pixel of the area has colour.
bool hasColour(const QImage &image, const QRect &area)
{
    // QRect's bottom() and right() are the last row and column inside the area, hence <=; for
    // QRect(25, 0, 25, 25) x runs from 25 to 49.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!isGrey(image.pixelColor(x, y)))
                return true;
        }
    }
    return false;
}

} // namespace

TEST(Glyphs, EveryResourceHasItsSizeAndTheDisabledHalfIsGrey)
{
    registerSuiteGlyphs();
    struct Case
    {
        const char *name;
        QSize size;
        bool twoGlyphs;
    };
    const Case cases[] = {
        {"ZPFIELD", {50, 25}, true}, {"ZPQUERY", {50, 25}, true},  {"QBE", {50, 25}, true},
        {"Fecha", {50, 25}, true},   {"ZnDivPol", {50, 25}, true}, {"znhora", {50, 25}, true},
        {"ZNivel", {50, 25}, true},  {"NOTAS", {25, 25}, false},   {"NOTASB", {25, 25}, false},
        {"ZORVANLOGO", {180, 56}, false}, {"SELECCION", {50, 25}, true}, {"PRELIMINAR", {16, 16}, false},
        {"PREPARARPAGINA", {16, 16}, false}, {"IMPRIMIR", {16, 16}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = LoadBitmapResource(QString::fromLatin1(c.name)).toImage();
        EXPECT_EQ(picture.size(), c.size);
        // The sampled square is cut to the picture, since pixelColor needs valid coordinates: a
        // 16x16 picture is sampled whole, the 180x56 one only in its top left 25x25.
        EXPECT_TRUE(hasColour(picture, QRect(0, 0, std::min(25, c.size.width()), std::min(25, c.size.height()))));
        if (c.twoGlyphs) {
            EXPECT_FALSE(hasColour(picture, QRect(25, 0, 25, 25)));
        }
    }
    // Both have the same size, so only a pixel comparison can show that they are two different
    // pictures.
    EXPECT_NE(LoadBitmapResource(QStringLiteral("NOTAS")).toImage(),
              LoadBitmapResource(QStringLiteral("NOTASB")).toImage());
    EXPECT_THROW(LoadCursorResource(QStringLiteral("AYUDA")), EResNotFound);
}

TEST(Glyphs, GlyphButtonsShowTheirResource)
{
    struct Case
    {
        const char *resource;
        std::function<TSpeedButton *()> create;
    };
    // Some names differ in letter case from those in the table above, such as "FECHA" and "Fecha",
    // so the lookup has to ignore case.
    const Case cases[] = {
        {"FECHA", [] { return new TZnFecha(nullptr, QStringLiteral("ZnFecha1")); }},
        {"ZnDivPol", [] { return new TZnDivPol(nullptr, QStringLiteral("ZnDivPol1")); }},
        {"ZnHora", [] { return new TZnHora(nullptr, QStringLiteral("ZnHora1")); }},
        {"ZNivel", [] { return new TZNivel(nullptr, QStringLiteral("ZNivel1")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.resource);
        // The buttons are created without an owner, so the unique_ptr deletes each one at the end
        // of its pass.
        const std::unique_ptr<TSpeedButton> button(c.create());
        EXPECT_EQ(button->NumGlyphs(), 2);
        EXPECT_EQ(button->Glyph().toImage(), LoadBitmapResource(QString::fromLatin1(c.resource)).toImage());
        EXPECT_EQ(button->iconSize(), QSize(25, 25));
        EXPECT_TRUE(button->Flat());
    }
}
