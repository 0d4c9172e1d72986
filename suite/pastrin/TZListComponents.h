#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

// The run-time component list: entries that each name a component or nothing. It does not own
// the components; an entry whose component was freed reads as nullptr.
class TZListComponents
{
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    // Appends an entry (empty by default) and returns its index.
    int Add(QObject *component = nullptr);
    // Index outside 0..Count-1 raises EListError.
    QObject *Items(int index) const;
    void SetItems(int index, QObject *component);
    void Clear() { m_items.clear(); }

private:
    void checkIndex(int index) const;

    QList<QPointer<QObject>> m_items;
};

// The package's list in use; a form creates it at start and frees it when it goes.
extern std::unique_ptr<TZListComponents> gRntmComps;
