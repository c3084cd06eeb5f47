/*
 * Runs the start-up splash. The constructor paints the picture and starts a 2-second timer, and
 * the first show queues FormActivate. FormActivate writes the build information into Label3 and
 * F_Iniciar->Versao, runs the start-up update check and then closes the window. Either the timer
 * or activation can close it, and closed_ lets FormClose's day-counter step run just once. When
 * the update check has ended the program, closed_ is set before done(Rejected), so the day-counter
 * step is skipped.
 */
#include "rendalo/shell/TF_Splash.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "rendalo/shell/Settings.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "rendalo/update/UpdateHooks.h"

#include <QCloseEvent>
#include <QLinearGradient>
#include <QPainter>

TF_Splash* F_Splash = nullptr;

namespace {
// The product's splash picture.
QPixmap splashPicture(const QSize& size) {
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, size.height());
    band.setColorAt(0, QColor(0x55, 0x6b, 0x2f));
    band.setColorAt(1, QColor(0x80, 0x80, 0x00));
    // The gradient covers only the top 300 rows; the rest of the picture stays white.
    p.fillRect(QRect(0, 0, size.width(), 300), band);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Verdana"), 28, QFont::Bold));
    p.drawText(QRect(0, 90, size.width(), 60), Qt::AlignCenter, QStringLiteral("Rendalo"));
    p.setFont(QFont(QStringLiteral("Verdana"), 10));
    p.drawText(QRect(0, 150, size.width(), 30), Qt::AlignCenter,
               QStringLiteral("Receitas do Microempreendedor Individual"));
    return picture;
}
} // namespace

TF_Splash::TF_Splash(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Splash"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(363, 416);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(0, 0, 363, 416);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setPixmap(splashPicture(size()));

    Label2 = new QLabel(QStringLiteral("Sistema Rendalo v :"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(QFont(QStringLiteral("Verdana"), 8));
    Label2->move(88, 381);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(QFont(QStringLiteral("Verdana"), 8, QFont::Bold));
    Label3->move(225, 381);
    // Label3 is still empty here, so it gets a fixed width of 120 pixels for the build text set
    // later.
    Label3->resize(120, Label3->sizeHint().height());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // After 2000 ms the splash closes even if activation has not closed it.
    Timer1->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
}

void TF_Splash::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // activated_ limits activation to the first show; later shows only repaint.
    if (activated_)
        return;
    activated_ = true;
    // Activation runs once the modal display has begun.
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TF_Splash::FormActivate() {
    // Without a main window, Label3 stays empty and no version is recorded.
    Label3->setText(F_Iniciar ? F_Iniciar->GetBuildInfo() : QString());
    if (F_Iniciar)
        F_Iniciar->Versao = Label3->text();
    guarded([] { update::startupCheck(); });
    if (app::terminated()) {
        // The program ends: the modal display stops without the close handler.
        closed_ = true;
        done(Rejected);
        return;
    }
    close();
}

void TF_Splash::Timer1Timer() {
    close();
}

void TF_Splash::closeEvent(QCloseEvent* event) {
    if (!closed_) {
        closed_ = true;
        // Stopping the timer keeps a later tick from closing the window a second time.
        Timer1->stop();
        FormClose();
    }
    QDialog::closeEvent(event);
}

void TF_Splash::FormClose() {
    guarded([this] {
        // Settles the day counter against today's date. A panel text, when given, goes to panel 3
        // of the main window's status bar. A refresh request downloads the version file with the
        // splash as parent.
        const settings::DayCounterStep step = settings::settleDayCounter(Clock::today());
        if (step.panel && F_Iniciar)
            F_Iniciar->STbarra->setPanelText(3, *step.panel);
        if (step.refresh)
            update::refreshVersionFile(this);
    });
}
