/*
 * A line edit bound to one field of a Dataset. It shows the field's display text whenever the
 * dataset signals a change, and it marks the user's typing as pending so that those signals do not
 * overwrite it. The typed text is written into the record when the dataset announces
 * updatingRecord or when the edit loses focus.
 */
#include "rendalo/data/DBEdit.h"

#include "platform/Messages.h"

#include "rendalo/data/Dataset.h"
#include <QScopeGuard>

DBEdit::DBEdit(Dataset* dataset, const QString& field, QWidget* parent)
    : QLineEdit(parent), dataset_(dataset), field_(field) {
    connect(dataset, &Dataset::reset, this, &DBEdit::showField);
    connect(dataset, &Dataset::currentChanged, this, &DBEdit::showField);
    connect(dataset, &Dataset::stateChanged, this, &DBEdit::showField);
    connect(dataset, &Dataset::rowChanged, this, &DBEdit::showField);
    connect(dataset, &Dataset::updatingRecord, this, &DBEdit::updateRecord);
    // A value given to the field by the program replaces what the edit still held.
    connect(dataset, &Dataset::fieldChanged, this, [this](const QString& changed) {
        // handingOver_ drops the echo of this edit's own setValue. Field names are compared
        // without regard to case.
        if (handingOver_ || changed.compare(field_, Qt::CaseInsensitive) != 0)
            return;
        pending_ = false;
        showField();
    });
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!dataset_ || !dataset_->isActive())
            return;
        pending_ = true;
        // Typing switches the dataset into editing only when it is browsing a row that exists,
        // never on an empty result.
        if (dataset_->state() == Dataset::State::Browse && dataset_->rowsRead() &&
            dataset_->recordCount() > 0)
            guarded([this] { dataset_->edit(); });
    });
    showField();
}

void DBEdit::showField() {
    // While the dataset is editing, text the user has typed is not replaced.
    if (pending_ && dataset_ && dataset_->isEditing())
        return;
    pending_ = false;
    QString text;
    // Shows the snapshot only: an edit never reads the database (nor fails) while it follows its
    // dataset's signals.
    if (dataset_ && dataset_->hasField(field_) &&
        ((dataset_->rowsRead() && dataset_->recordCount() > 0) ||
         dataset_->state() == Dataset::State::Insert)) {
        try {
            text = dataset_->displayText(field_);
        } catch (const std::exception&) {
            text.clear();
        }
    }
    setText(text);
}

void DBEdit::updateRecord() {
    if (!pending_ || !dataset_)
        return;
    if (!dataset_->isEditing())
        return;
    pending_ = false;
    handingOver_ = true;
    // The guard clears the flag even if setValue throws.
    const auto done = qScopeGuard([this] { handingOver_ = false; });
    dataset_->setValue(field_, text());
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
    // Leaving the edit writes any pending text into the record. A failure there does not stop the
    // focus change.
    guarded([this] { updateRecord(); });
    QLineEdit::focusOutEvent(event);
}
