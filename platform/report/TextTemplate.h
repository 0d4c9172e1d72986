#pragma once

#include "ReportLayout.h"
#include "platform/rtl/Variant.h"

#include <QString>
#include <QVector>

#include <optional>

// A text cell's text split into literal runs and [...] expressions. A '[' without its ']' is
// literal text.
struct TextPart
{
    bool expression = false;
    QString text; // the literal, or the expression without its brackets
};

QVector<TextPart> parseTextTemplate(const QString &text);

// A field reference Dataset."FIELD" split in its two names.
struct FieldReference
{
    QString dataSet;
    QString field;
};
std::optional<FieldReference> parseFieldReference(const QString &expression);

// A value as a text cell shows it: numbers through the display format (Numeric, Float),
// dates and times through theirs, Null as empty text. Uses the global format settings.
QString displayText(const Variant &value, const DisplayFormat &format);
