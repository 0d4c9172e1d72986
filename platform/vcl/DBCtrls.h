#pragma once

#include "platform/data/DataSource.h"

#include <QLabel>
#include <QPointer>

// Shows the current row's text of one field of a data source; empty while the dataset is closed
// or has no rows. A field name the dataset lacks is reported when the dataset opens.
class TDBText : public QLabel
{
    Q_OBJECT

public:
    explicit TDBText(QWidget *parent, const QString &name = QString());

    TDataSource *DataSource() const { return m_source; }
    void SetDataSource(TDataSource *source);
    QString DataField() const { return m_dataField; }
    void SetDataField(const QString &fieldName);

private:
    void refresh();

    QPointer<TDataSource> m_source;
    QString m_dataField;
};
