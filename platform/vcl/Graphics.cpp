/*
 * Converts between TColor values and QColor, looking system colours up in the palette on each
 * call, so a palette change shows at the next conversion.
 */
#include "Graphics.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

QColor systemColor(int index)
{
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 5: return palette.color(QPalette::Base);
    case 8: return palette.color(QPalette::Text);
    case 9: return palette.color(QPalette::HighlightedText);
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);
    case 16: return palette.color(QPalette::Dark);
    case 17: return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: return palette.color(QPalette::ButtonText);
    case 20: return palette.color(QPalette::Light);
    case 23: return palette.color(QPalette::ToolTipText);
    // The tooltip base of many styles is not the classic pale yellow the forms rely on.
    case 24: return QColor(0xFF, 0xFF, 0xE1);
    case 0: return QColor(0xC8, 0xC8, 0xC8);
    case 1: return QColor(0x00, 0x00, 0x00);
    case 2: return QColor(0x99, 0xB4, 0xD1);
    // An index without a case of its own gets the window background.
    default: return palette.color(QPalette::Window);
    }
}

} // namespace

QColor toQColor(TColor color)
{
    const auto value = static_cast<uint32_t>(color);
    // For example, 0xFF000005 has the high byte set and becomes index 5, the palette's Base.
    if ((value & 0xFF000000u) == 0xFF000000u)
        return systemColor(static_cast<int>(value & 0xFFu));
    // Red is the lowest byte: 0x800000 gives red 0, green 0, blue 0x80.
    return QColor(value & 0xFFu, (value >> 8) & 0xFFu, (value >> 16) & 0xFFu);
}

TColor fromQColor(const QColor &color)
{
    // Alpha is dropped, and the high byte stays 0, so the result is not taken for a system colour.
    return static_cast<TColor>(color.red() | (color.green() << 8) | (color.blue() << 16));
}
