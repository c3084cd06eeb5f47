#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

#include "rendalo/data/Dataset.h"

// The data source of a grid: shows a dataset's rows with each field's display text. Without
// column definitions every field of the dataset is a column titled with its name.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field; // empty: a column without a field
        QString title;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    DatasetModel(Dataset* dataset, const QString& name, QObject* parent = nullptr);

    Dataset* dataset() const { return dataset_; }
    void setColumns(const QList<Column>& columns);
    const QList<Column>& columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString fieldOf(int column) const;
    QPointer<Dataset> dataset_;
    QList<Column> columns_;
};
