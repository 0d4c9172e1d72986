#pragma once

#include "platform/rtl/Component.h"

#include <functional>

class TDataSet;
class TField;

// Links a dataset to data-aware controls; relays the dataset's changes.
class TDataSource : public TComponent
{
    Q_OBJECT

public:
    explicit TDataSource(QObject *owner = nullptr, const QString &name = QString());

    TDataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet *dataSet);

    // Runs when the dataset opens, closes, moves or its data changes; field is null for a
    // change of row or state.
    std::function<void(TDataSource *, TField *)> OnDataChange;

signals:
    void dataSetChanged(); // another dataset was assigned
    void activeChanged(bool active);
    void recordChanged();
    void dataChanged();

private:
    void notifyDataChange();

    TDataSet *m_dataSet = nullptr;
};
