/*
 * A fixed-size login dialog that registers itself in the global FrmAcesso when it is built. A
 * one-second timer keeps its date and time labels current through FormActivate. Enter in the user
 * name moves on to the password, and Enter in the password submits through BTentrarClick, which
 * checks the name and password against the data module DM. A success passes the name and level to
 * F_Iniciar and accepts the dialog. The third failure, or "Sair", ends the application and rejects
 * it. Close requests, Escape and Alt+F4 cannot end the dialog; only finish, which sets closing_
 * and then runs FormClose, lets it close.
 */
#include "rendalo/access/TFrmAcesso.h"

#include "platform/Application.h"
#include "platform/BrFormat.h"
#include "platform/Clock.h"
#include "platform/KeyFilter.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/UpperCase.h"
#include "platform/WindowFrame.h"
#include "rendalo/access/Login.h"
#include "rendalo/access/TF_Usuarios.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/shell/TF_Iniciar.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

// Set by each dialog's constructor and cleared by its destructor only while it still points at
// that dialog, so destroying an older dialog never clears a newer one.
TFrmAcesso* FrmAcesso = nullptr;

namespace {
// Draws the 328x129 banner in place of an image file, sized to the width left inside the dialog.
QPixmap loginPicture() {
    QPixmap picture(328, 129);
    picture.fill(QColor(0x80, 0x80, 0x00));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Verdana"), 20, QFont::Bold));
    p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Rendalo"));
    return picture;
}

} // namespace

TFrmAcesso::TFrmAcesso(QWidget* parent) : QDialog(parent) {
    FrmAcesso = this;
    setObjectName(QStringLiteral("FrmAcesso"));
    setWindowTitle(QStringLiteral("Acesso ao Sistema"));
    frame::setTitleBar(this, frame::TitleButtons::None, Qt::WindowStaysOnTopHint);
    frame::centreOn(this, frame::CentreOn::MainWindow);
    // The layout's 2-pixel margins on each side (set further down) take the extra 4, which leaves
    // exactly 328 pixels for the 328-pixel banner.
    setFixedSize(328 + 4, 425 + 4);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedHeight(129);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(loginPicture());

    GroupBox1 = new QGroupBox(QStringLiteral("Login "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    const QFont caption(QStringLiteral("Microsoft Sans Serif"), 10, QFont::Bold);
    auto* dataCaption = new QLabel(QStringLiteral("Data:"), GroupBox1);
    Label3 = new QLabel(GroupBox1);
    Label3->setObjectName(QStringLiteral("Label3"));
    auto* horaCaption = new QLabel(QStringLiteral("Hora:"), GroupBox1);
    Label4 = new QLabel(GroupBox1);
    Label4->setObjectName(QStringLiteral("Label4"));
    auto* userCaption = new QLabel(QStringLiteral("Usuário"), GroupBox1);
    userCaption->setFont(caption);
    EDToperador = new QLineEdit(GroupBox1);
    EDToperador->setObjectName(QStringLiteral("EDToperador"));
    EDToperador->setFixedWidth(304);
    forceUpperCase(EDToperador);
    EDToperador->setToolTip(QStringLiteral("entre com seu nome de usuario ou ") + QLatin1Char('"') +
                            QStringLiteral("PRECIONE  F12 ") + QLatin1Char('"') +
                            QStringLiteral(" e cadastre um"));
    userCaption->setBuddy(EDToperador);
    auto* passwordCaption = new QLabel(QStringLiteral("Senha"), GroupBox1);
    passwordCaption->setFont(caption);
    EDTsenha = new QLineEdit(GroupBox1);
    EDTsenha->setObjectName(QStringLiteral("EDTsenha"));
    EDTsenha->setFixedWidth(246);
    EDTsenha->setEchoMode(QLineEdit::Password);
    forceUpperCase(EDTsenha);
    passwordCaption->setBuddy(EDTsenha);

    BTentrar = new QPushButton(QStringLiteral("&Entrar"), GroupBox1);
    BTentrar->setObjectName(QStringLiteral("BTentrar"));
    BTentrar->setFlat(true);
    // With no auto-default button, Enter pressed in an edit is never turned into a button click by
    // the dialog; it reaches eventFilter instead.
    BTentrar->setAutoDefault(false);
    BTsair = new QPushButton(QStringLiteral("&Sair   "), GroupBox1);
    BTsair->setObjectName(QStringLiteral("BTsair"));
    BTsair->setFlat(true);
    BTsair->setAutoDefault(false);

    auto* clock = new QHBoxLayout;
    clock->addWidget(dataCaption);
    clock->addWidget(Label3);
    clock->addStretch();
    clock->addWidget(horaCaption);
    clock->addWidget(Label4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BTentrar);
    buttons->addWidget(BTsair);
    auto* fields = new QVBoxLayout(GroupBox1);
    fields->addLayout(clock);
    fields->addWidget(userCaption);
    fields->addWidget(EDToperador);
    fields->addWidget(passwordCaption);
    fields->addWidget(EDTsenha);
    fields->addLayout(buttons);

    StatusBar1 = new StatusPanels({50, 50}, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setPanelText(0, QStringLiteral("Login :"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(Image1);
    layout->addWidget(GroupBox1);
    layout->addWidget(StatusBar1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // Each tick calls FormActivate to refresh the labels. FormClose stops the timer.
    connect(Timer1, &QTimer::timeout, this, [this] { FormActivate(); });
    Timer1->start();

    F12_CAD_USU = new QAction(this);
    F12_CAD_USU->setObjectName(QStringLiteral("F12_CAD_USU"));
    F12_CAD_USU->setShortcut(Qt::Key_F12);
    // As a window shortcut, F12 works whichever child widget has the focus.
    F12_CAD_USU->setShortcutContext(Qt::WindowShortcut);
    addAction(F12_CAD_USU);
    connect(F12_CAD_USU, &QAction::triggered, this, [this] { F12_CAD_USUExecute(); });

    connect(BTentrar, &QPushButton::clicked, this, [this] { BTentrarClick(); });
    connect(BTsair, &QPushButton::clicked, this, [this] { BTsairClick(); });
    // The dialog filters the events of both edits so it sees Enter before the edits do.
    EDToperador->installEventFilter(this);
    EDTsenha->installEventFilter(this);

    ProCode = new FocusHighlight(this, FocusHighlight::Edits);
    // Must come last: FormActivate writes to Label3 and Label4, and ProCode must already exist.
    FormCreate();
}

TFrmAcesso::~TFrmAcesso() {
    if (FrmAcesso == this)
        FrmAcesso = nullptr;
}

void TFrmAcesso::FormCreate() {
    cont = 0;
    ProCode->install();
    // Fills the labels at once instead of leaving them empty until the first tick, one second
    // later.
    FormActivate();
}

void TFrmAcesso::FormActivate() {
    const QDateTime now = Clock::now();
    Label3->setText(br::date(now.date()));
    Label4->setText(br::time(now.time()));
}

// Returning true consumes Enter, so the edit never sees it. Every other event, and Enter from any
// other widget, goes on to QDialog.
bool TFrmAcesso::eventFilter(QObject* watched, QEvent* event) {
    if (isEnterKey(event)) {
        if (watched == EDToperador) {
            focusNextChild();
            // Both texts are uppercased again when the user name is left.
            EDToperador->setText(EDToperador->text().toUpper());
            EDTsenha->setText(EDTsenha->text().toUpper());
            return true;
        }
        if (watched == EDTsenha) {
            focusNextChild();
            // The focus moves before the check. A failed check then puts it back on EDToperador.
            BTentrarClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmAcesso::keyPressEvent(QKeyEvent* event) {
    // Alt+F4 and Escape never close the login.
    if (event->key() == Qt::Key_Escape ||
        (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)))
        return;
    QDialog::keyPressEvent(event);
}

void TFrmAcesso::closeEvent(QCloseEvent* event) {
    // The system close command is ignored: only a login, "Sair" or the third failure end it.
    if (!closing_) {
        // Ignoring the event keeps the dialog open.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFrmAcesso::finish(int result) {
    // Set before anything else, so that any close event from this point on is accepted by
    // closeEvent.
    closing_ = true;
    // Stops the timer and removes ProCode before done() returns the result to whoever opened the
    // dialog.
    FormClose();
    done(result);
}

void TFrmAcesso::FormClose() {
    Timer1->stop();
    ProCode->remove();
}

void TFrmAcesso::BTentrarClick() {
    // The typed password stays in its edit: a failed check must not scramble it twice.
    const QString name = EDToperador->text();
    LoginCheck check;
    // When guarded reports false, the method returns without counting an attempt and without
    // touching the fields.
    if (!guarded([&] { check = checkLogin(*DM, name, EDTsenha->text()); }))
        return;
    // Each failure clears both edits and adds one to cont. For example, the first and second
    // failures only show the message; the third makes cont 3, shows two more messages, ends the
    // application and rejects the dialog.
    if (!check.accepted()) {
        Messages::instance().error(QStringLiteral("Operador não Cadastrado! Tente novamente. "));
        EDToperador->clear();
        EDTsenha->clear();
        EDToperador->setFocus();
        cont += 1;
        if (cont >= 3) {
            Messages::instance().error(QStringLiteral("SENHA INVALIDA OPERAÇÃO CANCELADA !"));
            Messages::instance().information(QStringLiteral("A aplicação sera encerrada ! "));
            app::terminate();
            finish(Rejected);
        }
        return;
    }
    // Without F_Iniciar the login is still accepted, but nothing is handed over. PERMISSAO runs
    // only after pTipoPermisao has been set.
    if (F_Iniciar) {
        F_Iniciar->LBusu->setText(name);
        F_Iniciar->pTipoPermisao = check.level;
        F_Iniciar->LBapermissao->setText(check.level);
        F_Iniciar->PERMISSAO();
        F_Iniciar->pValidaEntradaSistema = true;
        F_Iniciar->Login = QStringLiteral("S");
    }
    finish(Accepted);
}

// Always ends the application, whatever has been typed.
void TFrmAcesso::BTsairClick() {
    Messages::instance().information(QStringLiteral("A Aplicação será Finalizada "));
    app::terminate();
    finish(Rejected);
}

void TFrmAcesso::F12_CAD_USUExecute() {
    // Parented to this dialog, so it is destroyed with it. ProCode is installed again once the
    // modal register returns.
    auto* users = new TF_Usuarios(this);
    execModal(users);
    ProCode->install();
}
