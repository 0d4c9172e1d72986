#pragma once

#include "Events.h"

#include "platform/rtl/Component.h"

#include <QKeySequence>
#include <QPixmap>
#include <QPointer>

class QAction;
class QMenu;
class QMenuBar;

// A menu entry: caption ('&' marks the accelerator), shortcut, bitmap, and sub-items, which may
// be added at any time. Its owner is the form (the QObject parent); its place in the menu is
// given by Add/Insert on the parent item.
class TMenuItem : public TComponent
{
    Q_OBJECT

public:
    explicit TMenuItem(QObject *owner = nullptr, const QString &name = QString());
    ~TMenuItem() override;

    QString Caption() const;
    void SetCaption(const QString &caption);
    QKeySequence ShortCut() const;
    void SetShortCut(const QKeySequence &shortcut);
    QPixmap Bitmap() const { return m_bitmap; }
    void SetBitmap(const QPixmap &bitmap);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);

    void Add(TMenuItem *item);
    void Insert(int index, TMenuItem *item);
    int Count() const { return static_cast<int>(m_items.size()); }
    TMenuItem *Items(int index) const;
    TMenuItem *Parent() const { return m_parent; }

    // Runs OnClick, as choosing the entry does.
    virtual void Click();

    // The Qt action that stands for the entry in menus and menu bars.
    QAction *action() const { return m_action; }
    // The Qt menu of the sub-items, created on demand.
    QMenu *menu();

    TNotifyEvent OnClick;

private:
    QAction *m_action;
    QMenu *m_menu = nullptr;
    QPixmap m_bitmap;
    QList<QPointer<TMenuItem>> m_items;
    TMenuItem *m_parent = nullptr;
};

// A form's menu bar; its top-level entries are the sub-items of Items().
class TMainMenu : public TComponent
{
    Q_OBJECT

public:
    explicit TMainMenu(QObject *owner = nullptr, const QString &name = QString());

    TMenuItem *Items() const { return m_items; }
    // A menu bar on parent that shows the entries and follows later additions (see TForm::SetMenu).
    QMenuBar *createMenuBar(QWidget *parent);

private:
    TMenuItem *m_items;
};

// A context menu; Popup shows it at a screen position.
class TPopupMenu : public TComponent
{
    Q_OBJECT

public:
    explicit TPopupMenu(QObject *owner = nullptr, const QString &name = QString());

    TMenuItem *Items() const { return m_items; }
    void Popup(int x, int y);

private:
    TMenuItem *m_items;
};

// The control's context menu (right click) becomes the popup menu.
void setPopupMenu(QWidget *control, TPopupMenu *menu);
