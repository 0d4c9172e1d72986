/*
 * A click runs the modal calendar to its end, turns the accepted day into text and only then lets
 * the base class run OnClick, so the handler can read the result through Fecha. The calendar form
 * is private to this code and reports through its modal result and picked().
 */
#include "TZnFecha.h"

#include "platform/rtl/DateTime.h"
#include "platform/vcl/Forms.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kUnknown = QStringLiteral("Unknown");

// The calendar a date button opens: a month view, "Aceptar" and "Cancelar". A double click or
// Enter on a day accepts it.
class TFrmZnCalendario : public TForm
{
public:
    explicit TFrmZnCalendario(QWidget *owner)
        : TForm(owner)
    {
        setObjectName(QStringLiteral("FrmZnCalendario"));
        SetCaption(QStringLiteral("Fecha"));
        SetBorderStyle(bsDialog);
        buildLayout();
    }

    // The calendar has a selected day even when the user cancels, so the modal result must be
    // checked before this is used.
    QDate picked() const { return m_calendar->selectedDate(); }

private:
    void buildLayout()
    {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setObjectName(QStringLiteral("Calendario"));
        m_calendar->setGridVisible(true);
        auto *aceptar = new TBitBtn(this, QStringLiteral("BtnAceptar"));
        aceptar->SetCaption(QStringLiteral("&Aceptar"));
        aceptar->SetModalResult(mrOk);
        aceptar->SetDefault(true);
        auto *cancelar = new TBitBtn(this, QStringLiteral("BtnCancelar"));
        cancelar->SetCaption(QStringLiteral("&Cancelar"));
        cancelar->SetModalResult(mrCancel);
        cancelar->SetCancel(true);
        connect(m_calendar, &QCalendarWidget::activated, this, [this] { SetModalResult(mrOk); });

        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(aceptar);
        buttons->addWidget(cancelar);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_calendar);
        layout->addLayout(buttons);
    }

    QCalendarWidget *m_calendar = nullptr;
};

} // namespace

TZnFecha::TZnFecha(QWidget *parent, const QString &name)
    : TZGlyphButton(parent, name, QStringLiteral("FECHA")), m_fecha(kUnknown)
{
}

void TZnFecha::Click()
{
    // Reset first, so that a dismissed calendar does not leave the date of an earlier click
    // behind.
    m_fecha = kUnknown;
    // The deleter calls Free instead of delete, and it runs on leaving Click, also when ShowModal
    // or the OnClick handler throws.
    const std::unique_ptr<TFrmZnCalendario, void (*)(TFrmZnCalendario *)> calendar(
        TForm::Create<TFrmZnCalendario>(window()), [](TFrmZnCalendario *form) { form->Free(); });
    if (calendar->ShowModal() == mrOk && calendar->picked().isValid()) {
        const QDate date = calendar->picked();
        // The text is fixed here; changing the short date format later does not rewrite it.
        m_fecha = DateToStr(EncodeDate(date.year(), date.month(), date.day()));
    }
    TZGlyphButton::Click();
}
