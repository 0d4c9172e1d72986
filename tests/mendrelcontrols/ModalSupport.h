#pragma once

#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QTimer>

#include <functional>

// Runs what a user does once the next modal window is up, with that window.
inline void whileModal(std::function<void(TForm *)> action)
{
    QTimer::singleShot(0, [action = std::move(action)] {
        action(qobject_cast<TForm *>(QApplication::activeModalWidget()));
    });
}
