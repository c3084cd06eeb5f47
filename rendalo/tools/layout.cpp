// Lays out an application folder: Base/BD.mdb made from schema.sql and the default logo, each
// only where it is missing, so that an existing database keeps its data.
#include "platform/Error.h"
#include "rendalo/data/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {
// A 480×320 white image with an olive rounded panel inset 40 pixels and the name centred over it.
QImage defaultLogo() {
    QImage logo(480, 320, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x80, 0x80, 0x00));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRect(40, 40, 400, 240), 24, 24);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 40, QFont::Bold));
    p.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("Rendalo"));
    return logo;
}
} // namespace

int main(int argc, char* argv[]) {
    // Falls back to the offscreen platform when none is set, so the tool runs without a display;
    // QPainter's text drawing needs the QGuiApplication.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Exactly one argument, the folder. The exit code is 2 for wrong usage, 1 for a failure and 0
    // for success.
    if (argc != 2) {
        std::fprintf(stderr, "uso: rendalo-layout PASTA\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    try {
        // mkpath also makes the DOC parent and leaves existing folders untouched.
        folder.mkpath(QStringLiteral("Base"));
        folder.mkpath(QStringLiteral("LOGO"));
        folder.mkpath(QStringLiteral("DOC/Relatório Mensal"));
        folder.mkpath(QStringLiteral("DOC/NF_Compras"));
        const QString database = folder.filePath(QStringLiteral("Base/BD.mdb"));
        if (!QFileInfo::exists(database))
            Schema::instance().createDatabaseFile(database);
        const QString logo = folder.filePath(QStringLiteral("LOGO/LogoVion6.jpg"));
        // The logo is written only when missing, as JPEG at quality 90; a failed save becomes an
        // Error and exit code 1.
        if (!QFileInfo::exists(logo) && !defaultLogo().save(logo, "JPG", 90))
            throw Error(QStringLiteral("Não foi possível gravar \"%1\".").arg(logo));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(errorText(e)));
        return 1;
    }
    return 0;
}
