#pragma once

#include <QStringList>
#include <QTableView>

class DataSetTableModel;
class TDataSource;

enum TDBGridOption : unsigned {
    dgEditing = 0x0001, dgAlwaysShowEditor = 0x0002, dgTitles = 0x0004, dgIndicator = 0x0008,
    dgColumnResize = 0x0010, dgColLines = 0x0020, dgRowLines = 0x0040, dgTabs = 0x0080,
    dgRowSelect = 0x0100, dgConfirmDelete = 0x0200, dgCancelOnExit = 0x0400,
    dgTitleClick = 0x0800, dgTitleHotTrack = 0x1000
};
using TDBGridOptions = unsigned;

// A grid on a data source. Its columns are the dataset's visible fields (or the fields named by
// SetColumns), titled with their display labels. The grid follows the dataset's current row,
// and moving to another row in the grid moves the dataset (its scroll events run through
// dispatch). Cells are read-only: the datasets of this runtime are read-only, so dgEditing only
// keeps the cell editor look.
class TDBGrid : public QTableView
{
    Q_OBJECT

public:
    explicit TDBGrid(QWidget *parent, const QString &name = QString());
    ~TDBGrid() override;

    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *source);
    TDBGridOptions Options() const { return m_options; }
    void SetOptions(TDBGridOptions options);
    // Field names of the columns, in order; empty for every visible field.
    QStringList Columns() const;
    void SetColumns(const QStringList &fieldNames);
    // Titles of the columns as shown.
    QStringList columnTitles() const;

    // Puts the grid's current cell on the dataset's current row.
    void followDataSetRow();

private:
    void moveDataSet(const QModelIndex &current);

    DataSetTableModel *m_model;
    TDBGridOptions m_options = 0;
    bool m_following = false;
};
