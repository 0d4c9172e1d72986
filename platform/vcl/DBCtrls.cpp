#include "DBCtrls.h"

#include "Controls.h"

#include "Application.h"

#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"

TDBText::TDBText(QWidget *parent, const QString &name)
    : QLabel(parent)
{
    nameControl(this, name);
    setTextFormat(Qt::PlainText);
}

void TDBText::SetDataSource(TDataSource *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &TDataSource::dataSetChanged, this, &TDBText::refresh);
        connect(source, &TDataSource::activeChanged, this, &TDBText::refresh);
        connect(source, &TDataSource::recordChanged, this, &TDBText::refresh);
        connect(source, &TDataSource::dataChanged, this, &TDBText::refresh);
    }
    refresh();
}

void TDBText::SetDataField(const QString &fieldName)
{
    m_dataField = fieldName;
    refresh();
}

void TDBText::refresh()
{
    setText(QString());
    TDataSet *rows = m_source ? m_source->DataSet() : nullptr;
    if (!rows || !rows->Active() || m_dataField.isEmpty())
        return;
    dispatch(this, [&] {
        TField *field = rows->FieldByName(m_dataField);
        if (!rows->IsEmpty())
            setText(field->DisplayText());
    });
}
