#include "rendalo/data/DBGrid.h"

#include "platform/Messages.h"
#include "rendalo/data/Dataset.h"

#include <QHeaderView>
#include <QKeyEvent>

DBGrid::DBGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(20);
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
        Dataset* dataset = source_ ? source_->dataset() : nullptr;
        if (!dataset || !index.isValid())
            return;
        // A row being inserted is on no row of the grid; a row being edited keeps the grid on it.
        const bool elsewhere =
            dataset->state() == Dataset::State::Insert ||
            (dataset->state() == Dataset::State::Edit && index.row() != dataset->recNo());
        if (elsewhere) {
            selectCurrent();
            return;
        }
        if (guarded([&] { dataset->moveTo(index.row()); }))
            emit cellClicked(index);
    });
}

void DBGrid::setDataSource(DatasetModel* source) {
    source_ = source;
    setModel(source);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                if (writable() && before.isValid() && now.column() != before.column())
                    emit columnExited(before.column());
            });
    Dataset* dataset = source->dataset();
    connect(dataset, &Dataset::currentChanged, this, &DBGrid::selectCurrent);
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        for (int i = 0; i < columns_.size(); ++i)
            setColumnWidth(i, columns_[i].width);
        selectCurrent();
    });
}

void DBGrid::setWritable(bool writable) {
    if (!source_)
        return;
    const QModelIndex current = currentIndex();
    source_->setEditable(writable);
    setEditTriggers(writable ? AllEditTriggers : NoEditTriggers);
    setSelectionBehavior(writable ? SelectItems : SelectRows);
    if (current.isValid())
        setCurrentIndex(source_->index(current.row(), current.column()));
    selectCurrent();
}

void DBGrid::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && enterMovesColumn_ && state() != EditingState && model()) {
        const QModelIndex current = currentIndex();
        const int columns = model()->columnCount();
        if (current.isValid() && columns > 0)
            setCurrentIndex(model()->index(current.row(), (current.column() + 1) % columns));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DBGrid::setColumns(const QList<Column>& columns) {
    columns_ = columns;
    QList<DatasetModel::Column> modelColumns;
    for (const Column& c : columns)
        modelColumns << DatasetModel::Column{c.field, c.title, c.alignment};
    source_->setColumns(modelColumns);
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, columns[i].width);
}

void DBGrid::selectCurrent() {
    Dataset* dataset = source_ ? source_->dataset() : nullptr;
    if (!dataset || !dataset->rowsRead() || dataset->recNo() < 0)
        return;
    const QModelIndex index = source_->index(dataset->recNo(), qMax(0, currentIndex().column()));
    if (index.isValid() && currentIndex().row() != index.row())
        setCurrentIndex(index);
}
