#pragma once

#include "platform/rtl/StringList.h"
#include "platform/vcl/StdCtrls.h"

// A combo box with a code list parallel to its items: entry i of Codigos() belongs to item i.
// Agregar and Limpiar keep both lists in step.
class TZnCmbCodigo : public TComboBox
{
    Q_OBJECT

public:
    explicit TZnCmbCodigo(QWidget *parent, const QString &name = QString());

    const TStringList &Codigos() const { return m_codigos; }
    // The code of the selected item; EListError when no item is selected or the code list is
    // shorter than the items.
    QString Codigo() const;
    // Empties the items and the codes.
    void Limpiar();
    // Appends an item with its code.
    void Agregar(const QString &item, const QString &codigo);

private:
    TStringList m_codigos;
};
