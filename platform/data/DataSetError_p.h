#pragma once

#include "platform/rtl/Exceptions.h"

#include <QObject>

// A database error about a component, its name in front as the runtime words it
// ("QryNmContr: Field 'X' not found").
inline EDatabaseError dataSetError(const QObject *component, const QString &text)
{
    const QString name = component->objectName();
    return EDatabaseError(name.isEmpty() ? text : name + QStringLiteral(": ") + text);
}
