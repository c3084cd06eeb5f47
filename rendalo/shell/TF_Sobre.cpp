/*
 * Builds the about dialog: a grey title line, the product picture in a label the width of the
 * window, a right-aligned company line and a default OK button that ends the dialog with Accepted.
 * The picture is painted once, in the constructor, at the label's size. All children are placed by
 * absolute coordinates worked out from the fixed 377×432 window. Closing the window also frees it.
 */
#include "rendalo/shell/TF_Sobre.h"

#include "platform/WindowFrame.h"

#include <QLinearGradient>
#include <QPainter>

TF_Sobre* F_Sobre = nullptr;

namespace {
// Sizes the font in pixels rather than points, so text keeps its size against the pixel-placed
// geometry whatever the screen's resolution.
QFont pixelFont(const QString& family, int pixels, bool bold = false) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
} // namespace

// Every inner coordinate is a fixed offset from the card's top left, so the drawing fits sizes
// near the label's 377×268. For that size the card is min(337, 300) = 300 wide and 268−12 = 256
// high, placed at x = (377−300)/2 = 38, y = 6.
QPixmap TF_Sobre::productPicture(const QSize& size) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    // The card in the colours of the splash and the tiles.
    const QRect card(QPoint(0, 0), QSize(qMin(size.width() - 40, 300), size.height() - 12));
    const QRect placed = card.translated((size.width() - card.width()) / 2, 6);
    QLinearGradient band(placed.topLeft(), placed.bottomLeft());
    band.setColorAt(0, QColor(0x55, 0x6b, 0x2f));
    band.setColorAt(1, QColor(0x80, 0x80, 0x00));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(placed, 14, 14);

    // A ledger page on the left, three bars (the three activities) rising beside it.
    p.translate(placed.topLeft());
    const int w = placed.width();
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    const QRect page(34, 34, 92, 118);
    p.drawRoundedRect(page, 8, 8);
    for (int i = 0; i < 4; ++i)
        p.drawLine(page.left() + 14, page.top() + 24 + i * 22, page.right() - (i == 3 ? 34 : 14),
                   page.top() + 24 + i * 22);
    p.setPen(Qt::NoPen);
    const QColor barColours[] = {Qt::white, QColor(0xe8, 0xe8, 0xc8), QColor(0xd0, 0xd0, 0x98)};
    const int heights[] = {52, 82, 112};
    // The bars are 26 wide at 36-pixel steps, starting 140 from the card's right edge, and all
    // stand on y = 152, so heights 52, 82 and 112 rise left to right above the white baseline at y
    // = 154.
    for (int i = 0; i < 3; ++i) {
        p.setBrush(barColours[i]);
        p.drawRoundedRect(QRect(w - 140 + i * 36, 152 - heights[i], 26, heights[i]), 4, 4);
    }
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(w - 150, 154, w - 30, 154);

    // The coin of the reais.
    p.setBrush(QColor(0xf0, 0xd0, 0x60));
    p.setPen(QPen(Qt::white, 3));
    // The coin is centred 4 pixels inside the page's bottom-right corner with radius 22, and the
    // "R$" box below is the 44-pixel square around that same centre.
    p.drawEllipse(QPoint(page.right() - 4, page.bottom() - 4), 22, 22);
    p.setPen(QColor(0x55, 0x6b, 0x2f));
    p.setFont(pixelFont(QStringLiteral("Verdana"), 15, true));
    p.drawText(QRect(page.right() - 26, page.bottom() - 26, 44, 44), Qt::AlignCenter,
               QStringLiteral("R$"));

    p.setPen(Qt::white);
    p.setFont(pixelFont(QStringLiteral("Verdana"), 30, true));
    // Name and subtitle are centred across the card width w, below the page and the bars.
    p.drawText(QRect(0, 172, w, 44), Qt::AlignCenter, QStringLiteral("Rendalo"));
    p.setFont(pixelFont(QStringLiteral("Verdana"), 11));
    p.drawText(QRect(0, 214, w, 20), Qt::AlignCenter,
               QStringLiteral("Receitas do Microempreendedor Individual"));
    return picture;
}

TF_Sobre::TF_Sobre(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("F_Sobre"));
    // Closing frees the dialog, so no pointer to it may be used once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sobre"));
    frame::setTitleBar(this, frame::TitleButtons::None);
    frame::centreOn(this, frame::CentreOn::Screen);
    // The fixed size keeps valid the absolute positions below, which are computed from width() and
    // height().
    setFixedSize(377, 432);
    QPalette pal = palette();
    // The window background takes the palette's Base colour instead of Window.
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);
    setAutoFillBackground(true);

    LBtitulo = new QLabel(QStringLiteral("Sistema Rendalo v1.0"), this);
    LBtitulo->setObjectName(QStringLiteral("LBtitulo"));
    LBtitulo->setFont(pixelFont(QStringLiteral("Calibri"), 19));
    QPalette grey = LBtitulo->palette();
    grey.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    LBtitulo->setPalette(grey);
    LBtitulo->setAlignment(Qt::AlignCenter);
    LBtitulo->setGeometry(0, 14, width(), 34);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    // The picture is drawn for this label size only; resizing the label later would not redraw it.
    Image1->setGeometry(0, 56, width(), 268);
    Image1->setPixmap(productPicture(Image1->size()));
    Image1->setAccessibleName(QStringLiteral("Rendalo"));

    LBempresa = new QLabel(QStringLiteral("Sistemas e Automação Comercial"), this);
    LBempresa->setObjectName(QStringLiteral("LBempresa"));
    LBempresa->setFont(pixelFont(QStringLiteral("Verdana"), 11));
    LBempresa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // In the right half, ending at the right margin; a wider font than the one chosen takes room
    // to its left rather than being cut off.
    const int needed = QFontMetrics(LBempresa->font()).horizontalAdvance(LBempresa->text()) + 4;
    const int right = width() - 14;
    const int left = qMin(width() / 2, right - needed);
    LBempresa->setGeometry(left, 332, right - left, 22);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // As the default button, OK is pressed by Enter.
    OKButton->setDefault(true);
    // 88×30, 16 pixels in from the bottom-right corner: x = 377−104 = 273, y = 432−46 = 386.
    OKButton->setGeometry(width() - 16 - 88, height() - 16 - 30, 88, 30);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
}

void TF_Sobre::OKButtonClick() {
    done(QDialog::Accepted);
}
