#pragma once

#include <QLineEdit>
#include <QPointer>

class Dataset;

// An edit bound to one field of a dataset: it shows the current row's value and hands what the
// user typed to the field when it loses the focus or the row is posted. Typing while the dataset
// is browsing puts it into edit mode.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    DBEdit(Dataset* dataset, const QString& field, QWidget* parent = nullptr);

    Dataset* dataset() const { return dataset_; }
    const QString& field() const { return field_; }
    // Hands a pending change to the field now.
    void updateRecord();
    // Shows the field's current value again.
    void showField();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPointer<Dataset> dataset_;
    QString field_;
    bool pending_ = false;
    bool handingOver_ = false;
};
