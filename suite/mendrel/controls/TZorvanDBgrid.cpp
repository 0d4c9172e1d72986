/*
 * The grid stores its colours and a switch, and a delegate owned by the grid asks cellColor for
 * the background of each cell it paints. Setters store a value and ask for a repaint, so colours
 * set while the switch is off appear once EstablecerColores turns it on.
 */
#include "TZorvanDBgrid.h"

#include "platform/vcl/Application.h"

#include "platform/rtl/Exceptions.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Paints a cell on the grid's own colour while its colours are on.
class ColouredCellDelegate : public QStyledItemDelegate
{
public:
    explicit ColouredCellDelegate(TZorvanDBgrid *grid)
        : QStyledItemDelegate(grid), m_grid(grid)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!m_grid->ColoresActivos()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const QColor background = toQColor(m_grid->cellColor(index));
        painter->fillRect(cell.rect, background);
        // With these states left on, the style would draw its own selection and focus marks over
        // the colour just filled in. The background brush is cleared for the same reason.
        cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        cell.backgroundBrush = Qt::NoBrush;
        // Picks readable text by HSL lightness: white has 255 and gets black text, while a navy of
        // (0, 0, 128) has 64 and gets white.
        cell.palette.setColor(QPalette::Text, background.lightness() < 128 ? Qt::white : Qt::black);
        const QStyle *style = cell.widget ? cell.widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
    }

private:
    TZorvanDBgrid *m_grid;
};

} // namespace

TZorvanDBgrid::TZorvanDBgrid(QWidget *parent, const QString &name)
    : TDBGrid(parent, name)
{
    setItemDelegate(new ColouredCellDelegate(this));
}

void TZorvanDBgrid::SetColorFilaA(TColor color)
{
    m_colorFilaA = color;
    viewport()->update();
}

void TZorvanDBgrid::SetColorFilaB(TColor color)
{
    m_colorFilaB = color;
    viewport()->update();
}

void TZorvanDBgrid::SetColorFoco(TColor color)
{
    m_colorFoco = color;
    viewport()->update();
}

void TZorvanDBgrid::EstablecerColores(bool desactivar, const QString &tipo, const Variant &color)
{
    if (desactivar) {
        m_coloresActivos = false;
        viewport()->update();
        return;
    }
    if (tipo == QLatin1String("G")) {
        const bool defaults = color.isEmptyOrNull();
        // The conversion runs before the setter, so a colour that cannot be converted raises with
        // both row colours unchanged.
        SetColorFilaA(defaults ? defaultColorFilaA : color.toInt());
        SetColorFilaB(defaults ? defaultColorFilaB : color.toInt());
        // One colour given for the whole grid leaves the focus colour alone, which keeps the
        // current cell distinguishable from the rows unless the two colours match.
        if (defaults)
            SetColorFoco(defaultColorFoco);
    } else if (tipo == QLatin1String("F")) {
        SetColorFoco(color.toInt());
    } else if (tipo == QLatin1String("A")) {
        SetColorFilaA(color.toInt());
    } else if (tipo == QLatin1String("B")) {
        SetColorFilaB(color.toInt());
    } else {
        throw Exception(QStringLiteral("Tipo de color desconocido: \"%1\"").arg(tipo));
    }
    // Reached only when the kind and colour were accepted; an exception above leaves the switch as
    // it was.
    m_coloresActivos = true;
    viewport()->update();
}

TColor TZorvanDBgrid::cellColor(const QModelIndex &index) const
{
    // Tested before the rows, so the focus colour wins. Rows count from 0: row 0 takes colour A,
    // row 1 colour B.
    if (index == currentIndex())
        return m_colorFoco;
    return index.row() % 2 == 0 ? m_colorFilaA : m_colorFilaB;
}

void TZorvanDBgrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    TDBGrid::mouseDoubleClickEvent(event);
    if (OnDblClick)
        dispatch(this, [this] { OnDblClick(this); });
}
