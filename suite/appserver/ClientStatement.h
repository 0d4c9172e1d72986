#pragma once

#include "Schema.h"

#include <QString>
#include <QStringList>

// A client's SQL text checked and made ready to prepare: exactly one SELECT, its :name markers
// turned into the engine's placeholders: "?" for each marker on SQLite, "$n" for each distinct
// name on PostgreSQL.
struct ClientStatement
{
    QString sql;                // the text to prepare, comments blanked out
    QStringList parameterNames; // distinct, in order of first appearance
    QVector<int> bindOrder;     // for each value to bind, in order: its index in parameterNames
};

// Raises EDatabaseError, before anything runs, when the text is anything but one SELECT
// statement (an optional final ';' is allowed), or when a comment, quoted text or identifier is
// left open. Markers inside quoted text or comments are not parameters; "::" is a cast.
ClientStatement parseClientStatement(const QString &text, Engine engine);
