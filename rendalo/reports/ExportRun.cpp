#include "rendalo/reports/ExportRun.h"

#include "platform/Messages.h"

#include <QApplication>
#include <QDir>

#include <exception>

QString runRevenueExport(const std::function<RevenueExport()>& collect) {
    QString path;
    std::exception_ptr failure;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        path = writeRevenueExport(collect());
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
