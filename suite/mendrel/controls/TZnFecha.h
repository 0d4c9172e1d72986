#pragma once

#include "TZGlyphButton.h"

// A date button. A click opens a calendar (the modal form "FrmZnCalendario"); once the user has
// accepted a date or dismissed the calendar, Fecha() holds the picked date in the current short
// date format, or "Unknown" when none was picked, and OnClick runs.
class TZnFecha : public TZGlyphButton
{
    Q_OBJECT

public:
    explicit TZnFecha(QWidget *parent, const QString &name = QString());

    // The date text of the last click; "Unknown" before any and after a dismissed calendar.
    QString Fecha() const { return m_fecha; }

    void Click() override;

private:
    QString m_fecha;
};
