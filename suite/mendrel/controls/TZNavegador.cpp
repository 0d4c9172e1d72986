/*
 * Four buttons share one path: a click calls BtnClick, which moves the active dataset and then
 * recomputes which buttons are enabled. The data source's signals lead to the same updateButtons,
 * so moves made elsewhere show up as well. A missing source, a source without a dataset and a
 * closed dataset all count as "no dataset": moves do nothing and the buttons are disabled.
 */
#include "TZNavegador.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Controls.h"

#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"

#include <QHBoxLayout>
#include <QStyle>

const std::array<QString, 12> BtnHintOpcion = {
    QStringLiteral("Primer registro"),
    QStringLiteral("Registro anterior"),
    QStringLiteral("Registro siguiente"),
    QStringLiteral("Último registro"),
    QStringLiteral("Insertar registro"),
    QStringLiteral("Borrar registro"),
    QStringLiteral("Editar registro"),
    QStringLiteral("Grabar cambios"),
    QStringLiteral("Cancelar cambios"),
    QStringLiteral("Refrescar datos"),
    QStringLiteral("Aplicar actualizaciones"),
    QStringLiteral("Cancelar actualizaciones"),
};

namespace {

QStyle::StandardPixmap buttonPicture(TNavigateBtn index)
{
    switch (index) {
    case nbFirst: return QStyle::SP_MediaSkipBackward;
    case nbPrior: return QStyle::SP_MediaSeekBackward;
    case nbNext: return QStyle::SP_MediaSeekForward;
    case nbLast: return QStyle::SP_MediaSkipForward;
    }
    // Reached only for a value outside the four enumerators, since each case above returns.
    return QStyle::SP_MediaPlay;
}

} // namespace

TNavButton::TNavButton(QWidget *navigator, TNavigateBtn index)
    : TSpeedButton(navigator), m_index(index)
{
    setProperty("_component", QVariant()); // a part of the navigator, not of the form
    setIcon(style()->standardIcon(buttonPicture(index)));
}

TZNavegador::TZNavegador(QWidget *parent, const QString &name)
    : QWidget(parent)
{
    nameControl(this, name);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The list order sets the left-to-right order, while the enum value picks the slot in
    // m_buttons; BtnClick and updateButtons rely on that slot.
    for (TNavigateBtn index : {nbFirst, nbPrior, nbNext, nbLast}) {
        auto *button = new TNavButton(this, index);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->OnClick = [this, index](TObject *) { BtnClick(index); };
        layout->addWidget(button);
        m_buttons[index] = button;
    }
    // Has to follow the loop, because it dereferences all four slots. With no source yet, it
    // disables them.
    updateButtons();
}

void TZNavegador::SetDataSource(TDataSource *source)
{
    // Drops every connection from the old source to this navigator; otherwise that source would go
    // on triggering updates here. m_source is a QPointer, so it is null if the source was
    // destroyed meanwhile.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &TDataSource::dataSetChanged, this, &TZNavegador::updateButtons);
        connect(source, &TDataSource::activeChanged, this, &TZNavegador::updateButtons);
        connect(source, &TDataSource::recordChanged, this, &TZNavegador::updateButtons);
        connect(source, &TDataSource::dataChanged, this, &TZNavegador::updateButtons);
    }
    updateButtons();
}

void TZNavegador::SetHints(const QStringList &hints)
{
    m_hints = hints;
    // value() answers an empty string past the end of the list, so with two hints the next and
    // last buttons get an empty one.
    for (TNavButton *button : m_buttons)
        setHint(button, m_hints.value(button->Index()));
}

void TZNavegador::SetFlat(bool flat)
{
    m_flat = flat;
    for (TNavButton *button : m_buttons)
        button->SetFlat(flat);
}

void TZNavegador::BtnClick(TNavigateBtn index)
{
    TDataSet *dataSet = activeDataSet();
    if (!dataSet)
        return;
    switch (index) {
    case nbFirst: dataSet->First(); break;
    case nbPrior: dataSet->Prior(); break;
    case nbNext: dataSet->Next(); break;
    case nbLast: dataSet->Last(); break;
    }
    updateButtons();
}

TDataSet *TZNavegador::activeDataSet() const
{
    TDataSet *dataSet = m_source ? m_source->DataSet() : nullptr;
    return dataSet && dataSet->Active() ? dataSet : nullptr;
}

void TZNavegador::updateButtons()
{
    const TDataSet *dataSet = activeDataSet();
    const int recNo = dataSet ? dataSet->RecNo() : 0;
    const int count = dataSet ? dataSet->RecordCount() : 0;
    // Record numbers count from 1, and 0 stands for no current record. At record 1 of 3 only next
    // and last are enabled, at 2 all four, at 3 only first and prior. A closed dataset gives 0 of
    // 0, which disables all.
    const bool canGoBack = recNo > 1;
    const bool canGoOn = recNo > 0 && recNo < count;
    m_buttons[nbFirst]->setEnabled(canGoBack);
    m_buttons[nbPrior]->setEnabled(canGoBack);
    m_buttons[nbNext]->setEnabled(canGoOn);
    m_buttons[nbLast]->setEnabled(canGoOn);
}
