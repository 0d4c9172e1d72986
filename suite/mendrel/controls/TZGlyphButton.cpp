/*
 * The shared constructor loads a named two-picture strip, and each derived class supplies nothing
 * but its glyph name.
 */
#include "TZGlyphButton.h"

#include "SuiteGlyphs.h"

#include "platform/vcl/Resources.h"

TZGlyphButton::TZGlyphButton(QWidget *parent, const QString &name, const QString &glyphName)
    : TSpeedButton(parent, name)
{
    // Must come before LoadBitmapResource, which finds the suite's pictures only once their folder
    // is registered.
    registerSuiteGlyphs();
    SetFlat(true);
    SetNumGlyphs(2);
    SetGlyph(LoadBitmapResource(glyphName));
}

TZnDivPol::TZnDivPol(QWidget *parent, const QString &name)
    : TZGlyphButton(parent, name, QStringLiteral("ZnDivPol"))
{
}

TZnHora::TZnHora(QWidget *parent, const QString &name)
    : TZGlyphButton(parent, name, QStringLiteral("ZnHora"))
{
}

TZNivel::TZNivel(QWidget *parent, const QString &name)
    : TZGlyphButton(parent, name, QStringLiteral("ZNivel"))
{
}
