/*
 * Finds the window the error belongs to, shows the modal form over it and frees the form after the
 * dialog closes.
 */
#include "ZulError.h"

#include "ErrorWindow.h"

#include "platform/rtl/Bstr.h"
#include "platform/rtl/Exceptions.h"

#include <QApplication>

#include <memory>

void PGnMostrarError(quintptr window, const char16_t *title, const char16_t *kind, int32_t /*reserved*/,
                     const Exception *error)
{
    QWidget *over = window ? QWidget::find(static_cast<WId>(window)) : nullptr;
    if (!over)
        over = QApplication::activeWindow();
    // The id may be a child control's, while owner and centring need its top-level window.
    if (over)
        over = over->window();
    const std::unique_ptr<TFrmZulError, void (*)(TFrmZulError *)> form(
        TForm::Create<TFrmZulError>(qobject_cast<TForm *>(over), wideToString(title), wideToString(kind),
                                    error ? error->message() : QString()),
        [](TFrmZulError *shown) { shown->Free(); });
    if (over)
        form->placeOver(over);
    form->ShowModal();
}
