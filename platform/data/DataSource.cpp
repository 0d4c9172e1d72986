/*
 * Passes a dataset's signals on to the controls linked to it and follows each relayed signal with
 * OnDataChange.
 */
#include "DataSource.h"

#include "DataSet.h"

TDataSource::TDataSource(QObject *owner, const QString &name) : TComponent(owner, name) {}

void TDataSource::SetDataSet(TDataSet *dataSet)
{
    if (dataSet == m_dataSet)
        return;
    // Without this the former dataset would go on reporting through this source.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (m_dataSet) {
        connect(m_dataSet, &TDataSet::activeChanged, this, [this](bool active) {
            emit activeChanged(active);
            notifyDataChange();
        });
        connect(m_dataSet, &TDataSet::recordChanged, this, [this] {
            emit recordChanged();
            notifyDataChange();
        });
        connect(m_dataSet, &TDataSet::dataChanged, this, [this] {
            emit dataChanged();
            notifyDataChange();
        });
        // The signal comes from the QObject destructor, when the TDataSet part is already gone, so
        // the pointer is only cleared and not used.
        connect(m_dataSet, &QObject::destroyed, this, [this] {
            m_dataSet = nullptr;
            emit dataSetChanged();
        });
    }
    emit dataSetChanged();
}

void TDataSource::notifyDataChange()
{
    if (OnDataChange)
        OnDataChange(this, nullptr);
}
