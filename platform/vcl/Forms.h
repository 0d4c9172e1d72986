#pragma once

#include "Controls.h"
#include "Dialogs.h"

#include <QDialog>
#include <QPointer>

#include <utility>

class TMainMenu;
class QMenuBar;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject *sender, TCloseAction &action)>;

enum TBorderIcon : unsigned { biSystemMenu = 0x1, biMinimize = 0x2, biMaximize = 0x4 };
using TBorderIcons = unsigned;
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };

// A native window id as the host receives it.
using THandle = quintptr;

// A form with the original runtime's life cycle.
//
// A derived form's constructor builds its controls (buildLayout) and binds their events to its
// handlers (bindEvents); it is created with TForm::Create<TFrmX>(owner, ...), which then runs
// OnCreate and, when the layout called SetVisible(true), shows the form, running OnShow, before
// it returns. Close runs OnClose with its action (caHide by default); Free runs OnDestroy, then
// deletes the form and the forms it owns. Every event goes through dispatch.
//
// ShowModal runs the form in its own loop until ModalResult is set: a button with a modal result
// sets it before its click handler runs, and the form closes (OnClose; caNone keeps it open)
// once the handler has returned; Close() or the window's close box give mrCancel; setting
// ModalResult back to mrNone inside a handler keeps the form open.
//
// The owner is a form or another object (the form is freed with it), the application (freed
// with it), or nobody. An owned form stays a window of its own, not a Qt child of its owner, so
// that disabling the owner (as modal windows do) leaves it enabled. The form's components are
// the runtime's controls inside it, the non-visual components (TComponent) it or its controls
// own, and the forms it owns, in creation order across all containers; tests find controls by
// name with FindComponent.
class TForm : public QDialog
{
    Q_OBJECT

public:
    explicit TForm(QObject *owner = nullptr);
    ~TForm() override;

    QObject *Owner() const { return m_owner; }

    template <class Form, class... Args>
    static Form *Create(Args &&...args)
    {
        Form *form = nullptr;
        return CreateInto(form, std::forward<Args>(args)...);
    }
    // Create, with reference designating the form before its OnCreate and OnShow run (they may
    // reach the form through it); null when the construction fails.
    template <class Form, class... Args>
    static Form *CreateInto(Form *&reference, Args &&...args)
    {
        reference = nullptr;
        reference = new Form(std::forward<Args>(args)...);
        static_cast<TForm *>(reference)->AfterConstruction();
        return reference;
    }

    // Runs OnDestroy, frees the forms it owns, then deletes the form. A form deleted otherwise
    // (by its Qt parent, with delete) skips its OnDestroy.
    void Free();
    // Frees the form once the current event has been handled (from the form's own handlers).
    void Release();

    // While the form is being constructed: whether it shows once created (the stored
    // visibility). Afterwards: shows or hides it.
    void SetVisible(bool visible);
    void Close();
    int ShowModal();
    TModalResult ModalResult() const { return m_modalResult; }
    void SetModalResult(TModalResult result);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString &caption) { setWindowTitle(caption); }
    TBorderIcons BorderIcons() const { return m_borderIcons; }
    void SetBorderIcons(TBorderIcons icons);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style);
    // Size limits; 0 means none.
    int MaxHeight() const { return m_maxHeight; }
    void SetMaxHeight(int height);
    int MaxWidth() const { return m_maxWidth; }
    void SetMaxWidth(int width);
    // Places the form inside a parent widget, filling its client area, without a border.
    void embedInto(QWidget *parent);

    bool KeyPreview() const { return m_keyPreview; }
    void SetKeyPreview(bool preview) { m_keyPreview = preview; }
    // The focused control of the form (the component holding the Qt focus), or nullptr.
    QWidget *ActiveControl() const;
    void SetActiveControl(QWidget *control);
    // The control after (or before) current in tab order over the whole form, wrapping around;
    // only enabled, visible controls that take the focus, and with checkTabStop only tab stops.
    QWidget *FindNextControl(QWidget *current, bool goForward, bool checkTabStop = true) const;
    // Focuses the next control in tab order.
    void SelectNext(QWidget *current, bool goForward, bool checkTabStop = true);

    // The native window id, created on demand.
    THandle Handle();
    // The form whose window id this is, or nullptr.
    static TForm *FromHandle(THandle handle);

    QObjectList Components() const;
    int ComponentCount() const { return static_cast<int>(Components().size()); }
    // Letter case ignored; nullptr when absent.
    QObject *FindComponent(const QString &name) const;
    template <class T>
    T *findControl(const QString &name) const { return qobject_cast<T *>(FindComponent(name)); }

    TMainMenu *Menu() const { return m_menu; }
    // The menu bar stands above the client area.
    void SetMenu(TMainMenu *menu);
    int HelpContext() const { return m_helpContext; }
    void SetHelpContext(int context) { m_helpContext = context; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TCloseEvent OnClose;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnResize;
    TKeyPressEvent OnKeyPress; // sees keys before the controls when KeyPreview is on

protected:
    // Runs OnCreate, then shows the form when it is visible from its definition.
    virtual void AfterConstruction();

    int exec() override;
    void done(int result) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void track(QObject *object);
    void freeOwnedForms();
    void closeModal();
    TCloseAction runOnClose();
    void applyWindowFlags();
    void applyConstraints();
    void placeMenuBar();
    QWidgetList tabOrderList() const;
    bool clickDialogButton(bool defaultButton);

    bool m_creating = true;
    bool m_visibleFromDefinition = false;
    bool m_destroying = false;
    bool m_inModal = false;
    bool m_releaseAfterModal = false;
    bool m_keyPreview = false;
    TModalResult m_modalResult = mrNone;
    TBorderIcons m_borderIcons = biSystemMenu | biMinimize | biMaximize;
    TBorderStyle m_borderStyle = bsSizeable;
    int m_maxHeight = 0;
    int m_maxWidth = 0;
    int m_helpContext = 0;
    TMainMenu *m_menu = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QPointer<QObject> m_owner;
    QList<QPointer<TForm>> m_ownedForms;
};
