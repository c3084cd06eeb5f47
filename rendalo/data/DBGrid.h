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

    // A writable grid edits cells in place; a read-only one selects whole rows.
    void setWritable(bool writable);
    bool writable() const { return source_ && source_->editable(); }
    // Enter moves the current cell one column to the right, wrapping to the first.
    void setEnterMovesColumn(bool on) { enterMovesColumn_ = on; }

signals:
    // A cell was clicked and the dataset stands on its row.
    void cellClicked(const QModelIndex& index);
    // The current cell left a column (while the grid is writable).
    void columnExited(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void selectCurrent();
    DatasetModel* source_ = nullptr;
    QList<Column> columns_;
    bool enterMovesColumn_ = false;
};
