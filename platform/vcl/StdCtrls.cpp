#include "StdCtrls.h"

#include "Application.h"
#include "Controls.h"

#include <QKeyEvent>

TLabel::TLabel(QWidget *parent, const QString &name)
    : QLabel(parent)
{
    nameControl(this, name);
    setTextFormat(Qt::PlainText);
}

TEdit::TEdit(QWidget *parent, const QString &name)
    : QLineEdit(parent)
{
    nameControl(this, name);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            dispatch(this, [this] { OnChange(this); });
    });
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    if (!runKeyPress(this, this, event, OnKeyPress))
        QLineEdit::keyPressEvent(event);
}

TComboBox::TComboBox(QWidget *parent, const QString &name)
    : QComboBox(parent)
{
    nameControl(this, name);
    connect(this, &QComboBox::activated, this, [this] {
        dispatch(this, [this] {
            if (OnClick)
                OnClick(this);
            if (OnChange)
                OnChange(this);
        });
    });
    SetStyle(csDropDown);
}

void TComboBox::SetStyle(TComboBoxStyle style)
{
    setEditable(style == csDropDown);
    // Qt makes a new line edit each time the box becomes editable.
    if (QLineEdit *edit = lineEdit())
        connect(edit, &QLineEdit::textEdited, this, &TComboBox::typed, Qt::UniqueConnection);
}

void TComboBox::typed()
{
    if (OnChange)
        dispatch(this, [this] { OnChange(this); });
}

QStringList TComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    return items;
}

void TComboBox::SetItems(const QStringList &items)
{
    const QSignalBlocker blocker(this);
    clear();
    addItems(items);
    setCurrentIndex(-1);
}

void TComboBox::SetItemIndex(int index)
{
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
}

TGroupBox::TGroupBox(QWidget *parent, const QString &name)
    : QGroupBox(parent)
{
    nameControl(this, name);
}

TRadioButton::TRadioButton(QWidget *parent, const QString &name)
    : QRadioButton(parent)
{
    nameControl(this, name);
    connect(this, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked && OnClick)
            dispatch(this, [this] { OnClick(this); });
    });
}
