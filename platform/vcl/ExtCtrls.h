#pragma once

#include "Events.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// A container with a caption and the original two bevels (outer, then inner).
class TPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TPanel(QWidget *parent, const QString &name = QString());

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut bevel);
    TBevelCut BevelInner() const { return m_bevelInner; }
    void SetBevelInner(TBevelCut bevel);
    int BevelWidth() const { return m_bevelWidth; }
    void SetBevelWidth(int width);
    // Space between the bevels.
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateMargins();

    QString m_caption;
    TAlignment m_alignment = taCenter;
    TBevelCut m_bevelOuter = bvRaised;
    TBevelCut m_bevelInner = bvNone;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
};

enum TSizeStyle { ssAbsolute, ssPercent };

// A panel that lays its controls out in one row of columns: absolute columns keep their width,
// percent columns share what is left in proportion.
class TGridPanel : public TPanel
{
    Q_OBJECT

public:
    explicit TGridPanel(QWidget *parent, const QString &name = QString());

    void AddColumn(TSizeStyle style, double value);
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    // Puts a control (a child of this panel) into a column.
    void SetControl(int column, QWidget *control);

private:
    struct Column
    {
        TSizeStyle style;
        double value;
    };
    QGridLayout *m_layout;
    QList<Column> m_columns;
};

// A scrolling container. Controls go into Contents(), which grows to hold them.
class TScrollBox : public QScrollArea
{
    Q_OBJECT

public:
    explicit TScrollBox(QWidget *parent, const QString &name = QString());

    QWidget *Contents() const { return m_contents; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_contents;
};

// A picture, optionally stretched to the control's size.
class TImage : public QLabel
{
    Q_OBJECT

public:
    explicit TImage(QWidget *parent, const QString &name = QString());

    QPixmap Picture() const { return m_picture; }
    void SetPicture(const QPixmap &picture);
    bool Stretch() const { return hasScaledContents(); }
    void SetStretch(bool stretch) { setScaledContents(stretch); }

    TNotifyEvent OnClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap m_picture;
};

// A group of option buttons, one per item, arranged top to bottom in Columns columns. Tab stops
// at the group as one control. OnClick runs whenever the selected item changes, by the user or
// by the program.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit TRadioGroup(QWidget *parent, const QString &name = QString());

    QString Caption() const { return title(); }
    void SetCaption(const QString &caption) { setTitle(caption); }
    QStringList Items() const { return m_items; }
    void SetItems(const QStringList &items);
    // -1 when no item is selected.
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index);
    int Columns() const { return m_columns; }
    void SetColumns(int columns);
    // The option button of an item (for tests and painting), or nullptr.
    QRadioButton *button(int index) const;

    TNotifyEvent OnClick;

private:
    void rebuild();
    void selected(int index);

    QStringList m_items;
    int m_itemIndex = -1;
    int m_columns = 1;
    QButtonGroup *m_group;
    QGridLayout *m_layout;
};
