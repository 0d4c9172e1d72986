/*
 * Only forwards to the base; the connection starts null.
 */
#include "TZPQuery.h"

TZPQuery::TZPQuery(QWidget *parent, const QString &name) : TSpeedButton(parent, name)
{
}
