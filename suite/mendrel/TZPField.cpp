/*
 * Construction only hands the parent and name to the base.
 */
#include "TZPField.h"

TZPField::TZPField(QWidget *parent, const QString &name) : TSpeedButton(parent, name)
{
}
