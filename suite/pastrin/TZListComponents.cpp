#include "TZListComponents.h"

#include "platform/rtl/Exceptions.h"

std::unique_ptr<TZListComponents> gRntmComps;

int TZListComponents::Add(QObject *component)
{
    m_items.append(component);
    return Count() - 1;
}

QObject *TZListComponents::Items(int index) const
{
    checkIndex(index);
    return m_items[index];
}

void TZListComponents::SetItems(int index, QObject *component)
{
    checkIndex(index);
    m_items[index] = component;
}

void TZListComponents::checkIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}
