#pragma once

#include "platform/vcl/Buttons.h"

// A flat button showing one of the suite's glyphs (SuiteGlyphs.h) with its disabled picture.
// A form may replace the glyph (SetGlyph, SetNumGlyphs) like any speed button's.
class TZGlyphButton : public TSpeedButton
{
    Q_OBJECT

public:
    TZGlyphButton(QWidget *parent, const QString &name, const QString &glyphName);
};

// Political-division button.
class TZnDivPol : public TZGlyphButton
{
    Q_OBJECT

public:
    explicit TZnDivPol(QWidget *parent, const QString &name = QString());
};

// Time button.
class TZnHora : public TZGlyphButton
{
    Q_OBJECT

public:
    explicit TZnHora(QWidget *parent, const QString &name = QString());
};

// Level button.
class TZNivel : public TZGlyphButton
{
    Q_OBJECT

public:
    explicit TZNivel(QWidget *parent, const QString &name = QString());
};
