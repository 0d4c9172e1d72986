#pragma once

#include "platform/rtl/Component.h"

// The language definition a form carries for the suite's run-time component list; it holds
// nothing of its own and goes with its owner.
class TZLngDefi : public TComponent
{
    Q_OBJECT

public:
    explicit TZLngDefi(QObject *owner, const QString &name = QString());
};
