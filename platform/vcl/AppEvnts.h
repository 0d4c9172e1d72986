#pragma once

#include "Events.h"

#include "platform/rtl/Component.h"

// Receives the application's modal notifications for its owner; it stops when it is freed.
class TApplicationEvents : public TComponent
{
    Q_OBJECT

public:
    explicit TApplicationEvents(QObject *owner = nullptr, const QString &name = QString());

    TNotifyEvent OnModalBegin;
    TNotifyEvent OnModalEnd;
};
