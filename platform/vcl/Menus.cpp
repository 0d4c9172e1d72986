/*
 * Builds menus from items that each wrap a QAction, with a sub-menu made when first needed. Main
 * and popup menus both hold a root item whose sub-menu carries the top-level entries. A change
 * under the root is announced through its action, which makes an existing menu bar refill itself.
 */
#include "Menus.h"

#include "Application.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

TMenuItem::TMenuItem(QObject *owner, const QString &name)
    : TComponent(owner, name), m_action(new QAction(this))
{
    // Only a triggered action goes through dispatch; code calling Click() runs OnClick directly.
    connect(m_action, &QAction::triggered, this, [this] { dispatch(this, [this] { Click(); }); });
}

TMenuItem::~TMenuItem()
{
    // The sub-menu is created without a parent, so the item has to delete it.
    delete m_menu;
}

QString TMenuItem::Caption() const
{
    return m_action->text();
}

void TMenuItem::SetCaption(const QString &caption)
{
    m_action->setText(caption);
}

QKeySequence TMenuItem::ShortCut() const
{
    return m_action->shortcut();
}

void TMenuItem::SetShortCut(const QKeySequence &shortcut)
{
    m_action->setShortcut(shortcut);
}

void TMenuItem::SetBitmap(const QPixmap &bitmap)
{
    m_bitmap = bitmap;
    m_action->setIcon(QIcon(bitmap));
}

bool TMenuItem::Enabled() const
{
    return m_action->isEnabled();
}

void TMenuItem::SetEnabled(bool enabled)
{
    m_action->setEnabled(enabled);
}

bool TMenuItem::Visible() const
{
    return m_action->isVisible();
}

void TMenuItem::SetVisible(bool visible)
{
    m_action->setVisible(visible);
}

QMenu *TMenuItem::menu()
{
    // Created on demand, so an item without entries stays a plain clickable action.
    if (!m_menu) {
        m_menu = new QMenu;
        m_action->setMenu(m_menu);
    }
    return m_menu;
}

void TMenuItem::Add(TMenuItem *item)
{
    Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem *item)
{
    if (index < 0 || index > Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    QMenu *menu = this->menu();
    // A null position makes insertAction append.
    QAction *before = index < Count() && m_items.at(index) ? m_items.at(index)->action() : nullptr;
    menu->insertAction(before, item->action());
    m_items.insert(index, item);
    item->m_parent = this;
    // Sent after the insertion, since the menu bar copies the root's actions when it hears this.
    emit m_action->changed();
}

TMenuItem *TMenuItem::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return m_items.at(index);
}

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

TMainMenu::TMainMenu(QObject *owner, const QString &name)
    : TComponent(owner, name), m_items(new TMenuItem(this))
{
}

QMenuBar *TMainMenu::createMenuBar(QWidget *parent)
{
    auto *bar = new QMenuBar(parent);
    // Keeps the bar inside the form, where TForm::placeMenuBar positions it, on platforms with a
    // global menu bar.
    bar->setNativeMenuBar(false);
    // The bar shows the root's sub-menu actions; new top-level entries join as they are added.
    QMenu *root = m_items->menu();
    bar->addActions(root->actions());
    // With bar as the context, the connection ends when the form deletes the bar.
    connect(m_items->action(), &QAction::changed, bar, [bar, root] {
        bar->clear();
        bar->addActions(root->actions());
    });
    // A child added to a visible parent stays hidden until shown.
    bar->show();
    return bar;
}

TPopupMenu::TPopupMenu(QObject *owner, const QString &name)
    : TComponent(owner, name), m_items(new TMenuItem(this))
{
}

void TPopupMenu::Popup(int x, int y)
{
    // Takes screen coordinates and returns without waiting for a choice.
    m_items->menu()->popup(QPoint(x, y));
}

void setPopupMenu(QWidget *control, TPopupMenu *menu)
{
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, menu,
                     [control, menu](const QPoint &position) {
                         // The signal reports the position relative to the control.
                         const QPoint global = control->mapToGlobal(position);
                         menu->Popup(global.x(), global.y());
                     });
}
