#pragma once

#include "platform/rtl/Variant.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/Graphics.h"

// The suite's data grid: rows painted alternately in ColorFilaA (first row) and ColorFilaB, the
// current cell in ColorFoco, while its colours are on. With them off the grid paints as a plain
// data grid.
class TZorvanDBgrid : public TDBGrid
{
    Q_OBJECT

public:
    // The colours "G" restores.
    static constexpr TColor defaultColorFilaA = clWhite;
    static constexpr TColor defaultColorFilaB = clInfoBk;
    static constexpr TColor defaultColorFoco = clHighlight;

    explicit TZorvanDBgrid(QWidget *parent, const QString &name = QString());

    TColor ColorFilaA() const { return m_colorFilaA; }
    void SetColorFilaA(TColor color);
    TColor ColorFilaB() const { return m_colorFilaB; }
    void SetColorFilaB(TColor color);
    TColor ColorFoco() const { return m_colorFoco; }
    void SetColorFoco(TColor color);
    bool ColoresActivos() const { return m_coloresActivos; }

    // With desactivar the grid's colours go off (kind and colour are not used). Otherwise they
    // go on and the kind chooses what changes: "G" the whole grid (a null colour restores the
    // default colours, a colour paints both row colours with it), "F" the focus colour, "A" row
    // colour A, "B" row colour B. An unknown kind raises Exception; a colour that is not a
    // number raises the variant's conversion error.
    void EstablecerColores(bool desactivar, const QString &tipo, const Variant &color);

    // The colour a cell is painted with while the colours are on.
    TColor cellColor(const QModelIndex &index) const;

    TNotifyEvent OnDblClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    TColor m_colorFilaA = defaultColorFilaA;
    TColor m_colorFilaB = defaultColorFilaB;
    TColor m_colorFoco = defaultColorFoco;
    bool m_coloresActivos = true;
};
