#pragma once

#include "platform/data/DataSource.h"
#include "platform/vcl/Buttons.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>

class TDataSet;

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast };

// One button of a navigator; its class name, "TNavButton", is how forms find the buttons.
// The buttons are the navigator's own parts, not components of the form.
class TNavButton : public TSpeedButton
{
    Q_OBJECT

public:
    TNavButton(QWidget *navigator, TNavigateBtn index);

    TNavigateBtn Index() const { return m_index; }

private:
    TNavigateBtn m_index;
};

// The suite's table of navigator hints, in the order of the navigator's buttons (the first four
// are first, prior, next and last).
extern const std::array<QString, 12> BtnHintOpcion;

// A row of first, prior, next and last buttons that move the data source's dataset. A button is
// disabled when its move cannot go anywhere (or the dataset is closed). Button i shows Hints()[i]
// as its hint; the list starts empty.
class TZNavegador : public QWidget
{
    Q_OBJECT

public:
    explicit TZNavegador(QWidget *parent, const QString &name = QString());

    TDataSource *DataSource() const { return m_source; }
    void SetDataSource(TDataSource *source);
    QStringList Hints() const { return m_hints; }
    void SetHints(const QStringList &hints);
    bool Flat() const { return m_flat; }
    void SetFlat(bool flat);

    TNavButton *Button(TNavigateBtn index) const { return m_buttons[index]; }
    // Runs the button's move, as a click on it does.
    void BtnClick(TNavigateBtn index);

private:
    TDataSet *activeDataSet() const;
    void updateButtons();

    QPointer<TDataSource> m_source;
    QStringList m_hints;
    bool m_flat = false;
    std::array<TNavButton *, 4> m_buttons{};
};
