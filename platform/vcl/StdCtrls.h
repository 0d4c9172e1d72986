#pragma once

#include "Events.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// Standard controls. Each takes its parent container and its component name; colours are set
// with setColor (Controls.h), the rest is the widget's Qt API.

class TLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent, const QString &name = QString());

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
};

// OnChange runs on every change of the text, by the user or by the program.
class TEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TEdit(QWidget *parent, const QString &name = QString());

    QString Text() const { return text(); }
    // A text set by the program shows from its start, as in a native edit: a long or padded text
    // does not scroll the view to its end.
    void SetText(const QString &text)
    {
        setText(text);
        setCursorPosition(0);
    }

    TNotifyEvent OnChange;
    TKeyPressEvent OnKeyPress; // before the key takes effect; key 0 swallows it

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

enum TComboBoxStyle { csDropDown, csDropDownList };

// A combo box. OnClick and then OnChange run when the user picks an item (or, in the editable
// style, types); selecting an item from code raises neither.
class TComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TComboBox(QWidget *parent, const QString &name = QString());

    TComboBoxStyle Style() const { return isEditable() ? csDropDown : csDropDownList; }
    void SetStyle(TComboBoxStyle style);
    QStringList Items() const;
    void SetItems(const QStringList &items);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);
    QString Text() const { return currentText(); }

    TNotifyEvent OnClick;
    TNotifyEvent OnChange;

private:
    void typed();
};

class TGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit TGroupBox(QWidget *parent, const QString &name = QString());

    QString Caption() const { return title(); }
    void SetCaption(const QString &caption) { setTitle(caption); }
};

// Buttons with the same parent exclude each other. OnClick runs when the button becomes
// selected, by the user or by the program.
class TRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit TRadioButton(QWidget *parent, const QString &name = QString());

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }

    TNotifyEvent OnClick;
};
