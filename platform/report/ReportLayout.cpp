/*
 * Serves band lookups by name and the unit conversion for a layout.
 */
#include "ReportLayout.h"

LayoutBand *ReportLayout::findBand(const QString &name)
{
    // Names compare case-sensitively, and the first of several equal names wins.
    for (LayoutBand &band : bands) {
        if (band.name == name)
            return &band;
    }
    return nullptr;
}

const LayoutBand *ReportLayout::findBand(const QString &name) const
{
    return const_cast<ReportLayout *>(this)->findBand(name);
}

double ReportLayout::unitScale() const
{
    return units == LayoutUnits::Millimetres ? pixelsPerMillimetre : 1.0;
}
