#pragma once

#include "Events.h"

#include "platform/rtl/Exceptions.h"

#include <QCursor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// Screen cursors of the original runtime: crDefault and crHourGlass, and cursors registered
// under numbers of one's own.
using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crHourGlass = -11;

class TScreen
{
public:
    TCursor Cursor() const { return m_cursor; }
    // Applies the cursor to the whole application; crDefault gives every widget its own again.
    void SetCursor(TCursor cursor);
    // A registered cursor, or the default arrow when the number has none.
    QCursor Cursors(TCursor number) const;
    void SetCursors(TCursor number, const QCursor &cursor);

private:
    TCursor m_cursor = crDefault;
    QHash<TCursor, QCursor> m_registered;
};

using TExceptionEvent = std::function<void(TObject *sender, Exception &error)>;

// The application object of the forms runtime: title, tag, hint, exception handling, help, the
// terminate request and the modal notifications. One instance, reached through Application().
class TApplication : public QObject
{
    Q_OBJECT

public:
    TApplication();
    ~TApplication() override;

    QString Title() const { return m_title; }
    void SetTitle(const QString &title) { m_title = title; }
    int32_t Tag() const { return m_tag; }
    void SetTag(int32_t tag) { m_tag = tag; }

    // The hint of the control under the mouse; a change runs OnHint.
    QString Hint() const { return m_hint; }
    void SetHint(const QString &hint);

    QString HelpFile() const { return m_helpFile; }
    void SetHelpFile(const QString &fileName) { m_helpFile = fileName; }
    // Opens the help file at a context: OnHelp when bound (true = handled), else the desktop's
    // viewer for the file. False when there is no help file or nothing could open it.
    bool HelpContext(int context);

    // Handles the exception in flight (call inside a catch block): EAbort is silent; with
    // OnException bound it gets the exception, otherwise ShowException shows it. An exception of
    // OnException itself travels to the caller.
    void HandleException(TObject *sender);
    // A plain error message box with the message, captioned with the title.
    void ShowException(const Exception &error);

    // Windows-style message box through the dialog service (flags MB_OK | MB_ICONSTOP, ...);
    // returns IDOK, IDCANCEL, ... An empty caption shows the title.
    int MessageBox(const QString &text, const QString &caption, unsigned flags);

    // Asks the host to close the module's window; modal loops end with mrCancel.
    void Terminate();
    bool Terminated() const { return m_terminated; }
    void ProcessMessages();

    // Raised around every modal window (see runModal).
    void ModalStarted();
    void ModalFinished();
    int modalLevel() const { return m_modalLevel; }

    TScreen &screen() { return m_screen; }

    // The components the application owns, in creation order: the forms created with it as
    // their owner and the components (data modules) it is the QObject parent of.
    QObjectList Components() const;
    void addComponent(QObject *component);

    TNotifyEvent OnHint;
    TExceptionEvent OnException;
    std::function<bool(int context)> OnHelp;
    TNotifyEvent OnModalBegin;
    TNotifyEvent OnModalEnd;

signals:
    void terminateRequested();
    void modalBegin();
    void modalEnd();
    void hintChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    void followHint(QObject *widget);

    QString m_title;
    int32_t m_tag = 0;
    QString m_hint;
    QString m_helpFile;
    bool m_terminated = false;
    int m_modalLevel = 0;
    QList<QPointer<QObject>> m_components;
    TScreen m_screen;
};

// The application object; created on first use (a QApplication must exist).
TApplication &Application();
// The application's screen (cursors), which lives as long as the application object.
TScreen &Screen();



// The one path from a control's event to its handler: runs it and hands any exception to the
// application's exception handling. A failure of that handling itself is shown plainly.
template <class Handler>
void dispatch(TObject *sender, Handler &&handler) noexcept
{
    try {
        handler();
    } catch (...) {
        try {
            Application().HandleException(sender);
        } catch (...) {
            const auto error = Exception::fromCurrent();
            if (!dynamic_cast<const EAbort *>(error.get()))
                Application().ShowException(*error);
        }
    }
}

// Runs a modal window: modal-begin before, modal-end after, also when it fails.
template <class Run>
auto runModal(Run &&run)
{
    struct Scope
    {
        Scope() { Application().ModalStarted(); }
        ~Scope() { Application().ModalFinished(); }
    } scope;
    return run();
}
