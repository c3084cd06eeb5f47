/*
 * Builds the first-use assistant: a fixed-size dialog holding two frames that each cover the whole
 * window, with a painted badge, a caption and a forward button, and only the user frame visible at
 * first. The user button runs the users register through execModal and then swaps to the company
 * frame. The company button runs the company data window and then closes the dialog, which
 * WA_DeleteOnClose deletes. On each activation, FormActivate gives the focus to the button of
 * whichever frame is visible, judging by whether PNLminhaEmp is hidden.
 */
#include "rendalo/shell/TF_Assistente.h"

#include "platform/FormActivation.h"
#include "platform/Modal.h"
#include "platform/WindowFrame.h"
#include "rendalo/access/TF_DadosCadastrais.h"
#include "rendalo/access/TF_Usuarios.h"

#include <QIcon>
#include <QLinearGradient>
#include <QPainter>

#include <functional>

// Global pointer to the assistant; the class's programWide_ member is constructed from it and
// this.
TF_Assistente* F_Assistente = nullptr;

namespace {
const QColor kOlive(0x80, 0x80, 0x00);
const QColor kDarkOlive(0x55, 0x6b, 0x2f);
// Both pages' pictures are 210 by 210. page() also uses this size to centre the picture label and
// to place the caption's left edge at 28 + 210 + 20 = 258.
const QSize kPicture(210, 210);

// A task's picture: a round badge in the colours of the dashboard's tiles, with the task drawn on
// it in a square of 200 units.
QPixmap badgePicture(const QSize& size, const std::function<void(QPainter&)>& drawTask) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from top to bottom, dark olive to olive, across the full picture height.
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, kDarkOlive);
    fill.setColorAt(1, kOlive);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // The disc is inset 4 pixels on each side, so its antialiased edge stays inside the pixmap.
    p.drawEllipse(QRect(QPoint(0, 0), size).adjusted(4, 4, -4, -4));
    // After this scale, the task draws in a 200 by 200 space. At 210 pixels each unit is 1.05
    // pixels, so the point (100, 100) lands at (105, 105).
    p.scale(size.width() / 200.0, size.height() / 200.0);
    drawTask(p);
    return picture;
}

// "Avançar": an arrow pointing forward.
QIcon forwardGlyph() {
    QPixmap glyph(20, 20);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kOlive);
    p.drawEllipse(QRect(0, 0, 20, 20));
    p.setBrush(Qt::white);
    // A right-pointing white triangle inside the 20-pixel olive disc.
    const QPoint arrow[] = {{6, 5}, {15, 10}, {6, 15}};
    p.drawPolygon(arrow, 3);
    return QIcon(glyph);
}
} // namespace

QPixmap TF_Assistente::userPicture(const QSize& size) {
    return badgePicture(size, [](QPainter& p) {
        // A person...
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRect(58, 38, 50, 50));
        p.drawRoundedRect(QRect(36, 96, 94, 62), 28, 28);
        // ... with the key of the password.
        p.setPen(QPen(QColor(0xf0, 0xd0, 0x60), 7, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRect(118, 92, 34, 34));
        p.drawLine(146, 122, 170, 146);
        p.drawLine(162, 138, 154, 146);
        p.drawLine(170, 146, 162, 154);
    });
}

QPixmap TF_Assistente::companyPicture(const QSize& size) {
    return badgePicture(size, [](QPainter& p) {
        // The company's building with its windows and door.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRect(58, 46, 84, 112));
        p.drawRect(QRect(48, 150, 104, 10));
        p.setBrush(kDarkOlive);
        // A 3 by 3 grid of windows, 16 by 14 each, at x 68, 92, 116 and y 58, 82, 106. All of them
        // sit inside the 84-wide building that starts at x 58.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRect(68 + col * 24, 58 + row * 24, 16, 14));
        // The door, in dark olive over the white wall, is centred at the bottom of the building.
        p.drawRoundedRect(QRect(90, 130, 20, 22), 3, 3);
    });
}

TF_Assistente::TF_Assistente(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("F_Assistente"));
    // Because of this attribute, the close() in BTavanca2Click ends with the dialog being deleted.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Assistente Configurações"));
    frame::setTitleBar(this, frame::TitleButtons::None);
    frame::centreOn(this, frame::CentreOn::MainWindow);
    setFixedSize(632, 302);
    frame::tooltipBackground(this);
    // The window text takes the tooltip text colour, so it stays readable on the tooltip
    // background set just above.
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::ToolTipText));
    setPalette(pal);

    // page() assigns IMGusuario, LBusuario and BTavanca1 through its reference parameters. The
    // connects below rely on them being set. setFixedSize must come before this, because page()
    // sizes everything from the dialog's rect.
    PNLusuario =
        page(IMGusuario, userPicture(kPicture), LBusuario,
             QStringLiteral("Crie seu Usuário e Senha"), BTavanca1, QStringLiteral("IMGusuario"),
             QStringLiteral("LBusuario"), QStringLiteral("BTavanca1"));
    PNLusuario->setObjectName(QStringLiteral("PNLusuario"));
    PNLminhaEmp =
        page(IMGminhaEmp, companyPicture(kPicture), LBminhaEmp,
             QStringLiteral("Cadastre a Instituição"), BTavanca2, QStringLiteral("IMGminhaEmp"),
             QStringLiteral("LBminhaEmp"), QStringLiteral("BTavanca2"));
    PNLminhaEmp->setObjectName(QStringLiteral("PNLminhaEmp"));
    // Only one page is visible at a time, and FormActivate chooses the focused button from this
    // hidden state.
    PNLminhaEmp->hide();

    connect(BTavanca1, &QPushButton::clicked, this, [this] { BTavanca1Click(); });
    connect(BTavanca2, &QPushButton::clicked, this, [this] { BTavanca2Click(); });
    new FormActivation(this, [this] { FormActivate(); });
}

QFrame* TF_Assistente::page(QLabel*& picture, const QPixmap& drawn, QLabel*& text,
                            const QString& caption, QPushButton*& button,
                            const QString& pictureName, const QString& textName,
                            const QString& buttonName) {
    auto* panel = new QFrame(this);
    // The panel covers the whole dialog, 632 by 302 after setFixedSize, so showing or hiding it
    // swaps the entire content.
    panel->setGeometry(rect());

    picture = new QLabel(panel);
    picture->setObjectName(pictureName);
    // The picture is centred vertically: (302 - 210) / 2 = 46.
    picture->setGeometry(28, (height() - kPicture.height()) / 2, kPicture.width(),
                         kPicture.height());
    picture->setPixmap(drawn);
    picture->setAccessibleName(caption);

    text = new QLabel(caption, panel);
    text->setObjectName(textName);
    QFont font(QStringLiteral("Arial Rounded MT Bold"));
    font.setPixelSize(21);
    text->setFont(font);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    const int left = 28 + kPicture.width() + 20;
    // With left = 258, the caption is 632 - 258 - 24 = 350 wide and 90 tall, starting at y 70.
    text->setGeometry(left, 70, width() - left - 24, 90);

    button = new QPushButton(forwardGlyph(), QStringLiteral("&Avançar"), panel);
    button->setObjectName(buttonName);
    button->setIconSize(QSize(20, 20));
    // The button does not become the dialog's default button when it takes the focus.
    button->setAutoDefault(false);
    // The button sits bottom right with a 24-pixel margin: x = 632 - 24 - 130 = 478, y = 302 - 24
    // - 36 = 242.
    button->setGeometry(width() - 24 - 130, height() - 24 - 36, 130, 36);
    return panel;
}

void TF_Assistente::FormActivate() {
    QPushButton* button = PNLminhaEmp->isHidden() ? BTavanca1 : BTavanca2;
    button->setFocus(Qt::OtherFocusReason);
}

void TF_Assistente::BTavanca1Click() {
    execModal(new TF_Usuarios(this));
    PNLusuario->hide();
    PNLminhaEmp->show();
    // The focus is set here as well as in FormActivate, so the company button has it right after
    // the page switch.
    BTavanca2->setFocus(Qt::OtherFocusReason);
}

void TF_Assistente::BTavanca2Click() {
    execModal(new TF_DadosCadastrais(this));
    close();
}
