#include "Controls.h"

#include "Application.h"
#include "Forms.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPalette>
#include <QPointer>
#include <QVariant>

#include <algorithm>
#include <utility>

void nameControl(QWidget *control, const QString &name)
{
    control->setObjectName(name);
    control->setProperty("_component", true);
}

bool isComponent(const QObject *object)
{
    return object->property("_component").toBool() || object->inherits("TComponent");
}

void setHint(QWidget *control, const QString &hint)
{
    control->setProperty("Hint", hint);
    control->setToolTip(hint);
}

QString hint(const QWidget *control)
{
    return control->property("Hint").toString();
}

void setColor(QWidget *control, TColor color)
{
    control->setProperty("Color", color);
    QPalette palette = control->palette();
    // Edits and lists paint their text area; containers their background, which their
    // children share as the original's parent colour.
    const bool textArea = qobject_cast<QLineEdit *>(control) || qobject_cast<QAbstractScrollArea *>(control)
        || qobject_cast<QComboBox *>(control);
    palette.setColor(textArea ? QPalette::Base : QPalette::Window, toQColor(color));
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

TColor color(const QWidget *control)
{
    const QVariant value = control->property("Color");
    return value.isValid() ? value.toInt() : clBtnFace;
}

void setTabOrder(QWidget *control, int position)
{
    control->setProperty("TabOrder", position);
}

int tabOrder(const QWidget *control)
{
    const QVariant value = control->property("TabOrder");
    if (value.isValid())
        return value.toInt();
    const QObject *parent = control->parent();
    return parent ? static_cast<int>(parent->children().indexOf(const_cast<QWidget *>(control))) : 0;
}

void setTabStop(QWidget *control, bool tabStop)
{
    control->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool tabStop(const QWidget *control)
{
    return (control->focusPolicy() & Qt::TabFocus) != 0;
}

namespace {

// Where an anchored control stands: its bounds against one size of the parent, and the geometry
// its anchors gave it last with the parent's size then, so that a move by anyone else is seen.
struct AnchorRule
{
    QPointer<QWidget> control;
    QRect bounds;
    QSize parentSize;
    QRect placed;
    QSize placedFor;
};

// Lays out the aligned and anchored children of one container; lives as the container's child.
class AlignLayout : public QObject
{
public:
    explicit AlignLayout(QWidget *container)
        : QObject(container), m_container(container)
    {
        container->installEventFilter(this);
    }

    static AlignLayout *of(QWidget *container)
    {
        for (QObject *child : container->children()) {
            if (auto *layout = dynamic_cast<AlignLayout *>(child))
                return layout;
        }
        return new AlignLayout(container);
    }

    void watch(QWidget *control)
    {
        control->removeEventFilter(this);
        control->installEventFilter(this);
        realign();
    }

    // Takes the control's distances to the edges against the container's present size.
    void anchor(QWidget *control)
    {
        const QRect bounds = control->geometry();
        m_anchored.insert(control, {control, bounds, m_container->size(), bounds, m_container->size()});
        watch(control);
    }

    // Takes over a control that came to its parent aligned or anchored.
    static void adopt(QWidget *control)
    {
        AlignLayout *layout = AlignLayout::of(control->parentWidget());
        if (anchors(control) != (akLeft | akTop))
            layout->anchor(control);
        else if (align(control) != alNone)
            layout->watch(control);
    }

    void realign()
    {
        if (m_aligning)
            return;
        m_aligning = true;
        followAnchors();
        QRect rest = m_container->contentsRect();
        const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
        for (TAlign pass : order) {
            for (QObject *child : m_container->children()) {
                // A container being destroyed lists its children already deleted as null.
                if (!child || !child->isWidgetType())
                    continue;
                auto *control = static_cast<QWidget *>(child);
                if (align(control) == pass && !control->isHidden() && !control->isWindow())
                    place(control, pass, rest);
            }
        }
        m_aligning = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ContentsRectChange:
            realign();
            break;
        case QEvent::ChildRemoved:
            // Only the container's own children count: an aligned control that loses a child
            // (its layout, while it is being destroyed) must not realign its half-gone self.
            if (watched == m_container) {
                m_anchored.remove(static_cast<QChildEvent *>(event)->child());
                realign();
            }
            break;
        case QEvent::ParentChange:
            if (watched != m_container && watched->isWidgetType()) {
                auto *control = static_cast<QWidget *>(watched);
                control->removeEventFilter(this);
                m_anchored.remove(control);
                if (control->parentWidget())
                    adopt(control);
                realign();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Keeps every anchored control's distances to the container's edges, after taking them
    // again from a control that was moved or resized since its anchors last placed it.
    void followAnchors()
    {
        const QSize size = m_container->size();
        for (AnchorRule &rule : m_anchored) {
            // A container being destroyed does not announce the children it deletes.
            QWidget *control = rule.control;
            if (!control)
                continue;
            if (control->geometry() != rule.placed)
                rule = {control, control->geometry(), rule.placedFor, control->geometry(), rule.placedFor};
            if (align(control) != alNone)
                continue;
            const TAnchors kinds = anchors(control);
            const auto [left, width] = follow(rule.bounds.left(), rule.bounds.width(), rule.parentSize.width(),
                                              size.width(), kinds & akLeft, kinds & akRight);
            const auto [top, height] = follow(rule.bounds.top(), rule.bounds.height(), rule.parentSize.height(),
                                              size.height(), kinds & akTop, kinds & akBottom);
            rule.placed = QRect(left, top, width, height);
            rule.placedFor = size;
            if (control->geometry() != rule.placed)
                control->setGeometry(rule.placed);
        }
    }

    // The start and length on one axis for the parent's new length.
    static std::pair<int, int> follow(int start, int length, int oldParent, int newParent, bool nearEdge,
                                      bool farEdge)
    {
        const int delta = newParent - oldParent;
        if (nearEdge && farEdge)
            return {start, std::max(0, length + delta)};
        if (farEdge)
            return {start + delta, length};
        if (nearEdge)
            return {start, length};
        return {start + delta / 2, length};
    }

    static void place(QWidget *control, TAlign pass, QRect &rest)
    {
        switch (pass) {
        case alTop:
            control->setGeometry(rest.left(), rest.top(), rest.width(), control->height());
            rest.setTop(rest.top() + control->height());
            break;
        case alBottom:
            control->setGeometry(rest.left(), rest.bottom() + 1 - control->height(), rest.width(), control->height());
            rest.setBottom(rest.bottom() - control->height());
            break;
        case alLeft:
            control->setGeometry(rest.left(), rest.top(), control->width(), rest.height());
            rest.setLeft(rest.left() + control->width());
            break;
        case alRight:
            control->setGeometry(rest.right() + 1 - control->width(), rest.top(), control->width(), rest.height());
            rest.setRight(rest.right() - control->width());
            break;
        case alClient:
            control->setGeometry(rest);
            break;
        case alNone:
            break;
        }
    }

    QWidget *m_container;
    QHash<QObject *, AnchorRule> m_anchored;
    bool m_aligning = false;
};

// Waits for an aligned or anchored control without a parent to get one (a form embedded later).
class ParentWatcher : public QObject
{
public:
    explicit ParentWatcher(QWidget *control)
        : QObject(control)
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ParentChange) {
            auto *control = static_cast<QWidget *>(watched);
            if (control->parentWidget()) {
                control->removeEventFilter(this);
                AlignLayout::adopt(control);
                deleteLater();
            }
        }
        return false;
    }
};

} // namespace

void setAlign(QWidget *control, TAlign align)
{
    control->setProperty("Align", static_cast<int>(align));
    if (QWidget *parent = control->parentWidget())
        AlignLayout::of(parent)->watch(control);
    else if (align != alNone)
        new ParentWatcher(control);
}

void setAnchors(QWidget *control, TAnchors anchors)
{
    control->setProperty("Anchors", anchors);
    if (control->parentWidget())
        AlignLayout::of(control->parentWidget())->anchor(control);
    else
        new ParentWatcher(control);
}

TAnchors anchors(const QWidget *control)
{
    const QVariant value = control->property("Anchors");
    return value.isValid() ? value.toUInt() : TAnchors(akLeft | akTop);
}

TAlign align(const QWidget *control)
{
    return static_cast<TAlign>(control->property("Align").toInt());
}

TForm *parentForm(const QWidget *control)
{
    for (QWidget *widget = const_cast<QWidget *>(control); widget; widget = widget->parentWidget()) {
        if (auto *form = qobject_cast<TForm *>(widget))
            return form;
    }
    return nullptr;
}

QChar keyChar(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QChar(9);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(13);
    case Qt::Key_Escape: return QChar(27);
    case Qt::Key_Backspace: return QChar(8);
    default: break;
    }
    const QString text = event->text();
    return text.isEmpty() ? QChar(0) : text.at(0);
}

namespace {
const QKeyEvent *g_keyInHand = nullptr;
const QKeyEvent *g_redelivered = nullptr;
}

bool isRedeliveredKey(const QKeyEvent *event)
{
    return event == g_redelivered;
}

bool isShiftDown()
{
    const Qt::KeyboardModifiers modifiers = g_keyInHand ? g_keyInHand->modifiers() : QGuiApplication::queryKeyboardModifiers();
    return modifiers & Qt::ShiftModifier;
}

bool runKeyPress(QObject *sender, QObject *receiver, QKeyEvent *event, const TKeyPressEvent &handler)
{
    const QChar typed = keyChar(event);
    if (!handler || typed.isNull())
        return false;
    QChar key = typed;
    const QKeyEvent *outer = g_keyInHand;
    g_keyInHand = event;
    dispatch(sender, [&] { handler(sender, key); });
    g_keyInHand = outer;
    if (key == typed)
        return false;
    if (!key.isNull()) {
        QKeyEvent changed(QEvent::KeyPress, Qt::Key_unknown, event->modifiers(), QString(key));
        const QKeyEvent *outerRedelivered = g_redelivered;
        g_redelivered = &changed;
        QCoreApplication::sendEvent(receiver, &changed);
        g_redelivered = outerRedelivered;
    }
    return true;
}
