#pragma once

#include <QByteArray>
#include <QString>

// The system's 8-bit code page (Windows-1252). Characters it lacks become '?'.
QByteArray toAnsi(const QString &text);
QString fromAnsi(const QByteArray &bytes);
// Text taken through the code page: characters it lacks are lost.
QString throughAnsi(const QString &text);
