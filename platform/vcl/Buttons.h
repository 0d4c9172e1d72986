#pragma once

#include "Dialogs.h"
#include "Events.h"

#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

// A push button with a glyph. The caption's '&' marks the accelerator. Clicking it (by mouse,
// key or click()) runs Click() through dispatch: the button's modal result becomes its form's
// result first, then OnClick runs. A derived component adds its own click behaviour by
// overriding Click() and calling the base.
class TBitBtn : public QPushButton
{
    Q_OBJECT

public:
    explicit TBitBtn(QWidget *parent, const QString &name = QString());

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    // A strip of NumGlyphs pictures side by side: normal, disabled (further ones unused).
    const QPixmap &Glyph() const { return m_glyph; }
    void SetGlyph(const QPixmap &glyph);
    int NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(int count);
    // Enter anywhere on the form clicks the default button, Escape the cancel button.
    bool Default() const { return isDefault(); }
    void SetDefault(bool isDefault) { setDefault(isDefault); }
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool cancel) { m_cancel = cancel; }
    TModalResult ModalResult() const { return m_modalResult; }
    void SetModalResult(TModalResult result) { m_modalResult = result; }

    virtual void Click();

    TNotifyEvent OnClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void applyGlyph();

    QPixmap m_glyph;
    int m_numGlyphs = 1;
    bool m_cancel = false;
    TModalResult m_modalResult = mrNone;
};

// A flat-capable tool button that never takes the focus, with a glyph and a caption.
class TSpeedButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget *parent, const QString &name = QString());

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption);
    const QPixmap &Glyph() const { return m_glyph; }
    void SetGlyph(const QPixmap &glyph);
    int NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(int count);
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool flat) { setAutoRaise(flat); }

    virtual void Click();

    TNotifyEvent OnClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void applyGlyph();

    QPixmap m_glyph;
    int m_numGlyphs = 1;
};
