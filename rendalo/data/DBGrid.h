#pragma once

#include "rendalo/data/DatasetModel.h"

#include <QTableView>

class Dataset;

// A grid over a dataset's data source: whole-row selection that follows the dataset's current
// row, and a click that moves the dataset to the clicked row. While the dataset is editing or
// inserting, a click does not move it (the pending row is saved or cancelled by its window).
class DBGrid : public QTableView {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
        int width = 64;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    explicit DBGrid(QWidget* parent = nullptr);

    void setDataSource(DatasetModel* source);
    DatasetModel* dataSource() const { return source_; }
    void setColumns(const QList<Column>& columns);

signals:
    // A cell was clicked and the dataset stands on its row.
    void cellClicked(const QModelIndex& index);

private:
    void selectCurrent();
    DatasetModel* source_ = nullptr;
    QList<Column> columns_;
};
