/*
 * Implements the form's life: creation, showing, modal running, closing and freeing, together with
 * the component lookup, keyboard handling and menu bar that go with it. Each object that joins a
 * form passes through track, which numbers it and installs the form as its event filter;
 * Components and FindComponent order by those numbers, and eventFilter uses the same hook for key
 * preview. A close request meets runOnClose either in closeEvent or, for a modal form, in exec's
 * loop, which acts only after the event in progress is finished. Freeing goes through Free,
 * directly or queued by Release, and takes the owned forms along.
 */
#include "Forms.h"

#include "Application.h"
#include "Buttons.h"
#include "Menus.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QScopedValueRollback>
#include <QVariant>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

// Creation order across every container of every form: a process-wide sequence number given to
// each object as it joins a form.
const char *const kSequenceProperty = "_componentSequence";
// Starts at 0 and only grows, so a negative number can stand for "has not joined a form".
qint64 g_nextSequence = 0;

// The form that embedInto is showing again after moving it into its host.
const TForm *g_reshownAfterReparenting = nullptr;

// Gives -1 for an object without a number, below every number handed out; belongsTo rejects such
// objects.
qint64 sequenceOf(const QObject *object)
{
    const QVariant value = object->property(kSequenceProperty);
    return value.isValid() ? value.toLongLong() : -1;
}

// The form an object belongs to: the nearest form among its ancestors.
const TForm *owningForm(const QObject *object)
{
    // The search starts at the parent, so for a form embedded in another one the answer is the
    // outer form, not the form itself.
    for (const QObject *parent = object->parent(); parent; parent = parent->parent()) {
        if (auto *form = qobject_cast<const TForm *>(parent))
            return form;
    }
    return nullptr;
}


// A component of the form: a control inside it, or a non-visual component whose owner is the form
// or one of its controls (one owned by another non-visual component belongs to that one).
bool belongsTo(const QObject *object, const TForm *form)
{
    if (!isComponent(object) || sequenceOf(object) < 0)
        return false;
    // The parent is used without a null test: callers pass results of findChildren, which have a
    // parent by definition.
    if (!object->isWidgetType() && !object->parent()->isWidgetType())
        return false;
    // Only the nearest form counts. A button on a form embedded in this one is also found by
    // findChildren, but it belongs to the embedded form.
    return owningForm(object) == form;
}

} // namespace

TForm::TForm(QObject *owner)
    : m_owner(owner)
{
    if (auto *ownerForm = qobject_cast<TForm *>(owner))
        ownerForm->m_ownedForms.append(this);
    else if (auto *application = qobject_cast<TApplication *>(owner))
        application->addComponent(this);
    // Covers owners that go away by other means than freeing their forms. When the owner is a
    // form, its destructor has already emptied its list through freeOwnedForms before QObject
    // emits destroyed.
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] { Free(); });
    // Numbered here rather than when it gets a parent, because a form may have none; track later
    // leaves this number alone if the form is embedded.
    setProperty(kSequenceProperty, g_nextSequence++);
    setProperty("_component", true);
    // The form filters its own events too, so that a key sent straight to it, with no control
    // focused, also reaches the preview in eventFilter.
    installEventFilter(this);
    applyWindowFlags();
}

TForm::~TForm()
{
    // A plain delete arrives here without passing through Free. The flag tells an owner's
    // freeOwnedForms that this form is already going.
    m_destroying = true;
    freeOwnedForms();
}

void TForm::Free()
{
    if (!m_destroying) {
        m_destroying = true;
        if (OnDestroy)
            dispatch(this, [this] { OnDestroy(this); });
    }
    // The forms this one owns go while it still stands whole.
    freeOwnedForms();
    // The form must have been created with new, and a caller may not touch it after Free returns.
    delete this;
}

void TForm::freeOwnedForms()
{
    // The list is emptied before the first form is freed, so handlers that run meanwhile cannot
    // disturb the iteration, and the second call, made by the destructor after Free, finds nothing
    // left to do. A form deleted elsewhere shows up as a null QPointer and is skipped.
    const QList<QPointer<TForm>> owned = std::exchange(m_ownedForms, {});
    for (const QPointer<TForm> &form : owned) {
        if (form && !form->m_destroying)
            form->Free();
    }
}

void TForm::Release()
{
    // Queued, so Free runs from the event loop after the current handler has returned. If the form
    // is deleted before that, Qt discards the pending call.
    QMetaObject::invokeMethod(this, &TForm::Free, Qt::QueuedConnection);
}

void TForm::AfterConstruction()
{
    // Cleared before OnCreate, so that a SetVisible call in the handler acts at once instead of
    // only being stored.
    m_creating = false;
    if (OnCreate)
        dispatch(this, [this] { OnCreate(this); });
    if (m_visibleFromDefinition)
        show();
}

void TForm::SetVisible(bool visible)
{
    if (m_creating)
        m_visibleFromDefinition = visible;
    else
        setVisible(visible);
}

void TForm::Close()
{
    // A modal form only records the result here; exec's loop then runs OnClose. Otherwise close()
    // leads to closeEvent, which runs it.
    if (m_inModal)
        SetModalResult(mrCancel);
    else
        close();
}

int TForm::ShowModal()
{
    if (isVisible())
        throw Exception(QStringLiteral("Cannot make a visible window modal"));
    return runModal([this] { return exec(); });
}

// The original modal loop: events run until a handler has set ModalResult, which is looked at
// only between events, so a nested dialog inside a handler never ends this loop.
int TForm::exec()
{
    // A handler run by the loop may delete the form. The guard turns null then, and no member may
    // be read after that; the call answers mrCancel.
    QPointer<TForm> guard(this);
    // A result left from an earlier run would end the loop before its first event.
    m_modalResult = mrNone;
    m_inModal = true;
    // Has to come before show(): Qt applies a change of modality to a visible window only once it
    // is hidden and shown again.
    setWindowModality(Qt::ApplicationModal);
    show();
    while (guard && m_modalResult == mrNone) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!guard)
            break;
        if (Application().Terminated())
            m_modalResult = mrCancel;
        // When OnClose answers caNone, closeModal puts mrNone back and the loop goes on. For
        // example, a button sets mrOk, its handler returns, OnClose refuses, and the form stays
        // open.
        if (m_modalResult != mrNone)
            closeModal();
    }
    if (!guard)
        return mrCancel;
    // Cleared before hide(), so that hideEvent, closeEvent and done treat the form as non-modal
    // again.
    m_inModal = false;
    hide();
    setWindowModality(Qt::NonModal);
    setResult(m_modalResult);
    // caFree is carried out only now, and through Release, because the result still has to be read
    // from the living form for the return.
    if (m_releaseAfterModal) {
        m_releaseAfterModal = false;
        Release();
    }
    return m_modalResult;
}

// Asks OnClose whether the modal run may end. caHide and caMinimize both leave the result in
// place, and exec then hides the form.
void TForm::closeModal()
{
    switch (runOnClose()) {
    case caNone:
        m_modalResult = mrNone;
        break;
    case caFree:
        m_releaseAfterModal = true;
        break;
    default:
        break;
    }
}

TCloseAction TForm::runOnClose()
{
    TCloseAction action = caHide;
    if (OnClose)
        dispatch(this, [&] { OnClose(this, action); });
    return action;
}

void TForm::SetModalResult(TModalResult result)
{
    m_modalResult = result;
}

void TForm::done(int result)
{
    // Qt's accept and reject (and anything else calling done) end the modal loop like a button.
    SetModalResult(result == QDialog::Rejected ? mrCancel : result == QDialog::Accepted ? mrOk : result);
    if (!m_inModal)
        close();
}

void TForm::showEvent(QShowEvent *event)
{
    // A dialog centres itself on showing; an embedded form keeps its place.
    if (isWindow())
        QDialog::showEvent(event);
    else
        QWidget::showEvent(event);
    // An owned form stays above its owner's window.
    if (isWindow() && windowHandle() && m_owner && m_owner->isWidgetType()) {
        // The owner may be a control or an embedded form, hence window(). Its handle is null until
        // the native window exists, and then no relation is set.
        if (QWindow *ownerWindow = static_cast<QWidget *>(m_owner.data())->window()->windowHandle())
            windowHandle()->setTransientParent(ownerWindow);
    }
    // Spontaneous events come from the window system, such as restoring a minimised window, and
    // are not a show of the form.
    if (!event->spontaneous() && OnShow && g_reshownAfterReparenting != this)
        dispatch(this, [this] { OnShow(this); });
}

// A modal form hidden from code would leave its loop running with no window to end it.
void TForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // A result already chosen is kept, and minimising by the user, which arrives as a spontaneous
    // event, does not cancel the loop.
    if (m_inModal && m_modalResult == mrNone && !event->spontaneous())
        SetModalResult(mrCancel);
}

void TForm::closeEvent(QCloseEvent *event)
{
    if (m_inModal) {
        SetModalResult(mrCancel);
        // The window must stay up for now: exec runs OnClose after this event, and caNone may
        // still keep the form open.
        event->ignore();
        return;
    }
    switch (runOnClose()) {
    case caNone:
        event->ignore();
        break;
    case caMinimize:
        event->ignore();
        showMinimized();
        break;
    case caFree:
        event->accept();
        // Queued because the form is still inside its own event handler.
        Release();
        break;
    case caHide:
        event->accept();
        break;
    }
}

void TForm::keyPressEvent(QKeyEvent *event)
{
    // Shift and the keypad flag do not count as modifiers here, so Shift+Enter and the keypad's
    // Enter still reach the default button.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && event->key() == Qt::Key_Escape) {
        // Escape ends here even when no cancel button was found, so it does not close the form by
        // itself.
        clickDialogButton(false);
        return;
    }
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && clickDialogButton(true))
        return;
    // Bypasses QDialog::keyPressEvent, which would reject the dialog on Escape and click Qt's own
    // default button on Enter.
    QWidget::keyPressEvent(event);
}

// Enter clicks the form's default button, Escape its cancel button.
bool TForm::clickDialogButton(bool defaultButton)
{
    // Components come in creation order, so of two visible, enabled default buttons the one
    // created first is clicked.
    for (QObject *component : Components()) {
        auto *button = qobject_cast<TBitBtn *>(component);
        if (!button || !button->isVisibleTo(this) || !button->isEnabled())
            continue;
        if (defaultButton ? button->Default() : button->Cancel()) {
            button->click();
            return true;
        }
    }
    return false;
}

void TForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The bar is placed by hand and not by a layout, so its width has to follow the form here.
    placeMenuBar();
    if (OnResize)
        dispatch(this, [this] { OnResize(this); });
}

bool TForm::focusNextPrevChild(bool next)
{
    // Without an active control the walk starts at the first control, or at the last when going
    // backwards. Qt's own focus chain is used only when the form has no candidate at all.
    if (QWidget *target = FindNextControl(ActiveControl(), next)) {
        target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QDialog::focusNextPrevChild(next);
}

void TForm::childEvent(QChildEvent *event)
{
    QDialog::childEvent(event);
    // The child may still be inside its constructor at this point, so track may rely on its
    // QObject part only.
    if (event->added())
        track(event->child());
}

// Every object inside the form is watched: for the children it gets (creation order) and for
// the keys it receives (key preview).
void TForm::track(QObject *object)
{
    // An object moved between containers keeps its first number, and so its place in the creation
    // order.
    if (!object->property(kSequenceProperty).isValid())
        object->setProperty(kSequenceProperty, g_nextSequence++);
    // Qt calls the filter installed last first, so tracking again puts the form ahead of filters
    // added since.
    object->removeEventFilter(this);
    object->installEventFilter(this);
    // A container can arrive with children already inside, whose ChildAdded events this form did
    // not see.
    for (QObject *child : object->children())
        track(child);
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    // The form's own children are already handled by childEvent.
    if (event->type() == QEvent::ChildAdded && watched != this) {
        track(static_cast<QChildEvent *>(event)->child());
    } else if (event->type() == QEvent::KeyPress && m_keyPreview && OnKeyPress) {
        QWidget *focus = QApplication::focusWidget();
        // Qt passes an ignored key on to the parent widgets, which are watched as well; accepting
        // only the focused receiver keeps OnKeyPress from running again at each level.
        const bool receiverHasFocus = watched == focus || (!focus && watched == this);
        if (receiverHasFocus && !isRedeliveredKey(static_cast<QKeyEvent *>(event)) && watched->isWidgetType() && (watched == this || parentForm(static_cast<QWidget *>(watched)) == this))
            return runKeyPress(this, watched, static_cast<QKeyEvent *>(event), OnKeyPress);
    }
    return QDialog::eventFilter(watched, event);
}

QObjectList TForm::Components() const
{
    QVector<std::pair<qint64, QObject *>> found;
    for (QObject *object : findChildren<QObject *>()) {
        if (belongsTo(object, this))
            found.append({sequenceOf(object), object});
    }
    // Owned forms are not Qt children of this form, so findChildren does not return them.
    for (const QPointer<TForm> &form : m_ownedForms) {
        if (form)
            found.append({sequenceOf(form), form});
    }
    // findChildren goes container by container. With panel 3 holding button 5, and label 4 on the
    // form, it yields 3, 5, 4; sorting restores 3, 4, 5.
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QObjectList components;
    components.reserve(found.size());
    for (const auto &entry : found)
        components.append(entry.second);
    return components;
}

QObject *TForm::FindComponent(const QString &name) const
{
    // Unnamed objects have an empty object name and would otherwise match.
    if (name.isEmpty())
        return nullptr;
    QObject *first = nullptr;
    qint64 firstSequence = 0;
    for (QObject *object : findChildren<QObject *>()) {
        if (object->objectName().compare(name, Qt::CaseInsensitive) != 0 || !belongsTo(object, this))
            continue;
        const qint64 sequence = sequenceOf(object);
        // Among equal names the lowest number wins, the same object a search through Components()
        // would meet first, without sorting.
        if (!first || sequence < firstSequence) {
            first = object;
            firstSequence = sequence;
        }
    }
    for (const QPointer<TForm> &form : m_ownedForms) {
        if (form && form->objectName().compare(name, Qt::CaseInsensitive) == 0 && (!first || sequenceOf(form) < firstSequence)) {
            first = form;
            firstSequence = sequenceOf(form);
        }
    }
    return first;
}

QWidget *TForm::ActiveControl() const
{
    QWidget *focus = QApplication::focusWidget();
    // When the focus is in another window, the form's own focusWidget() still knows which child
    // would get it back.
    if (!focus || !isAncestorOf(focus))
        focus = focusWidget();
    // The focus may sit on an inner part of a control, so the walk goes up to the nearest
    // component; reaching the form itself means none is active.
    for (QWidget *widget = focus; widget && widget != this; widget = widget->parentWidget()) {
        if (isComponent(widget))
            return widget;
    }
    return nullptr;
}

void TForm::SetActiveControl(QWidget *control)
{
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

// Depth first over the containers, siblings by tab order, as the original tab list runs.
QWidgetList TForm::tabOrderList() const
{
    QWidgetList list;
    std::function<void(const QWidget *)> visit = [&](const QWidget *container) {
        QVector<std::pair<int, QWidget *>> children;
        for (QObject *child : container->children()) {
            // Child windows have a tab order of their own and are left out, with everything inside
            // them.
            if (child->isWidgetType() && !static_cast<QWidget *>(child)->isWindow())
                children.append({tabOrder(static_cast<QWidget *>(child)), static_cast<QWidget *>(child)});
        }
        // Stable, so siblings with equal tab order keep their order in children().
        std::stable_sort(children.begin(), children.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &child : children) {
            list.append(child.second);
            visit(child.second);
        }
    };
    visit(this);
    return list;
}

QWidget *TForm::FindNextControl(QWidget *current, bool goForward, bool checkTabStop) const
{
    const QWidgetList order = tabOrderList();
    // The list holds unfit widgets too, so a walk can start from a disabled control or one that is
    // no tab stop. A null or unknown current gives -1, which leaves before and after empty.
    const qsizetype position = current ? order.indexOf(current) : -1;
    QWidget *first = nullptr; // the first candidate, where a forward walk wraps to
    QWidget *last = nullptr;
    QWidget *before = nullptr; // the last candidate before current
    QWidget *after = nullptr;  // the first candidate after current
    for (qsizetype i = 0; i < order.size(); ++i) {
        QWidget *control = order.at(i);
        if (!isComponent(control) || !control->isEnabled() || !control->isVisibleTo(this))
            continue;
        if (control->focusPolicy() == Qt::NoFocus || (checkTabStop && !tabStop(control)))
            continue;
        if (!first)
            first = control;
        last = control;
        if (position >= 0 && i < position)
            before = control;
        if (position >= 0 && i > position && !after)
            after = control;
    }
    // With candidates at 1, 3 and 4 and current at 3, forward gives 4 and backward gives 1. From
    // 4, forward finds no after and wraps to 1. A sole candidate is its own successor.
    if (goForward)
        return after ? after : first;
    return before ? before : last;
}

void TForm::SelectNext(QWidget *current, bool goForward, bool checkTabStop)
{
    if (QWidget *next = FindNextControl(current, goForward, checkTabStop))
        next->setFocus(goForward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void TForm::SetBorderIcons(TBorderIcons icons)
{
    m_borderIcons = icons;
    applyWindowFlags();
}

void TForm::SetBorderStyle(TBorderStyle style)
{
    m_borderStyle = style;
    applyWindowFlags();
}

void TForm::applyWindowFlags()
{
    // An embedded form must stay a child widget; the dialog flags below would turn it back into a
    // window.
    if (!isWindow())
        return;
    const bool wasVisible = isVisible();
    // CustomizeWindowHint switches off Qt's default decorations, so only those added below appear.
    // Icons of biSystemMenu | biMinimize, for example, give a title, system menu, close and
    // minimise buttons, but no maximise button.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (m_borderStyle == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::WindowTitleHint;
        if (m_borderIcons & biSystemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (m_borderIcons & biMinimize)
            flags |= Qt::WindowMinimizeButtonHint;
        if (m_borderIcons & biMaximize)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    setWindowFlags(flags);
    setSizeGripEnabled(false);
    // setWindowFlags hides a visible widget.
    if (wasVisible)
        show();
}

void TForm::SetMaxHeight(int height)
{
    m_maxHeight = height;
    applyConstraints();
}

void TForm::SetMaxWidth(int width)
{
    m_maxWidth = width;
    applyConstraints();
}

void TForm::applyConstraints()
{
    // Both limits are passed each time since Qt sets them together. A width of 800 with height 0
    // limits only the width, as QWIDGETSIZE_MAX is Qt's value for no limit.
    setMaximumSize(m_maxWidth > 0 ? m_maxWidth : QWIDGETSIZE_MAX, m_maxHeight > 0 ? m_maxHeight : QWIDGETSIZE_MAX);
}

void TForm::embedInto(QWidget *parent)
{
    // Read before setParent, which hides the form.
    const bool wasVisible = isVisible();
    m_borderStyle = bsNone;
    setParent(parent, Qt::Widget);
    setAlign(this, alClient);
    // A form kept off the screen until a host takes it goes on screen with its new parent.
    setAttribute(Qt::WA_DontShowOnScreen, false);
    if (wasVisible) {
        // Qt hides a widget whose parent changes; showing it again is no new show of the form.
        const QScopedValueRollback<const TForm *> reshowing(g_reshownAfterReparenting, this);
        show();
    }
}

THandle TForm::Handle()
{
    return static_cast<THandle>(winId());
}

TForm *TForm::FromHandle(THandle handle)
{
    // An unknown id and a widget that is not a form both end as nullptr.
    return qobject_cast<TForm *>(QWidget::find(static_cast<WId>(handle)));
}

void TForm::SetMenu(TMainMenu *menu)
{
    // Only the bar belongs to the form and is replaced; the previous menu object is left
    // untouched.
    delete m_menuBar;
    m_menuBar = nullptr;
    m_menu = menu;
    if (menu)
        m_menuBar = menu->createMenuBar(this);
    placeMenuBar();
}

void TForm::placeMenuBar()
{
    if (!m_menuBar) {
        setContentsMargins(0, 0, 0, 0);
        return;
    }
    // For a form 400 wide and a bar whose hint is 22 high, the bar covers 400 by 22 at the top and
    // the contents start at 22.
    const int height = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, width(), height);
    setContentsMargins(0, height, 0, 0);
}
