#pragma once

#include <QCursor>
#include <QPixmap>
#include <QString>

// Bitmaps and cursors stored as Qt resources. A library adds its own resource folder (its .qrc
// prefix, e.g. ":/module/bitmaps") with registerResourceFolder; look-ups search the folders in
// the order they were added and match the file's base name without regard to case ("Fecha"
// finds "FECHA.bmp"). A missing resource raises EResNotFound naming it.
void registerResourceFolder(const QString &folder);
QPixmap LoadBitmapResource(const QString &name);
// The cursor's hot spot is the picture's centre unless the file carries its own.
QCursor LoadCursorResource(const QString &name);
