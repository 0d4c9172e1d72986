#pragma once

#include <QByteArray>
#include <QString>

// A compound document (the container of .xls files) holding one stream. Raises Exception when
// the container cannot be built.
QByteArray makeCompoundDocument(const QString &streamName, const QByteArray &stream);
