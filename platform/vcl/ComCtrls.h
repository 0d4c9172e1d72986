#pragma once

#include "Events.h"

#include <QStatusBar>
#include <QTabWidget>

class QLabel;
class TTabSheet;

// Pages with tabs; a page is a TTabSheet created on the control.
class TPageControl : public QTabWidget
{
    Q_OBJECT

public:
    explicit TPageControl(QWidget *parent, const QString &name = QString());

    TTabSheet *ActivePage() const;
    void SetActivePage(TTabSheet *page);
    int PageCount() const { return count(); }
    TTabSheet *Pages(int index) const;
};

// One page of a page control. Its caption is the tab text ('&' marks the accelerator); a page
// whose tab is not visible cannot be chosen.
class TTabSheet : public QWidget
{
    Q_OBJECT

public:
    TTabSheet(TPageControl *pageControl, const QString &name = QString());

    TPageControl *PageControl() const { return m_pageControl; }
    QString Caption() const;
    void SetCaption(const QString &caption);
    bool TabVisible() const;
    void SetTabVisible(bool visible);
    int PageIndex() const;

private:
    TPageControl *m_pageControl;
};

// A status bar of panels side by side, each with a width and a text.
class TStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit TStatusBar(QWidget *parent, const QString &name = QString());

    int AddPanel(int width, const QString &text = QString());
    int PanelCount() const { return static_cast<int>(m_panels.size()); }
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString &text);

private:
    QLabel *panel(int index) const;
    QList<QLabel *> m_panels;
};
