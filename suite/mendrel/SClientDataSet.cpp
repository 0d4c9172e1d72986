/*
 * Passes owner and name to the base; settings keep their defaults.
 */
#include "SClientDataSet.h"

SClientDataSet::SClientDataSet(QObject *owner, const QString &name) : TClientDataSet(owner, name)
{
}
