#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// The modal print preview of the reports.
namespace reports {

// Paints every page of a report on the printer it is given.
using PaintPages = std::function<void(QPrinter*)>;
using Preview = std::function<void(QWidget* owner, QPrinter& printer, const PaintPages& paint)>;

// Saving the report as a PDF file from the preview: the path offered to the user and the
// function that writes the file there (it throws Error when the file cannot be written).
struct PdfSave {
    QString suggestedPath;
    std::function<void(const QString& path)> write;
};

// Shows the pages in the modal print preview, opened maximised with the whole page in view; the
// user may print them from there with the printer's settings and, when `save` writes, save them
// as a PDF file ("Salvar em PDF" on the tool bar). Returns when the preview closes.
void showPreview(QWidget* owner, QPrinter& printer, const PaintPages& paint,
                 const PdfSave& save = {});

// Replaces the preview (tests and benchmarks run the report without a modal window); an empty
// function restores the program's own.
void setPreview(Preview preview);

} // namespace reports
