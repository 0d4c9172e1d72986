/*
 * Handles components and ordinary QObjects alike: tags are read and written by property name, and
 * look-ups walk the owner's direct children, where a child without an object name does not count
 * as a component.
 */
#include "Component.h"

#include <QVariant>

TComponent::TComponent(QObject *owner, const QString &name)
    : QObject(owner)
{
    setObjectName(name);
}

// TComponent declares Tag as a Qt property, so one property look-up serves every component.
int componentTag(const QObject *component)
{
    return component ? component->property("Tag").toInt() : 0;
}

void setComponentTag(QObject *component, int tag)
{
    // For an object that declares no Tag, setProperty creates a dynamic property, which
    // componentTag then reads.
    if (component)
        component->setProperty("Tag", tag);
}

QObjectList ownedComponents(const QObject *owner)
{
    QObjectList components;
    if (!owner)
        return components;
    for (QObject *child : owner->children()) {
        if (!child->objectName().isEmpty())
            components.append(child);
    }
    return components;
}

QObject *findComponent(const QObject *owner, const QString &name)
{
    if (!owner || name.isEmpty())
        return nullptr;
    for (QObject *child : owner->children()) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}
