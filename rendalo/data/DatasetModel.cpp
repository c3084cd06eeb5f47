/*
 * Shows a Dataset's snapshot to Qt views as a flat table and passes cell edits back to it. The
 * constructor ties the dataset's signals to the model: a reset, an inserted row or a removed row
 * resets the whole model, while a changed row refreshes only its own cells. Columns come from
 * setColumns or, when none are set, from the dataset's field names in order. An edit runs through
 * flags, which decides which cells take input, and then setData, which moves the dataset and
 * starts editing before handing over the text.
 */
#include "rendalo/data/DatasetModel.h"

#include "platform/Messages.h"
#include "rendalo/data/Dataset.h"

DatasetModel::DatasetModel(Dataset* dataset, const QString& name, QObject* parent)
    : QAbstractTableModel(parent), dataset_(dataset) {
    setObjectName(name);
    connect(dataset, &Dataset::reset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(dataset, &Dataset::rowChanged, this, [this](int row) {
        // A row outside the model's current range, or a model without columns, sends nothing,
        // since index() would give no valid cell there.
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(dataset, &Dataset::rowInserted, this, [this] {
        // An insertion is reported as a whole reset rather than as one new row, so views read the
        // count and every row again.
        beginResetModel();
        endResetModel();
    });
    connect(dataset, &Dataset::rowRemoved, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

void DatasetModel::setColumns(const QList<Column>& columns) {
    beginResetModel();
    columns_ = columns;
    endResetModel();
}

// Column definitions win even when there are fewer of them than wanted: a column past their end
// gives an empty text. Without definitions, fields ID and NOME give column 1 "NOME" and column 2
// an empty text.
QString DatasetModel::fieldOf(int column) const {
    if (!columns_.isEmpty())
        return column < columns_.size() ? columns_[column].field : QString();
    const QStringList names =
        dataset_ && dataset_->isActive() ? dataset_->fieldNames() : QStringList();
    return column < names.size() ? names[column] : QString();
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    // A table opened for appending counts no rows until they are read, so a view never causes them
    // to be read.
    if (parent.isValid() || !dataset_ || !dataset_->rowsRead())
        return 0;
    return dataset_->recordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    if (!columns_.isEmpty())
        return static_cast<int>(columns_.size());
    return dataset_ && dataset_->isActive() ? static_cast<int>(dataset_->fieldNames().size()) : 0;
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !dataset_ || !dataset_->rowsRead())
        return {};
    if (role == Qt::TextAlignmentRole && !columns_.isEmpty() && index.column() < columns_.size())
        return QVariant::fromValue(columns_[index.column()].alignment);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QString field = fieldOf(index.column());
    if (field.isEmpty() || !dataset_->hasField(field))
        return {};
    // Called while the grid paints: whatever goes wrong shows an empty cell, never an exception
    // thrown into the event loop.
    try {
        return dataset_->displayTextAt(index.row(), field);
    } catch (const std::exception&) {
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (!columns_.isEmpty())
        return section < columns_.size() ? columns_[section].title : QVariant();
    return fieldOf(section);
}

void DatasetModel::setEditable(bool editable) {
    beginResetModel();
    editable_ = editable;
    endResetModel();
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!editable_ || !index.isValid() || !dataset_)
        return f;
    const QString field = fieldOf(index.column());
    if (field.isEmpty() || !dataset_->hasField(field) || dataset_->isKeyField(field))
        return f;
    // While a row is being edited only its own cells take input: moving to another row would
    // store the pending one without its window's checks.
    if (dataset_->state() == Dataset::State::Edit && index.row() != dataset_->recNo())
        return f;
    return f | Qt::ItemIsEditable;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString field = fieldOf(index.column());
    return guarded([&] {
        // When this row is already being edited, the value joins the pending row; otherwise the
        // dataset first moves to the cell's row and starts editing it.
        const bool editing = dataset_->isEditing();
        if (!editing || dataset_->recNo() != index.row()) {
            dataset_->moveTo(index.row());
            dataset_->edit();
        }
        // The value goes as text, so "1.234,56" typed into a money cell is read in Brazilian
        // notation by setValue.
        dataset_->setValue(field, value.toString());
    });
}
