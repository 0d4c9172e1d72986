/*
 * Passes owner and name to the component base, nothing more.
 */
#include "TZLngDefi.h"

TZLngDefi::TZLngDefi(QObject *owner, const QString &name)
    : TComponent(owner, name)
{
}
