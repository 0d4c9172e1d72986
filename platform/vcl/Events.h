#pragma once

// How controls and forms raise events.
//
// Every event is a std::function member named as the original runtime names it (OnClick,
// OnChange, OnKeyPress, OnClose, ...). A control raises it through dispatch() (Application.h), so
// an exception of the handler ends in the application's exception handling and never crosses the
// Qt event loop. An unbound event does nothing.
//
// A form binds its controls' events to its handler methods in one place (bindEvents()). Handlers
// are virtual methods so that a derived form replaces one by overriding it (and calls the base
// method from the override); bind() keeps the call virtual:
//
//     BitBtnAceptar->OnClick = bind(this, &TCaptura::BitBtnAceptarClick);
//     cmbEmpresa->OnChange = [this](TObject *sender) { cmbEmpresaChange(sender); };

#include <QChar>
#include <QObject>

#include <functional>

using TObject = QObject;

using TNotifyEvent = std::function<void(TObject *sender)>;
// Key is the character typed; setting it to QChar(0) swallows the key.
using TKeyPressEvent = std::function<void(TObject *sender, QChar &key)>;

// An event handler that calls a (virtual) member function of object.
template <class Object, class... Args>
auto bind(Object *object, void (Object::*handler)(TObject *, Args...))
{
    return [object, handler](TObject *sender, Args... args) { (object->*handler)(sender, args...); };
}
