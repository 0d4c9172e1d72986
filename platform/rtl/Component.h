#pragma once

#include <QObject>
#include <QString>

// A non-visual component: its owner is the QObject parent, its name the objectName, and it has
// the 32-bit Tag every component has. Visual controls are widgets and keep their Tag in the
// dynamic property "Tag" (see componentTag()).
class TComponent : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    explicit TComponent(QObject *owner = nullptr, const QString &name = QString());

    QString Name() const { return objectName(); }
    void SetName(const QString &name) { setObjectName(name); }
    QObject *Owner() const { return parent(); }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

private:
    int m_tag = 0;
};

// Tag of any component: a TComponent's Tag, else the object's "Tag" property (0 when unset).
int componentTag(const QObject *component);
void setComponentTag(QObject *component, int tag);
// The owner's components (named children) in creation order.
QObjectList ownedComponents(const QObject *owner);
// The owner's component of that name (letter case ignored), or nullptr.
QObject *findComponent(const QObject *owner, const QString &name);
