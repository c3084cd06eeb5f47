#include "rendalo/reports/ReportPreview.h"

#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Modal.h"

#include <QAction>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>

namespace reports {
namespace {
Preview& previewOverride() {
    static Preview preview;
    return preview;
}

// Asks where to save, suggesting the report's own file, and writes the PDF there.
void saveAsPdf(QWidget* preview, const PdfSave& save) {
    QString path =
        FileDialogs::saveFile(preview, QStringLiteral("Salvar em PDF"), save.suggestedPath,
                              QStringLiteral("Arquivos PDF (*.pdf *.PDF)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".PDF");
    guarded([&] { save.write(path); });
}

// Qt's preview prints but does not save: its tool bar gets a "Salvar em PDF" action.
void addSaveAction(QPrintPreviewDialog& dialog, const PdfSave& save) {
    auto* toolBar = dialog.findChild<QToolBar*>();
    if (!toolBar || !save.write)
        return;
    auto* action = new QAction(dialog.style()->standardIcon(QStyle::SP_DialogSaveButton),
                               QStringLiteral("Salvar em PDF"), &dialog);
    action->setObjectName(QStringLiteral("ACsalvarPDF"));
    action->setToolTip(QStringLiteral("Salvar em PDF"));
    QObject::connect(action, &QAction::triggered, &dialog,
                     [&dialog, save] { saveAsPdf(&dialog, save); });
    // First on the bar, so that a narrow screen never moves it into the bar's overflow menu.
    QAction* first = toolBar->actions().value(0);
    toolBar->insertAction(first, action);
    toolBar->insertSeparator(first);
}
} // namespace

void showPreview(QWidget* owner, QPrinter& printer, const PaintPages& paint, const PdfSave& save) {
    if (previewOverride()) {
        previewOverride()(owner, printer, paint);
        return;
    }
    auto* dialog = new QPrintPreviewDialog(&printer, owner);
    dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, paint);
    if (auto* view = dialog->findChild<QPrintPreviewWidget*>())
        view->setZoomMode(QPrintPreviewWidget::FitInView);
    addSaveAction(*dialog, save);
    execModal(dialog);
}

void setPreview(Preview preview) {
    previewOverride() = std::move(preview);
}

} // namespace reports
