#include "ComCtrls.h"

#include "Controls.h"

#include "platform/rtl/Exceptions.h"

#include <QLabel>

TPageControl::TPageControl(QWidget *parent, const QString &name)
    : QTabWidget(parent)
{
    nameControl(this, name);
}

TTabSheet *TPageControl::ActivePage() const
{
    return qobject_cast<TTabSheet *>(currentWidget());
}

void TPageControl::SetActivePage(TTabSheet *page)
{
    setCurrentWidget(page);
}

TTabSheet *TPageControl::Pages(int index) const
{
    return qobject_cast<TTabSheet *>(widget(index));
}

TTabSheet::TTabSheet(TPageControl *pageControl, const QString &name)
    : QWidget(pageControl), m_pageControl(pageControl)
{
    nameControl(this, name);
    pageControl->addTab(this, QString());
}

QString TTabSheet::Caption() const
{
    return m_pageControl->tabText(PageIndex());
}

void TTabSheet::SetCaption(const QString &caption)
{
    m_pageControl->setTabText(PageIndex(), caption);
}

bool TTabSheet::TabVisible() const
{
    return m_pageControl->isTabVisible(PageIndex());
}

void TTabSheet::SetTabVisible(bool visible)
{
    m_pageControl->setTabVisible(PageIndex(), visible);
}

int TTabSheet::PageIndex() const
{
    return m_pageControl->indexOf(const_cast<TTabSheet *>(this));
}

TStatusBar::TStatusBar(QWidget *parent, const QString &name)
    : QStatusBar(parent)
{
    nameControl(this, name);
    setSizeGripEnabled(false);
}

int TStatusBar::AddPanel(int width, const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setFixedWidth(width);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    addWidget(label);
    m_panels.append(label);
    return PanelCount() - 1;
}

QLabel *TStatusBar::panel(int index) const
{
    if (index < 0 || index >= PanelCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return m_panels.at(index);
}

QString TStatusBar::PanelText(int index) const
{
    return panel(index)->text();
}

void TStatusBar::SetPanelText(int index, const QString &text)
{
    panel(index)->setText(text);
}
