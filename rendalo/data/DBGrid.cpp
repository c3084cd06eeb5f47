#include "rendalo/data/DBGrid.h"

#include "platform/Messages.h"
#include "rendalo/data/Dataset.h"

#include <QHeaderView>

DBGrid::DBGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(20);
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
        Dataset* dataset = source_ ? source_->dataset() : nullptr;
        if (!dataset || !index.isValid())
            return;
        if (dataset->state() == Dataset::State::Edit ||
            dataset->state() == Dataset::State::Insert) {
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
    Dataset* dataset = source->dataset();
    connect(dataset, &Dataset::currentChanged, this, &DBGrid::selectCurrent);
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        for (int i = 0; i < columns_.size(); ++i)
            setColumnWidth(i, columns_[i].width);
        selectCurrent();
    });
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
    if (!dataset || !dataset->isActive() || dataset->recNo() < 0)
        return;
    const QModelIndex index = source_->index(dataset->recNo(), qMax(0, currentIndex().column()));
    if (index.isValid() && currentIndex().row() != index.row())
        setCurrentIndex(index);
}
