#include "rendalo/reports/ExportRun.h"

#include "platform/Messages.h"

#include <QApplication>
#include <QDir>

#include <exception>

QString runRevenueExport(const std::function<RevenueExport(const ExportProgress&)>& collect) {
    // A year of a busy business takes a moment: the windows are drawn again between steps, and
    // what the user types or clicks meanwhile waits until the file is written.
    const ExportProgress progress = [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    QString path;
    std::exception_ptr failure;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        path = writeRevenueExport(collect(progress), progress);
    } catch (...) {
        failure = std::current_exception();
    }
    QApplication::restoreOverrideCursor();
    if (failure) {
        guarded([&] { std::rethrow_exception(failure); });
        return {};
    }
    Messages::instance().information(QStringLiteral("ARQUIVO EXPORTADO COM SUCESSO !\n\n") +
                                     QDir::toNativeSeparators(path));
    return path;
}
