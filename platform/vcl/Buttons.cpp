#include "Buttons.h"

#include "Application.h"
#include "Forms.h"

#include <QIcon>

namespace {

// The icon of a glyph strip: the first picture for the normal state, the second (when there
// is one) for the disabled state.
QIcon glyphIcon(const QPixmap &glyph, int numGlyphs, QSize &size)
{
    if (glyph.isNull()) {
        size = QSize();
        return QIcon();
    }
    const int count = std::max(1, numGlyphs);
    const int width = glyph.width() / count;
    size = QSize(width, glyph.height());
    QIcon icon;
    icon.addPixmap(glyph.copy(0, 0, width, glyph.height()), QIcon::Normal);
    if (count > 1)
        icon.addPixmap(glyph.copy(width, 0, width, glyph.height()), QIcon::Disabled);
    return icon;
}

} // namespace

TBitBtn::TBitBtn(QWidget *parent, const QString &name)
    : QPushButton(parent)
{
    nameControl(this, name);
    connect(this, &QPushButton::clicked, this, [this] { dispatch(this, [this] { Click(); }); });
}

void TBitBtn::SetGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    applyGlyph();
}

void TBitBtn::SetNumGlyphs(int count)
{
    m_numGlyphs = count;
    applyGlyph();
}

void TBitBtn::applyGlyph()
{
    QSize size;
    setIcon(glyphIcon(m_glyph, m_numGlyphs, size));
    if (size.isValid())
        setIconSize(size);
}

void TBitBtn::Click()
{
    if (m_modalResult != mrNone) {
        if (TForm *form = parentForm(this))
            form->SetModalResult(m_modalResult);
    }
    if (OnClick)
        OnClick(this);
}

void TBitBtn::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    if (OnMouseEnter)
        dispatch(this, [this] { OnMouseEnter(this); });
}

void TBitBtn::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    if (OnMouseLeave)
        dispatch(this, [this] { OnMouseLeave(this); });
}

TSpeedButton::TSpeedButton(QWidget *parent, const QString &name)
    : QToolButton(parent)
{
    nameControl(this, name);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, [this] { dispatch(this, [this] { Click(); }); });
}

void TSpeedButton::SetCaption(const QString &caption)
{
    setText(caption);
    setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

void TSpeedButton::SetGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    applyGlyph();
}

void TSpeedButton::SetNumGlyphs(int count)
{
    m_numGlyphs = count;
    applyGlyph();
}

void TSpeedButton::applyGlyph()
{
    QSize size;
    setIcon(glyphIcon(m_glyph, m_numGlyphs, size));
    if (size.isValid())
        setIconSize(size);
}

void TSpeedButton::Click()
{
    if (OnClick)
        OnClick(this);
}

void TSpeedButton::enterEvent(QEnterEvent *event)
{
    QToolButton::enterEvent(event);
    if (OnMouseEnter)
        dispatch(this, [this] { OnMouseEnter(this); });
}

void TSpeedButton::leaveEvent(QEvent *event)
{
    QToolButton::leaveEvent(event);
    if (OnMouseLeave)
        dispatch(this, [this] { OnMouseLeave(this); });
}
