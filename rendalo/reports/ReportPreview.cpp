#include "rendalo/reports/ReportPreview.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace reports {
namespace {
Preview& previewOverride() {
    static Preview preview;
    return preview;
}
} // namespace

void showPreview(QWidget* owner, QPrinter& printer, const PaintPages& paint) {
    if (previewOverride()) {
        previewOverride()(owner, printer, paint);
        return;
    }
    QPrintPreviewDialog dialog(&printer, owner);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>())
        view->setZoomMode(QPrintPreviewWidget::FitInView);
    dialog.exec();
}

void setPreview(Preview preview) {
    previewOverride() = std::move(preview);
}

} // namespace reports
