/*
 * Shows a dataset column's picture and carries a newly given picture into it. The dataset's reset,
 * currentChanged and rowChanged signals redraw the widget from the column through showField.
 * setPicture marks a picture as pending, and showField then leaves it on screen. updateRecord runs
 * on updatingRecord and writes the pending bytes to the column. A state change out of Edit or
 * Insert drops the pending picture.
 */
#include "rendalo/access/DBImage.h"

#include "rendalo/data/Dataset.h"

#include <QMouseEvent>
#include <QPainter>

DBImage::DBImage(Dataset* dataset, const QString& field, QWidget* parent)
    : QLabel(parent), dataset_(dataset), field_(field) {
    connect(dataset, &Dataset::reset, this, &DBImage::showField);
    connect(dataset, &Dataset::currentChanged, this, &DBImage::showField);
    connect(dataset, &Dataset::rowChanged, this, &DBImage::showField);
    // updatingRecord is where the pending picture enters the row being posted.
    connect(dataset, &Dataset::updatingRecord, this, &DBImage::updateRecord);
    connect(dataset, &Dataset::stateChanged, this, [this](Dataset::State state) {
        const bool editing = state == Dataset::State::Edit || state == Dataset::State::Insert;
        // Leaving an edit with the picture still pending means the edit was cancelled.
        if (editing_ && !editing)
            pending_ = false;
        editing_ = editing;
        showField();
    });
    // Taken from the dataset here, since no stateChanged has arrived yet.
    editing_ = dataset->isEditing();
    setFrameShape(QFrame::Box);
    showField();
}

void DBImage::setPicture(const QImage& picture, const QByteArray& fileBytes) {
    picture_ = picture;
    bytes_ = fileBytes;
    pending_ = true;
    update();
}

void DBImage::setStretch(bool on) {
    stretch_ = on;
    update();
}

void DBImage::setCenter(bool on) {
    center_ = on;
    update();
}

void DBImage::showField() {
    // A pending picture is not overwritten by the row's stored one.
    if (pending_)
        return;
    QImage shown;
    bytes_.clear();
    // A picture is read only when the column exists and there is a current row: rows read with at
    // least one record, or a row being inserted.
    if (dataset_ && dataset_->hasField(field_) &&
        ((dataset_->rowsRead() && dataset_->recordCount() > 0) ||
         dataset_->state() == Dataset::State::Insert)) {
        // A value that cannot be read is shown as no picture.
        try {
            bytes_ = dataset_->value(field_).toByteArray();
        } catch (const std::exception&) {
            bytes_.clear();
        }
        if (!bytes_.isEmpty())
            shown = QImage::fromData(bytes_);
    }
    picture_ = shown;
    update();
}

void DBImage::updateRecord() {
    // Only a pending picture during an edit is written, so a row posted without a new picture
    // keeps its column untouched.
    if (!pending_ || !dataset_ || !dataset_->isEditing())
        return;
    pending_ = false;
    dataset_->setValue(field_, bytes_);
}

void DBImage::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Like a button, a click counts only when the left button is released inside the widget.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void DBImage::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (picture_.isNull())
        return;
    QPainter p(this);
    const QRect room = contentsRect();
    QSize size = picture_.size();
    // Stretching ignores the picture's proportions.
    if (stretch_)
        size = room.size();
    // In a 200 by 100 room, a 100 by 50 picture starts 50,25 in; a picture larger than the room
    // gets negative offsets and is clipped on all sides.
    const QPoint at = center_ ? room.topLeft() + QPoint((room.width() - size.width()) / 2,
                                                        (room.height() - size.height()) / 2)
                              : room.topLeft();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(at, size), picture_);
}
