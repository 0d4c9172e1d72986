/*
 * Implements panels, a scrolling container, an image and a radio group on top of Qt widgets.
 * Setters store a value and then repaint, recompute margins or rebuild child widgets, so the
 * display follows the stored state. User actions arrive through Qt events or signals and leave as
 * OnClick, OnMouseEnter or OnMouseLeave, raised through dispatch after a check that a handler is
 * bound. The grid panel needs its columns added before controls are placed in them.
 */
#include "ExtCtrls.h"

#include "Application.h"
#include "Controls.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>

TPanel::TPanel(QWidget *parent, const QString &name)
    : QFrame(parent)
{
    nameControl(this, name);
    // The default raised outer bevel already takes one pixel, so the margins must be set before
    // any setter runs.
    updateMargins();
}

void TPanel::SetCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TPanel::SetAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    update();
}

void TPanel::SetBevelOuter(TBevelCut bevel)
{
    m_bevelOuter = bevel;
    updateMargins();
}

void TPanel::SetBevelInner(TBevelCut bevel)
{
    m_bevelInner = bevel;
    updateMargins();
}

void TPanel::SetBevelWidth(int width)
{
    m_bevelWidth = width;
    updateMargins();
}

void TPanel::SetBorderWidth(int width)
{
    m_borderWidth = width;
    updateMargins();
}

// The client area lies inside both bevels and the border between them.
void TPanel::updateMargins()
{
    // This sum must match the insets paintEvent applies, or children would overlap the bevels.
    // With both bevels present, width 2 and border 3, it is 2 + 3 + 2 = 7. A bvSpace bevel counts
    // too, as only bvNone takes no room.
    const int margin = (m_bevelOuter != bvNone ? m_bevelWidth : 0) + m_borderWidth
        + (m_bevelInner != bvNone ? m_bevelWidth : 0);
    setContentsMargins(margin, margin, margin, margin);
    update();
}

namespace {

// Shrinks rect by the bevel's width, so the caller can go on drawing inside it. bvSpace draws
// nothing but still shrinks it; bvNone leaves it alone.
void drawBevel(QPainter &painter, QRect &rect, TBevelCut cut, int width, const QPalette &palette)
{
    if (cut == bvNone)
        return;
    if (cut != bvSpace) {
        const QColor topLeft = palette.color(cut == bvRaised ? QPalette::Light : QPalette::Dark);
        const QColor bottomRight = palette.color(cut == bvRaised ? QPalette::Dark : QPalette::Light);
        // Each pass draws a ring one pixel wide, one pixel further in. The bottom and right lines
        // come second and so own the two corners they share with the first pair.
        for (int i = 0; i < width; ++i) {
            const QRect r = rect.adjusted(i, i, -i, -i);
            painter.setPen(topLeft);
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.topLeft(), r.bottomLeft());
            painter.setPen(bottomRight);
            painter.drawLine(r.bottomLeft(), r.bottomRight());
            painter.drawLine(r.topRight(), r.bottomRight());
        }
    }
    rect.adjust(width, width, -width, -width);
}

} // namespace

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect rect = this->rect();
    drawBevel(painter, rect, m_bevelOuter, m_bevelWidth, palette());
    // Outer bevel, border, inner bevel: each step narrows rect, and the caption gets what remains.
    rect.adjust(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    drawBevel(painter, rect, m_bevelInner, m_bevelWidth, palette());
    if (m_caption.isEmpty())
        return;
    Qt::Alignment alignment = Qt::AlignVCenter;
    alignment |= m_alignment == taLeftJustify ? Qt::AlignLeft
        : m_alignment == taRightJustify       ? Qt::AlignRight
                                              : Qt::AlignHCenter;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect.adjusted(2, 0, -2, 0), static_cast<int>(alignment) | Qt::TextSingleLine, m_caption);
}

TGridPanel::TGridPanel(QWidget *parent, const QString &name)
    : TPanel(parent, name), m_layout(new QGridLayout(this))
{
    // The layout adds no margin of its own, since it already works inside the contents margins
    // that updateMargins sets for the bevels.
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void TGridPanel::AddColumn(TSizeStyle style, double value)
{
    // Read before the append, so the count is the index of the new column.
    const int column = ColumnCount();
    m_columns.append({style, value});
    if (style == ssAbsolute) {
        m_layout->setColumnMinimumWidth(column, static_cast<int>(value));
        m_layout->setColumnStretch(column, 0);
    } else {
        // Stretch factors are whole numbers: 33.3 becomes 33, and 0.5 would become 0, which gives
        // a column no share beside stretching ones, hence the minimum of 1.
        m_layout->setColumnStretch(column, std::max(1, static_cast<int>(value)));
    }
}

void TGridPanel::SetControl(int column, QWidget *control)
{
    if (column < 0 || column >= ColumnCount())
        throw Exception(QStringLiteral("Grid panel %1 has no column %2").arg(objectName()).arg(column));
    const Column &spec = m_columns.at(column);
    // The layout only guarantees a minimum width, so the control is fixed as well to keep it from
    // widening the column.
    if (spec.style == ssAbsolute)
        control->setFixedWidth(static_cast<int>(spec.value));
    m_layout->addWidget(control, 0, column);
}

TScrollBox::TScrollBox(QWidget *parent, const QString &name)
    : QScrollArea(parent), m_contents(new QWidget)
{
    nameControl(this, name);
    setFocusPolicy(Qt::NoFocus);
    // Lets the contents fill the viewport when there is room; the minimum size set in eventFilter
    // is what makes the scroll bars appear when there is not.
    setWidgetResizable(true);
    setWidget(m_contents);
    m_contents->installEventFilter(this);
}

// The contents keep at least the size that shows every control in them, leaving out the edges
// that follow the contents' own (anchored right or bottom), which would never let them shrink.
// A control placed in the contents finds them at least the box's size, as it would find the
// client area of the box, even before the box is first laid out.
bool TScrollBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_contents && (event->type() == QEvent::ChildAdded || event->type() == QEvent::LayoutRequest)) {
        if (event->type() == QEvent::ChildAdded) {
            // The child may still be under construction at this point, so it is only asked whether
            // it is a widget. The filter put on it brings its later moves and resizes to the
            // branch below.
            if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
                child->installEventFilter(this);
            m_contents->resize(m_contents->size().expandedTo(maximumViewportSize()));
        }
    } else if (watched != m_contents && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // Measured afresh over all the controls, so the minimum also shrinks when one moves back.
        // right() is the last pixel inside, hence the + 1: a control at x 10 with width 80 has
        // right() 89 and needs 90. One anchored only to the right still counts for the height.
        QSize extent(0, 0);
        for (QObject *child : m_contents->children()) {
            if (!child->isWidgetType() || align(static_cast<QWidget *>(child)) != alNone)
                continue;
            const auto *control = static_cast<QWidget *>(child);
            const TAnchors kinds = anchors(control);
            if (!(kinds & akRight))
                extent.setWidth(std::max(extent.width(), control->geometry().right() + 1));
            if (!(kinds & akBottom))
                extent.setHeight(std::max(extent.height(), control->geometry().bottom() + 1));
        }
        m_contents->setMinimumSize(extent);
    }
    // The base class must see these events too, as it updates the scroll bars when the contents
    // resize.
    return QScrollArea::eventFilter(watched, event);
}

TImage::TImage(QWidget *parent, const QString &name)
    : QLabel(parent)
{
    nameControl(this, name);
}

void TImage::SetPicture(const QPixmap &picture)
{
    m_picture = picture;
    setPixmap(picture);
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Qt sends the release to the widget that was pressed even if the pointer has left it, so the
    // position check lets the user drag off to cancel a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        dispatch(this, [this] { OnClick(this); });
}

void TImage::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    if (OnMouseEnter)
        dispatch(this, [this] { OnMouseEnter(this); });
}

void TImage::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    if (OnMouseLeave)
        dispatch(this, [this] { OnMouseLeave(this); });
}

TRadioGroup::TRadioGroup(QWidget *parent, const QString &name)
    : QGroupBox(parent), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this))
{
    nameControl(this, name);
    setFocusPolicy(Qt::StrongFocus);
    // A change of selection toggles two buttons, the old one off and the new one on; only the
    // second is passed on, so OnClick runs once.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            selected(id);
    });
}

void TRadioGroup::SetItems(const QStringList &items)
{
    m_items = items;
    rebuild();
}

void TRadioGroup::SetColumns(int columns)
{
    m_columns = std::max(1, columns);
    rebuild();
}

QRadioButton *TRadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index < -1 || index >= m_items.size())
        index = -1;
    if (index == m_itemIndex)
        return;
    if (index < 0) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // the moment. The toggle reports false, so OnClick does not run when the selection is
        // cleared.
        m_group->setExclusive(false);
        if (QAbstractButton *checked = m_group->checkedButton())
            checked->setChecked(false);
        m_group->setExclusive(true);
        m_itemIndex = -1;
        return;
    }
    // The toggle signal calls selected(), which stores the index and raises OnClick, so neither is
    // done here.
    button(index)->setChecked(true);
}

void TRadioGroup::selected(int index)
{
    // Stored before the event, so a handler reading ItemIndex sees the new item.
    m_itemIndex = index;
    setFocusProxy(button(index));
    if (OnClick)
        dispatch(this, [this] { OnClick(this); });
}

// Items run down each column before the next one starts.
void TRadioGroup::rebuild()
{
    // buttons() returns a copy of the list, so buttons can be removed during the loop.
    for (QAbstractButton *old : m_group->buttons()) {
        m_group->removeButton(old);
        delete old;
    }
    const int count = static_cast<int>(m_items.size());
    // Rounded up: 7 items in 3 columns give 3 rows, and item 4 lands in row 1, column 1. With 4
    // items in 3 columns there are 2 rows, and only two columns are filled.
    const int rows = std::max(1, (count + m_columns - 1) / m_columns);
    for (int i = 0; i < count; ++i) {
        auto *option = new QRadioButton(m_items.at(i), this);
        m_group->addButton(option, i);
        m_layout->addWidget(option, i % rows, i / rows);
    }
    const int previous = m_itemIndex;
    m_itemIndex = -1;
    if (previous >= 0 && previous < count) {
        // The selection is kept by position, not by text. Blocking the group's signals keeps
        // OnClick from running for a mere rebuild, so selected() is not called and the index is
        // set by hand. If the position no longer exists, ItemIndex stays -1.
        const QSignalBlocker blocker(m_group);
        button(previous)->setChecked(true);
        m_itemIndex = previous;
    }
    // Focus goes to the selected option, else to the first one; an empty group keeps the focus
    // itself.
    setFocusProxy(m_itemIndex >= 0 ? button(m_itemIndex) : (count > 0 ? button(0) : nullptr));
}
