#pragma once

#include "rendalo/data/DatasetModel.h"

#include <QPointer>
#include <QTableView>

class Dataset;

// A grid over a dataset's data source: whole-row selection that follows the dataset's current
// row, and a click that moves the dataset to the clicked row. While the dataset is editing or
// inserting, a click does not move it (the pending row is saved or cancelled by its window).
//
// A column is as wide as its width asks, and wider where its title or the widest value of its
// kind would not fit in the grid's font: an amount of 999.999.999,99, a full date. A column that
// yields (a file name) gives up width, down to its title's, so that every column fits the
// grid's width; its texts are then cut short, and the tooltip shows a cut text in full.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
        int width = 64;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bool yields = false;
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

    // The texts a column must show in full: its title's and its widest values'.
    QStringList widestTexts(int column) const;
    // The width a column needs to show a text of the grid's cells in full.
    int cellWidthFor(const QString& text) const;

signals:
    // A cell was clicked and the dataset stands on its row.
    void cellClicked(const QModelIndex& index);
    // The current cell left a column (while the grid is writable).
    void columnExited(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void selectCurrent();
    void fitColumns();
    int neededWidth(int column) const;
    bool elided(const QModelIndex& index) const;
    // The data module owns the model; a grid may outlive it when the program ends.
    QPointer<DatasetModel> source_;
    QList<Column> columns_;
    bool enterMovesColumn_ = false;
};
