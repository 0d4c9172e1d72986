/*
 * Codes are looked up by item position, so whatever adds or clears items must change both lists
 * together.
 */
#include "TZnCmbCodigo.h"

TZnCmbCodigo::TZnCmbCodigo(QWidget *parent, const QString &name)
    : TComboBox(parent, name)
{
}

QString TZnCmbCodigo::Codigo() const
{
    return m_codigos[ItemIndex()];
}

void TZnCmbCodigo::Limpiar()
{
    clear();
    m_codigos.Clear();
}

void TZnCmbCodigo::Agregar(const QString &item, const QString &codigo)
{
    addItem(item);
    m_codigos.Add(codigo);
}
