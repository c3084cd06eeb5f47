#pragma once

#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QPointer>

class Dataset;

// A picture bound to a picture column of a dataset: it shows the current row's picture, and a
// picture given to it is handed to the column when the row is next posted. A pending picture is
// dropped when the row's edit is cancelled. A click is reported, as from a button.
class DBImage : public QLabel {
    Q_OBJECT
public:
    DBImage(Dataset* dataset, const QString& field, QWidget* parent = nullptr);

    // Shows the picture and keeps its file bytes for the column.
    void setPicture(const QImage& picture, const QByteArray& fileBytes);
    QImage picture() const { return picture_; }
    bool hasPendingPicture() const { return pending_; }
    // Drawn stretched to the control's size, or at its own size; centred in both cases.
    void setStretch(bool on);
    void setCenter(bool on);

    // Shows the column's picture of the current row again (unless one is pending).
    void showField();
    // Hands a pending picture to the column.
    void updateRecord();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<Dataset> dataset_;
    QString field_;
    QImage picture_;
    QByteArray bytes_;
    bool pending_ = false;
    bool stretch_ = true;
    bool center_ = true;
    bool editing_ = false;
};
