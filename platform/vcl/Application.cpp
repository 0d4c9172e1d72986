/*
 * Keeps the application object and its screen: hint, help, error display, modal level and cursors.
 * Notification handlers run through dispatch(), which passes what they throw to HandleException
 * and from there to OnException or a message box. Enter and Leave events reach eventFilter, which
 * sets the hint from the widget under the mouse. The constructor installs that filter on the
 * QApplication, which must therefore exist before Application() is first called.
 */
#include "Application.h"

#include "Dialogs.h"

#include <QApplication>
#include <QChildEvent>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

TApplication::TApplication()
{
    // Hints follow the mouse over every widget of the process.
    qApp->installEventFilter(this);
}

TApplication::~TApplication() = default;

void TApplication::SetHint(const QString &hint)
{
    // Moving between widgets with the same hint runs no handler.
    if (hint == m_hint)
        return;
    m_hint = hint;
    emit hintChanged();
    if (OnHint)
        dispatch(this, [this] { OnHint(this); });
}

bool TApplication::HelpContext(int context)
{
    if (OnHelp) {
        // If OnHelp throws, dispatch() deals with the exception and handled stays false, so the
        // help file is tried.
        bool handled = false;
        dispatch(this, [&] { handled = OnHelp(context); });
        if (handled)
            return true;
    }
    if (m_helpFile.isEmpty() || !QFileInfo::exists(m_helpFile))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(m_helpFile));
}

void TApplication::HandleException(TObject *sender)
{
    const std::unique_ptr<Exception> error = Exception::fromCurrent();
    if (dynamic_cast<const EAbort *>(error.get()))
        return;
    // Called directly because dispatch() would hand an exception of OnException back to this
    // method.
    if (OnException)
        OnException(sender, *error);
    else
        ShowException(*error);
}

void TApplication::ShowException(const Exception &error)
{
    MessageBox(error.message(), m_title, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const QString &text, const QString &caption, unsigned flags)
{
    return showMessageBox(text, caption.isEmpty() ? m_title : caption, flags);
}

void TApplication::Terminate()
{
    m_terminated = true;
    emit terminateRequested();
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TApplication::ModalStarted()
{
    ++m_modalLevel;
    emit modalBegin();
    if (OnModalBegin)
        dispatch(this, [this] { OnModalBegin(this); });
}

void TApplication::ModalFinished()
{
    // runModal gets here from a destructor, where an escaping exception would end the process;
    // dispatch() keeps those of OnModalEnd in.
    --m_modalLevel;
    emit modalEnd();
    if (OnModalEnd)
        dispatch(this, [this] { OnModalEnd(this); });
}

QObjectList TApplication::Components() const
{
    QObjectList components;
    for (const QPointer<QObject> &component : m_components) {
        // Children join while still being built, so what they are is asked only now.
        if (component && (component->isWidgetType() || component->inherits("TComponent")))
            components.append(component);
    }
    return components;
}

void TApplication::addComponent(QObject *component)
{
    // A component that arrives both as a child and through a direct call is listed once.
    if (!m_components.contains(component))
        m_components.append(component);
}

void TApplication::childEvent(QChildEvent *event)
{
    QObject::childEvent(event);
    if (event->added())
        addComponent(event->child());
}

bool TApplication::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter)
        followHint(watched);
    else if (event->type() == QEvent::Leave && watched->isWidgetType())
        followHint(static_cast<QWidget *>(watched)->parentWidget());
    return false;
}

// The hint of a control is its own, or its nearest container's when it has none.
void TApplication::followHint(QObject *object)
{
    if (!object || !object->isWidgetType())
        return;
    for (auto *widget = static_cast<QWidget *>(object); widget; widget = widget->parentWidget()) {
        const QString hint = widget->property("Hint").toString();
        // A window ends the search even without a hint, so a dialog clears the hint instead of
        // taking its parent's.
        if (!hint.isEmpty() || widget->isWindow()) {
            SetHint(hint);
            return;
        }
    }
}

TApplication &Application()
{
    // Parented to the QApplication so that it goes before Qt does.
    static QPointer<TApplication> instance;
    // The QPointer turns null when the QApplication deletes the object, so a later call creates a
    // new one.
    if (!instance) {
        instance = new TApplication;
        instance->setParent(qApp);
    }
    return *instance;
}

void TScreen::SetCursor(TCursor cursor)
{
    // Qt stacks override cursors. Emptying the stack makes each call replace the last, so one
    // crDefault undoes several crHourGlass calls.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    m_cursor = cursor;
    if (cursor == crDefault)
        return;
    QApplication::setOverrideCursor(Cursors(cursor));
}

QCursor TScreen::Cursors(TCursor number) const
{
    // The fixed numbers are matched first, so a cursor registered under one of them is not
    // returned.
    switch (number) {
    case crHourGlass: return QCursor(Qt::WaitCursor);
    case crDefault: return QCursor(Qt::ArrowCursor);
    default: return m_registered.value(number, QCursor(Qt::ArrowCursor));
    }
}

void TScreen::SetCursors(TCursor number, const QCursor &cursor)
{
    m_registered.insert(number, cursor);
}

TScreen &Screen()
{
    return Application().screen();
}
