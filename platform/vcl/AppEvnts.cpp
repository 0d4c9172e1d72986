/*
 * Relays the application's modal signals to OnModalBegin and OnModalEnd through dispatch(); with
 * this as context, the connections end when the object is destroyed.
 */
#include "AppEvnts.h"

#include "Application.h"

TApplicationEvents::TApplicationEvents(QObject *owner, const QString &name)
    : TComponent(owner, name)
{
    connect(&Application(), &TApplication::modalBegin, this, [this] {
        if (OnModalBegin)
            dispatch(this, [this] { OnModalBegin(this); });
    });
    connect(&Application(), &TApplication::modalEnd, this, [this] {
        if (OnModalEnd)
            dispatch(this, [this] { OnModalEnd(this); });
    });
}
