#include "DBGrids.h"

#include "Controls.h"

#include "Application.h"

#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPointer>

#include <memory>

// The rows of a data source's dataset as a table: one column per grid column.
class DataSetTableModel : public QAbstractTableModel
{
public:
    explicit DataSetTableModel(TDBGrid *grid)
        : QAbstractTableModel(grid), m_grid(grid)
    {
    }

    TDataSource *source() const { return m_source; }

    void setSource(TDataSource *source)
    {
        if (m_source)
            disconnect(m_source, nullptr, this, nullptr);
        m_source = source;
        if (source) {
            connect(source, &TDataSource::dataSetChanged, this, &DataSetTableModel::reload);
            connect(source, &TDataSource::activeChanged, this, &DataSetTableModel::reload);
            connect(source, &TDataSource::dataChanged, this, &DataSetTableModel::reload);
            connect(source, &TDataSource::recordChanged, this, &DataSetTableModel::currentRowChanged);
        }
        reload();
    }

    void setFieldNames(const QStringList &names)
    {
        m_fieldNames = names;
        reload();
    }

    const QStringList &fieldNames() const { return m_fieldNames; }

    TDataSet *dataSet() const
    {
        TDataSet *dataSet = m_source ? m_source->DataSet() : nullptr;
        return dataSet && dataSet->Active() ? dataSet : nullptr;
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        TDataSet *rows = dataSet();
        return parent.isValid() || !rows ? 0 : rows->RecordCount();
    }

    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_fields.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        TDataSet *rows = dataSet();
        TField *field = m_fields.value(index.column());
        if (!rows || !field)
            return {};
        try {
            if (index.row() == rows->currentRecord())
                return field->DisplayText();
            const Variant value = rows->valueAt(index.row(), field);
            return value.isEmptyOrNull() ? QString() : value.toString();
        } catch (...) {
            reportLater();
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Horizontal) {
            TField *field = m_fields.value(section);
            return field ? field->DisplayLabel() : QVariant();
        }
        TDataSet *rows = dataSet();
        return rows && section == rows->currentRecord() ? QStringLiteral("\u25B6") : QString();
    }

private:
    void reload()
    {
        beginResetModel();
        m_fields.clear();
        if (TDataSet *rows = dataSet()) {
            if (m_fieldNames.isEmpty()) {
                for (TField *field : rows->Fields()) {
                    if (field->Visible())
                        m_fields.append(field);
                }
            } else {
                for (const QString &name : m_fieldNames) {
                    if (TField *field = rows->FindField(name))
                        m_fields.append(field);
                }
            }
        }
        endResetModel();
        currentRowChanged();
    }

    void currentRowChanged()
    {
        if (rowCount() > 0)
            emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
        m_grid->followDataSetRow();
    }

    // A cell that cannot be read (a failing calculated field) is reported once, after painting.
    void reportLater() const
    {
        if (m_errorPending)
            return;
        m_errorPending = true;
        std::shared_ptr<Exception> error = Exception::fromCurrent();
        QMetaObject::invokeMethod(const_cast<DataSetTableModel *>(this), [this, error] {
            m_errorPending = false;
            dispatch(m_grid, [&] { error->raise(); });
        }, Qt::QueuedConnection);
    }

    TDBGrid *m_grid;
    QPointer<TDataSource> m_source;
    QStringList m_fieldNames;
    QVector<TField *> m_fields;
    mutable bool m_errorPending = false;
};

TDBGrid::TDBGrid(QWidget *parent, const QString &name)
    : QTableView(parent), m_model(new DataSetTableModel(this))
{
    nameControl(this, name);
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { moveDataSet(current); });
    SetOptions(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs
               | dgConfirmDelete | dgCancelOnExit | dgTitleClick | dgTitleHotTrack);
}

TDBGrid::~TDBGrid() = default;

TDataSource *TDBGrid::DataSource() const
{
    return m_model->source();
}

void TDBGrid::SetDataSource(TDataSource *source)
{
    m_model->setSource(source);
}

void TDBGrid::SetOptions(TDBGridOptions options)
{
    m_options = options;
    horizontalHeader()->setVisible(options & dgTitles);
    verticalHeader()->setVisible(options & dgIndicator);
    horizontalHeader()->setSectionResizeMode((options & dgColumnResize) ? QHeaderView::Interactive : QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(options & dgTitleClick);
    horizontalHeader()->setHighlightSections(options & dgTitleHotTrack);
    setShowGrid(options & (dgColLines | dgRowLines));
    setTabKeyNavigation(options & dgTabs);
    setSelectionBehavior((options & dgRowSelect) ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

QStringList TDBGrid::Columns() const
{
    return m_model->fieldNames();
}

void TDBGrid::SetColumns(const QStringList &fieldNames)
{
    m_model->setFieldNames(fieldNames);
}

QStringList TDBGrid::columnTitles() const
{
    QStringList titles;
    for (int column = 0; column < m_model->columnCount(); ++column)
        titles.append(m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    return titles;
}

void TDBGrid::followDataSetRow()
{
    TDataSet *rows = m_model->dataSet();
    if (!rows || rows->currentRecord() < 0)
        return;
    const int column = std::max(0, currentIndex().column());
    const QModelIndex target = m_model->index(rows->currentRecord(), column);
    if (target == currentIndex())
        return;
    m_following = true;
    setCurrentIndex(target);
    m_following = false;
}

void TDBGrid::moveDataSet(const QModelIndex &current)
{
    TDataSet *rows = m_model->dataSet();
    if (m_following || !rows || !current.isValid() || current.row() == rows->currentRecord())
        return;
    dispatch(this, [&] { rows->SetRecNo(current.row() + 1); });
    followDataSetRow(); // a handler may have refused or moved elsewhere
}
