#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

#include "rendalo/data/Dataset.h"

// The data source of a grid: shows a dataset's rows with each field's display text. Without
// column definitions every field of the dataset is a column titled with its name. It shows the
// snapshot the dataset read when it opened and never reads the database itself, so that laying
// out or painting a grid cannot fail; rows not read yet (a table opened for appending) are not
// shown.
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

    // Cells of fields (but the key) can be edited; an edit puts the dataset into edit mode on
    // the cell's row and hands the text to the field.
    void setEditable(bool editable);
    bool editable() const { return editable_; }
    // The field shown in a column, or an empty text.
    QString fieldOf(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    bool editable_ = false;
    QPointer<Dataset> dataset_;
    QList<Column> columns_;
};
