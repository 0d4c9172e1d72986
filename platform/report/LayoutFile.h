#pragma once

#include "ReportLayout.h"

#include <QString>

// The engine's own layout file: readable XML, numbers written without locale. Callbacks are not
// part of a layout and are not stored.
namespace LayoutFile {

// Raises when the file cannot be written; an existing file is replaced atomically.
void save(const ReportLayout &layout, const QString &fileName);
// Raises when the file cannot be read or is not a layout file.
ReportLayout load(const QString &fileName);

QByteArray toXml(const ReportLayout &layout);
ReportLayout fromXml(const QByteArray &xml, const QString &sourceName);

} // namespace LayoutFile
