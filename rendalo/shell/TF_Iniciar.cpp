/*
 * Builds and drives the main window: a top band with the menu, the exit button and the user
 * labels, plus a tab widget. One tab is a dashboard of four clickable tiles and a logo; the other
 * is a revenue tab with period filters, a limit panel and a grid. A sliding side menu floats over
 * the dashboard. The constructor builds the widgets and then FormCreate fills the settings, the
 * period list and the logo. Each activation binds the grid once DM exists, refreshes the counters
 * and the limit, and, while Login is "N", runs the login dialog, ending the program without a
 * login. Feature windows open through openFeature. pClick is 1 while the menu is open, and
 * loggedInNow_ tells the next activation to consider the first-use assistant.
 */
#include "rendalo/shell/TF_Iniciar.h"

#include "platform/Application.h"
#include "platform/BrFormat.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/FileDialogs.h"
#include "platform/FormActivation.h"
#include "platform/IniFile.h"
#include "platform/InputLock.h"
#include "platform/KeyFilter.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "rendalo/access/Login.h"
#include "rendalo/access/TF_DadosCadastrais.h"
#include "rendalo/access/TF_Usuarios.h"
#include "rendalo/access/TFrmAcesso.h"
#include "rendalo/data/Backup.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/data/TF_CopiasSeguranca.h"
#include "rendalo/reports/TF_DeclaracaoAnual.h"
#include "rendalo/reports/TF_VisualizaPDF.h"
#include "rendalo/revenue/TF_NFcompras.h"
#include "rendalo/revenue/TF_RefLanc.h"
#include "rendalo/shell/Counters.h"
#include "rendalo/shell/FirstUse.h"
#include "rendalo/shell/Helpers.h"
#include "rendalo/shell/Settings.h"
#include "rendalo/shell/TF_Assistente.h"
#include "rendalo/shell/TF_Sobre.h"
#include "rendalo/update/UpdateCheck.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QThread>
#include <QVBoxLayout>

#include <optional>
#include <utility>

TF_Iniciar* F_Iniciar = nullptr;
// The pause in milliseconds after each width step of the menu animation; zero or less skips it.
// Opening takes 39 steps and closing 23, so at 3 ms opening blocks for about 117 ms.
int TF_Iniciar::menuStepMs = 3;
const QColor TF_Iniciar::menuBand(0xc0, 0xc0, 0xc0);
const QColor TF_Iniciar::menuDisabledText(0x48, 0x48, 0x48);
const QString TF_Iniciar::DefaultPassword = defaultUserPassword();

namespace {

// A 170 by 128 tile: the colour as background, a white rounded outline with three lines, and the
// caption in the band from y 74 to 98.
QPixmap tilePicture(const QString& caption, const QColor& color) {
    QPixmap picture(170, 128);
    picture.fill(color);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRect(55, 14, 60, 52), 8, 8);
    p.drawLine(65, 30, 105, 30);
    p.drawLine(65, 42, 105, 42);
    p.drawLine(65, 54, 95, 54);
    p.setFont(QFont(QStringLiteral("Verdana"), 10, QFont::Bold));
    p.drawText(QRect(0, 74, 170, 24), Qt::AlignCenter, caption);
    return picture;
}

// The About picture is an olive disc with a white question mark, on a transparent 40 by 40 pixmap.
QPixmap aboutPicture() {
    QPixmap picture(40, 40);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x80, 0x80, 0x00));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(2, 2, 36, 36));
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Verdana"), 18, QFont::Bold));
    p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("?"));
    return picture;
}

// A picture shown as it is, also while disabled (the logo is disabled until Ctrl+I).
class PictureLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // The pixmap is painted centred by hand, so QLabel's disabled look never applies. With no logo
    // loaded, nothing is drawn.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPixmap picture = pixmap();
        if (!picture.isNull())
            p.drawPixmap((width() - picture.width()) / 2, (height() - picture.height()) / 2,
                         picture);
    }
};

QLabel* counterLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 14pt"));
    // Clicks go through the counter to its parent tile, so pressing on the number still opens the
    // tile's feature.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QPushButton* menuButton(const QString& caption, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFixedHeight(60);
    button->setFont(QFont(QStringLiteral("Verdana"), 10));
    button->setStyleSheet(QStringLiteral("text-align: left; padding-left: 12px"));
    // An entry the user's level does not allow stays readable on the band.
    QPalette pal = button->palette();
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, TF_Iniciar::menuDisabledText);
    button->setPalette(pal);
    return button;
}

} // namespace

TileImage::TileImage(const QPixmap& picture, const QString& purpose, QWidget* parent)
    : QLabel(parent), picture_(picture) {
    // The widget is larger than the 170 by 128 picture. The extra room is used only while the tile
    // is stretched under the mouse.
    setFixedSize(191, 144);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(purpose);
    setToolTip(purpose);
}

void TileImage::setStretched(bool on) {
    stretched_ = on;
    update();
}

void TileImage::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // clicked is emitted only when the release lands inside the tile, so dragging off before
    // releasing cancels the click.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void TileImage::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    setStretched(true);
}

void TileImage::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    setStretched(false);
}

void TileImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!stretched_) {
        p.drawPixmap(0, 0, picture_);
        return;
    }
    // Scaling 170 by 128 into 191 by 144 keeps the aspect ratio: the factor is min(191/170,
    // 144/128), about 1.124, which gives about 191 by 144. The result is then centred.
    const QPixmap scaled = picture_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
}

TF_Iniciar::TF_Iniciar(QWidget* parent) : QMainWindow(parent) {
    OrigemDesti = 0;
    setObjectName(QStringLiteral("F_Iniciar"));
    setWindowTitle(QStringLiteral("Rendalo v1.0"));
    resize(1312, 726);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Light));
    setPalette(pal);

    auto* central = new QWidget(this);
    auto* top = new QFrame(central);
    top->setObjectName(QStringLiteral("PNtopo"));
    top->setFixedHeight(56);
    buildTopBand(top);

    PGCprincipal = new QTabWidget(central);
    PGCprincipal->setObjectName(QStringLiteral("PGCprincipal"));
    TabIniciar = new QWidget;
    TabIniciar->setObjectName(QStringLiteral("TabIniciar"));
    TabHistorico = new QWidget;
    TabHistorico->setObjectName(QStringLiteral("TabHistorico"));
    PGCprincipal->addTab(TabIniciar, QStringLiteral("Iniciar            "));
    PGCprincipal->addTab(TabHistorico, QStringLiteral("Lançamentos"));
    buildHomePage();
    buildRevenuePage();
    buildMenu();

    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(PGCprincipal, 1);
    setCentralWidget(central);

    // Eight status panels. The code uses 0 for the "Login :" caption, 1 for the login value, 2 for
    // the access level, 4 for the backup status, 5 and 6 for DM's vBanco and pConexao, and 7 for
    // the logo key hint.
    STbarra = new StatusPanels({50, 50, 200, 50, 280, 200, 200, 50}, this);
    STbarra->setObjectName(QStringLiteral("STbarra"));
    STbarra->setPanelText(0, QStringLiteral("Login :"));
    STbarra->setPanelText(7, QStringLiteral("Cltrl-I  Mudar Logo "));
    setStatusBar(STbarra);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Timer1 updates the clock label each second. TimerValidaEntrada counts 5-second ticks for the
    // login deadline in TimerValidaEntradaTimer.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    TimerValidaEntrada = new QTimer(this);
    TimerValidaEntrada->setObjectName(QStringLiteral("TimerValidaEntrada"));
    TimerValidaEntrada->setInterval(5000);
    connect(TimerValidaEntrada, &QTimer::timeout, this, [this] { TimerValidaEntradaTimer(); });
    TimerValidaEntrada->start();

    MudarLogo = new QAction(this);
    MudarLogo->setObjectName(QStringLiteral("MudarLogo"));
    MudarLogo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    // The shortcut works wherever the focus is inside this window.
    MudarLogo->setShortcutContext(Qt::WindowShortcut);
    addAction(MudarLogo);
    connect(MudarLogo, &QAction::triggered, this, [this] { MudarLogoExecute(); });

    ProCode = new FocusHighlight(this);
    new FormActivation(this, [this] { FormActivate(); });
    // Nobody works in the main window before logging in, whatever became of the login window.
    new InputLock(this, [this] { return Login != QStringLiteral("S"); });
    // FormCreate runs last because it uses STbarra, ComboPeriodo, IMGlogo and ProCode, all built
    // above.
    FormCreate();
}

void TF_Iniciar::buildTopBand(QWidget* band) {
    const QFont bandFont(QStringLiteral("Calibri"), 14, QFont::Bold);
    BTmenu = new QPushButton(QStringLiteral("Menu"), band);
    BTmenu->setObjectName(QStringLiteral("BTmenu"));
    BTmenu->setFlat(true);
    BTmenu->setFont(bandFont);
    BTmenu->setStyleSheet(QStringLiteral("color: olive"));
    Panel5 = new QFrame(band);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    BTsair = new QPushButton(QStringLiteral("Finalizar"), band);
    BTsair->setObjectName(QStringLiteral("BTsair"));
    BTsair->setFlat(true);
    BTsair->setFont(bandFont);
    BTsair->setStyleSheet(QStringLiteral("color: olive"));
    auto grey = [band](const QString& text, const QString& name) {
        auto* label = new QLabel(text, band);
        label->setObjectName(name);
        label->setStyleSheet(QStringLiteral("color: grey"));
        return label;
    };
    auto* loginCaption = grey(QStringLiteral("Login :"), QStringLiteral("LBloginTitulo"));
    LBusu = grey(QStringLiteral("Admin"), QStringLiteral("LBusu"));
    auto* levelCaption = grey(QStringLiteral("Acesso :"), QStringLiteral("LBacessoTitulo"));
    LBapermissao = grey(QStringLiteral("tipo"), QStringLiteral("LBapermissao"));
    LBhs = grey(QString(), QStringLiteral("LBhs"));
    Image9 = new TileImage(aboutPicture(), QStringLiteral("Sobre o Rendalo"), band);
    Image9->setObjectName(QStringLiteral("Image9"));
    Image9->setFixedSize(40, 40);

    auto* right = new QWidget(band);
    auto* rightLayout = new QGridLayout(right);
    rightLayout->setContentsMargins(0, 0, 4, 0);
    rightLayout->addWidget(BTsair, 0, 0, 2, 1);
    rightLayout->addWidget(loginCaption, 0, 1);
    rightLayout->addWidget(LBusu, 0, 2);
    rightLayout->addWidget(levelCaption, 1, 1);
    rightLayout->addWidget(LBapermissao, 1, 2);
    rightLayout->addWidget(LBhs, 0, 3, 2, 1);
    rightLayout->addWidget(Image9, 0, 4, 2, 1);

    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stretch factors 244 : 483 : 273 share the band's width. At 1000 pixels the split is roughly
    // 244, 483 and 273.
    layout->addWidget(BTmenu, 244);
    layout->addWidget(Panel5, 483);
    layout->addWidget(right, 273);

    connect(BTmenu, &QPushButton::clicked, this, [this] { BTmenuClick(); });
    connect(BTsair, &QPushButton::clicked, this, [this] { BTsairClick(); });
    connect(Image9, &TileImage::clicked, this, [this] { Image9Click(); });
}

void TF_Iniciar::buildHomePage() {
    Panel3 = new QFrame(TabIniciar);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setStyleSheet(QStringLiteral("#Panel3 { background: white; }"));
    GridPanel4 = new QFrame(Panel3);
    GridPanel4->setObjectName(QStringLiteral("GridPanel4"));
    GridPanel4->setFixedHeight(180);
    GridPanel2 = new QFrame(Panel3);
    GridPanel2->setObjectName(QStringLiteral("GridPanel2"));
    GridPanel2->setFixedHeight(408);

    // The fields are references to the member pointers, so the loop below assigns Image1 to Image4
    // and the four counters directly.
    struct Tile {
        TileImage*& image;
        QLabel*& counter;
        const char* name;
        const char* counterName;
        QString caption;
        QString purpose;
        QColor color;
    };
    const Tile tiles[] = {
        {Image3, LBcontMensal, "Image3", "LBcontMensal", QStringLiteral("Lançamentos"),
         QStringLiteral("Lançar receitas do mês"), QColor(0x55, 0x6b, 0x2f)},
        {Image2, LBcontAnual, "Image2", "LBcontAnual", QStringLiteral("Declaração Anual"),
         QStringLiteral("Declaração anual"), QColor(0x2f, 0x4f, 0x4f)},
        {Image1, LBcontLanc, "Image1", "LBcontLanc", QStringLiteral("Relatórios"),
         QStringLiteral("Relatórios mensais emitidos"), QColor(0x80, 0x80, 0x00)},
        {Image4, LBcontNF, "Image4", "LBcontNF", QStringLiteral("Notas Fiscais"),
         QStringLiteral("Cadastro de notas fiscais"), QColor(0x46, 0x82, 0xb4)},
    };
    auto* tileRow = new QHBoxLayout(GridPanel4);
    tileRow->addStretch();
    for (const Tile& t : tiles) {
        t.image = new TileImage(tilePicture(t.caption, t.color), t.purpose, GridPanel4);
        t.image->setObjectName(QString::fromLatin1(t.name));
        t.counter = counterLabel(QString::fromLatin1(t.counterName), t.image);
        // The counter is placed inside its tile at y 96, overlapping the lower part of the caption
        // band.
        t.counter->setGeometry(8, 96, 120, 28);
        tileRow->addWidget(t.image);
    }
    tileRow->addStretch();

    IMGlogo = new PictureLabel(GridPanel2);
    IMGlogo->setObjectName(QStringLiteral("IMGlogo"));
    IMGlogo->setAlignment(Qt::AlignCenter);
    // The logo stays disabled until Ctrl+I. eventFilter treats a press on it as a logo click only
    // while it is enabled.
    IMGlogo->setEnabled(false);
    IMGlogo->setAccessibleName(QStringLiteral("Logotipo da empresa"));
    auto* logoRow = new QHBoxLayout(GridPanel2);
    // Stretches of 275 : 450 : 275 keep the logo in the middle 45% of the band's width.
    logoRow->addStretch(275);
    logoRow->addWidget(IMGlogo, 450);
    logoRow->addStretch(275);

    auto* panelLayout = new QVBoxLayout(Panel3);
    panelLayout->addWidget(GridPanel4);
    panelLayout->addWidget(GridPanel2);
    panelLayout->addStretch();
    auto* pageLayout = new QVBoxLayout(TabIniciar);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(Panel3);

    connect(Image1, &TileImage::clicked, this, [this] { Image1Click(); });
    connect(Image2, &TileImage::clicked, this, [this] { Image2Click(); });
    connect(Image3, &TileImage::clicked, this, [this] { Image3Click(); });
    connect(Image4, &TileImage::clicked, this, [this] { Image4Click(); });
    // Through eventFilter, a press on any of these closes the open menu, and a press on the
    // enabled logo starts the logo change.
    for (QWidget* w : {static_cast<QWidget*>(Panel3), static_cast<QWidget*>(Panel5),
                       static_cast<QWidget*>(GridPanel2), static_cast<QWidget*>(GridPanel4),
                       static_cast<QWidget*>(IMGlogo)})
        w->installEventFilter(this);
}

void TF_Iniciar::buildRevenuePage() {
    auto* band = new QFrame(TabHistorico);
    band->setObjectName(QStringLiteral("PNperiodo"));
    band->setFixedHeight(43);
    band->setStyleSheet(QStringLiteral("#PNperiodo { background: olive; } QLabel { color: white; "
                                       "font-family: Verdana; font-weight: bold; }"));
    auto* periodCaption = new QLabel(QStringLiteral("Período de Apuração :"), band);
    ComboPeriodo = new QComboBox(band);
    ComboPeriodo->setObjectName(QStringLiteral("ComboPeriodo"));
    ComboPeriodo->setEditable(false);
    periodCaption->setBuddy(ComboPeriodo);
    ComboAno = new QComboBox(band);
    ComboAno->setObjectName(QStringLiteral("ComboAno"));
    ComboAno->setEditable(true);
    ComboAno->setInsertPolicy(QComboBox::NoInsert);
    // The years run from 2030 down to 2010, followed by two empty items. The text is then set to
    // 2024 with no list item selected. atualizaLimite reads the year from this text, so typed or
    // empty text decides the year.
    for (int year = 2030; year >= 2010; --year)
        ComboAno->addItem(QString::number(year));
    ComboAno->addItem(QString());
    ComboAno->addItem(QString());
    ComboAno->setCurrentIndex(-1);
    ComboAno->setEditText(QStringLiteral("2024"));
    new CharacterFilter(ComboAno, YearCharacters);
    BTatualiza = new QPushButton(QStringLiteral("&Atualizar"), band);
    BTatualiza->setObjectName(QStringLiteral("BTatualiza"));
    BTatualiza->setFlat(true);
    BTatualiza->setStyleSheet(QStringLiteral("color: white; font-weight: bold"));
    auto* totalCaption = new QLabel(QStringLiteral("Total :  "), band);
    LBcom = new QLabel(QStringLiteral("0"), band);
    LBcom->setObjectName(QStringLiteral("LBcom"));
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->addWidget(periodCaption);
    bandLayout->addWidget(ComboPeriodo);
    bandLayout->addWidget(ComboAno);
    bandLayout->addWidget(BTatualiza);
    bandLayout->addStretch();
    bandLayout->addWidget(totalCaption);
    bandLayout->addWidget(LBcom);

    GBlimite = new LimitPanel(TabHistorico);

    DBGcom = new DBGrid(TabHistorico);
    DBGcom->setObjectName(QStringLiteral("DBGcom"));
    DBGcom->setStyleSheet(QStringLiteral("QHeaderView::section { color: grey; }"));
    DBGcom->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    auto* layout = new QVBoxLayout(TabHistorico);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(band);
    layout->addWidget(GBlimite);
    layout->addWidget(DBGcom, 1);

    connect(BTatualiza, &QPushButton::clicked, this, [this] { atualizaReceitas(); });
    connect(ComboPeriodo, &QComboBox::activated, this, [this] { atualizaReceitas(); });
    // A press on the grid closes the side menu while it is open.
    connect(DBGcom, &QTableView::pressed, this, [this] {
        if (pClick == 1)
            fechaMenu();
    });
}

void TF_Iniciar::buildMenu() {
    // The menu is a child of TabIniciar but is not placed in its layout. It floats over the
    // dashboard, and FormActivate and BTmenuClick position it by hand.
    PNmenu = new QFrame(TabIniciar);
    PNmenu->setObjectName(QStringLiteral("PNmenu"));
    PNmenu->setStyleSheet(QStringLiteral("#PNmenu { background: %1; }").arg(menuBand.name()));
    PNmenu->hide();
    // This entry has no caption while the menu is closed. BTmenuClick sets the caption once the
    // slide has finished, and fechaMenu clears it again.
    BTdadosEmp = menuButton(QString(), QStringLiteral("BTdadosEmp"), PNmenu);
    BTusu = menuButton(QStringLiteral("&Usuários             "), QStringLiteral("BTusu"), PNmenu);
    BTrelMens =
        menuButton(QStringLiteral("&Relatório Mensal   "), QStringLiteral("BTrelMens"), PNmenu);
    BTdeclaraAno =
        menuButton(QStringLiteral("&Declaração Anual "), QStringLiteral("BTdeclaraAno"), PNmenu);
    BTverPDF =
        menuButton(QStringLiteral("&Visaualizar PDF    "), QStringLiteral("BTverPDF"), PNmenu);
    BTcopias =
        menuButton(QStringLiteral("&Cópias de Segurança"), QStringLiteral("BTcopias"), PNmenu);
    // Nobody has logged in yet.
    BTcopias->setEnabled(false);
    BTsobre = menuButton(QStringLiteral("&Sobre"), QStringLiteral("BTsobre"), PNmenu);
    auto* layout = new QVBoxLayout(PNmenu);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QPushButton* b : {BTdadosEmp, BTusu, BTrelMens, BTdeclaraAno, BTverPDF, BTcopias, BTsobre})
        layout->addWidget(b);
    layout->addStretch();

    connect(BTdadosEmp, &QPushButton::clicked, this, [this] { BTdadosEmpClick(); });
    connect(BTusu, &QPushButton::clicked, this, [this] { BTusuClick(); });
    connect(BTrelMens, &QPushButton::clicked, this, [this] { BTrelMensClick(); });
    connect(BTdeclaraAno, &QPushButton::clicked, this, [this] { BTdeclaraAnoClick(); });
    connect(BTverPDF, &QPushButton::clicked, this, [this] { BTverPDFClick(); });
    connect(BTcopias, &QPushButton::clicked, this, [this] { BTcopiasClick(); });
    // The About entry uses the same handler as the About picture in the top band.
    connect(BTsobre, &QPushButton::clicked, this, [this] { Image9Click(); });
}

QWidget* TF_Iniciar::ComponentePro() const {
    return ProCode->highlighted();
}

void TF_Iniciar::FormCreate() {
    // guarded's result tells whether its step ran through. The setup files are created before
    // anything else reads the settings.
    guarded([] { settings::createMissingFiles(Clock::today()); });

    contValidaSis = 0;
    PGCprincipal->setCurrentIndex(0);
    ComboPeriodo->clear();
    ComboPeriodo->addItem(QStringLiteral("TODOS"));
    ComboPeriodo->addItems(nomesDosMeses());
    ComboPeriodo->setCurrentIndex(0);
    // Login starts at "N", which makes the next activation run the login dialog.
    Login = QStringLiteral("N");

    const bool logoShown = guarded([this] {
        QString logo = settings::readVizora(QStringLiteral("LOGO"));
        // An empty LOGO setting is replaced by the default path and saved, so later starts read
        // the default directly.
        if (logo.isEmpty()) {
            logo = settings::defaultLogoPath();
            settings::writeVizora(QStringLiteral("LOGO"), logo);
        }
        loadLogo(logo);
    });
    // When the logo cannot be loaded, the status panels are left alone and ProCode is not
    // installed here.
    if (!logoShown)
        return;
    STbarra->setPanelText(1, Login);
    STbarra->setPanelText(2, LBapermissao->text());
    ProCode->install();
}

void TF_Iniciar::loadLogo(const QString& file) {
    // With auto-transform on, the picture's own orientation metadata is applied before it is
    // shown. A failed read throws with the reader's error text.
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        throw Error(QStringLiteral("Não foi possível carregar a imagem \"%1\": %2")
                        .arg(file, reader.errorString()));
    // Centred at its own size; a picture larger than the logo band is shrunk to fit it.
    QPixmap picture = QPixmap::fromImage(image);
    const QSize room(560, 400);
    // A 800 by 300 picture becomes 560 by 210, while a 400 by 300 picture is shown at its own
    // size.
    if (picture.width() > room.width() || picture.height() > room.height())
        picture = picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    IMGlogo->setPixmap(picture);
}

void TF_Iniciar::FormActivate() {
    if (app::terminated())
        return;
    bindRevenueGrid();
    AtualizaContadoresADO();
    // Back from a posting, the limit figures follow it.
    atualizaLimite(false);
    // The menu is re-anchored on each activation to GridPanel4's top-left corner in TabIniciar's
    // coordinates, and given the tab's height.
    PNmenu->move(GridPanel4->mapTo(TabIniciar, QPoint(0, 0)));
    PNmenu->setFixedHeight(TabIniciar->height());
    // A failure here ends the activation, as in any other handler.
    const bool ready = guarded([this] {
        DM->TB_Instituicao->open();
        DM->TB_Instituicao->first();
        ensureDefaultUser(*DM);
    });
    if (!ready)
        return;
    activationGuarded();
    if (app::terminated())
        return;
    ProCode->install();
    // std::exchange reads and clears the flag, so only the activation right after a successful
    // login considers the assistant.
    if (std::exchange(loggedInNow_, false))
        openFirstUseAssistant();
}

// Right after the first successful login of an installation, with the main window usable.
void TF_Iniciar::openFirstUseAssistant() {
    bool due = false;
    // The assistant opens only when the claim step ran and firstuse::claim returned true.
    if (!guarded([&due] { due = firstuse::claim(*DM); }) || !due)
        return;
    openFeature<TF_Assistente>();
    // ProCode is installed again once the assistant window has closed, as at the end of
    // FormActivate.
    if (!app::terminated())
        ProCode->install();
}

void TF_Iniciar::activationGuarded() {
    try {
        Versao = GetBuildInfo();
        setWindowTitle(QStringLiteral("Brantwell - Rendalo v.") + Versao);
        const IniFile baseServ(TDM::baseServPath());
        if (baseServ.exists())
            pModo = baseServ.readString(QStringLiteral("Conexao"), QStringLiteral("Modo"));
        // The "-" and pModo are appended even without the connection file, in which case pModo
        // keeps its current value.
        setWindowTitle(windowTitle() + QLatin1Char('-') + pModo);
        if (Login == QStringLiteral("N")) {
            auto* login = new TFrmAcesso(this);
            execModal(login);
            // Only a login made in this dialog sets the flag that FormActivate consumes.
            loggedInNow_ = Login == QStringLiteral("S");
            // However the login window went, without a login the program does not go on.
            if (Login != QStringLiteral("S") && !app::terminated())
                app::terminate();
        }
        if (app::terminated())
            return;
        // Without a data module, panels 5 and 6 get empty text.
        STbarra->setPanelText(5, DM ? DM->vBanco : QString());
        STbarra->setPanelText(6, DM ? DM->pConexao : QString());
    } catch (const std::exception& e) {
        // Any std::exception in these steps shows three messages (class name, text and connection
        // failure) and ends the program.
        Messages& messages = Messages::instance();
        messages.information(QStringLiteral("Exception class name = ") + errorClassName(e));
        messages.information(QStringLiteral("Exception message = ") + errorText(e));
        messages.information(QStringLiteral("Falha na conexão com a base de dados "));
        app::terminate();
    }
}

void TF_Iniciar::FormClose() {
    ProCode->remove();
}

void TF_Iniciar::closeEvent(QCloseEvent* event) {
    FormClose();
    QMainWindow::closeEvent(event);
}

void TF_Iniciar::AtualizaContadoresADO() {
    DashboardCounts counts;
    std::optional<QString> failure;
    try {
        if (!DM)
            throw Error(QStringLiteral("Não há conexão com o banco de dados."));
        countDashboard(*DM, counts);
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    // Counters read before a failure show their new values; the others keep theirs.
    const std::pair<const std::optional<qint64>&, QLabel*> labels[] = {
        {counts.postings, LBcontMensal},
        {counts.years, LBcontAnual},
        {counts.reports, LBcontLanc},
        {counts.invoices, LBcontNF},
    };
    for (const auto& [count, label] : labels)
        if (count)
            label->setText(QString::number(*count));
    if (failure)
        Messages::instance().error(QStringLiteral("Erro ao atualizar contadores: ") + *failure);
}

void TF_Iniciar::PERMISSAO() {
    // Backup copies replace the whole database: administrators and the default user, on the
    // computer that holds it.
    const bool administrator = pTipoPermisao == QStringLiteral("ADMINISTRADOR");
    // The backup entry needs an administrator or the default user name, plus a data module for
    // which backup::holdsDatabase is true. An OPERACIONAL user who is not the default user gets it
    // disabled.
    BTcopias->setEnabled((administrator || LBusu->text() == defaultUserName()) && DM &&
                         backup::holdsDatabase(*DM));
    // For any level other than these two, panel 2 and the enabled state of BTdadosEmp and BTusu
    // are left as they were.
    if (!administrator && pTipoPermisao != QStringLiteral("OPERACIONAL"))
        return;
    STbarra->setPanelText(2, pTipoPermisao);
    BTdadosEmp->setEnabled(administrator);
    BTusu->setEnabled(administrator);
}

void TF_Iniciar::bindRevenueGrid() {
    // The data module comes after the main window at start-up: the grid finds its source once
    // the module is there.
    if (!DM || DBGcom->dataSource() == DM->DSQRmeiReceitas)
        return;
    DBGcom->setDataSource(DM->DSQRmeiReceitas);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    DBGcom->setColumns({
        {QStringLiteral("EMPRESA_NOME"), QStringLiteral("Empresa"), 290},
        {QStringLiteral("SomaDeCOM_TOTAL"), QStringLiteral("Comércio"), 80, right},
        {QStringLiteral("SomaDeIND_TOTAL"), QStringLiteral("Industria"), 80, right},
        {QStringLiteral("SomaDeSERV_TOTAL"), QStringLiteral("Serviço"), 80, right},
        {QStringLiteral("somaDeReceitas"), QStringLiteral("Total das Receitas"), 110, right},
        {QStringLiteral("PERIODO"), QStringLiteral("Período"), 80},
        {QStringLiteral("ANO"), QStringLiteral("ANO"), 60},
        {QStringLiteral("TIPO_LANCADO"), QStringLiteral("Descrição"), 200},
        {},
        {},
        {},
    });
}

void TF_Iniciar::atualizaReceitas() {
    bindRevenueGrid();
    const bool listed = guarded([this] {
        const int year = anoDoTexto(ComboAno->currentText());
        const bool byMonth = ComboPeriodo->currentIndex() != 0;
        openRevenueList(*DM, year, byMonth ? ComboPeriodo->currentText() : QString());
    });
    // A failed list has told its error already.
    atualizaLimite(listed);
}

void TF_Iniciar::atualizaLimite(bool showFailure) {
    std::optional<LimitStatus> status;
    bool ok = false;
    // "2024" gives a year. Empty or non-numeric text leaves ok false, and the limit panel is
    // cleared.
    const int year = ComboAno->currentText().toInt(&ok);
    if (ok && DM) {
        try {
            status = readLimitStatus(*DM, year);
        } catch (const std::exception& e) {
            // Read failures are shown only when asked. FormActivate and a failed list pass false,
            // which keeps the panel cleared without a second message.
            if (showFailure)
                showError(e);
        }
    }
    if (status)
        GBlimite->showStatus(*status);
    else
        GBlimite->clearStatus();
}

void TF_Iniciar::setMenuWidth(int width) {
    PNmenu->setFixedWidth(width);
    // repaint paints at once, so each width step becomes visible before the pause that follows.
    PNmenu->repaint();
    if (menuStepMs > 0)
        QThread::msleep(static_cast<unsigned long>(menuStepMs));
}

void TF_Iniciar::BTmenuClick() {
    if (pClick == 1) {
        fechaMenu();
        return;
    }
    PNmenu->move(GridPanel4->mapTo(TabIniciar, QPoint(0, 0)));
    // The menu is made at least 300 pixels tall, even on a shorter tab.
    PNmenu->setFixedHeight(qMax(TabIniciar->height(), 300));
    PNmenu->show();
    PNmenu->raise();
    // The menu slides from 0 to 185 in steps of 5, then jumps to its full 230.
    for (int width = 0; width <= 185; width += 5)
        setMenuWidth(width);
    setMenuWidth(230);
    // pClick = 1 marks the menu as open. The next BTmenuClick, a grid press, a filtered press or
    // openFeature then closes it.
    pClick = 1;
    BTdadosEmp->setText(QStringLiteral("&Dados Cadastrais"));
}

void TF_Iniciar::fechaMenu() {
    // The menu slides back from 230 to 10 in steps of 10, and is then set to zero width and
    // hidden.
    for (int width = 230; width >= 10; width -= 10)
        setMenuWidth(width);
    pClick = 0;
    BTdadosEmp->setText(QString());
    PNmenu->setFixedWidth(0);
    PNmenu->hide();
}

bool TF_Iniciar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // A press on the enabled logo is consumed. Any other press only closes the menu and still
        // reaches its widget through the base filter.
        if (watched == IMGlogo && IMGlogo->isEnabled()) {
            IMGlogoClick();
            return true;
        }
        if (pClick == 1)
            fechaMenu();
    }
    return QMainWindow::eventFilter(watched, event);
}

// Every feature window opens the same way: the menu closes, the window is created owned by the
// main window, shown modally, and frees itself when it closes. What it changed shows on the
// dashboard as soon as it closes, whether or not the window system gives the main window the
// focus back.
template <typename Window> void TF_Iniciar::openFeature() {
    if (pClick == 1)
        fechaMenu();
    auto* window = new Window(this);
    execModal(window);
    if (!app::terminated())
        AtualizaContadoresADO();
}

void TF_Iniciar::BTdadosEmpClick() {
    openFeature<TF_DadosCadastrais>();
}

void TF_Iniciar::BTusuClick() {
    openFeature<TF_Usuarios>();
}

void TF_Iniciar::BTrelMensClick() {
    openFeature<TF_RefLanc>();
}

void TF_Iniciar::BTdeclaraAnoClick() {
    openFeature<TF_DeclaracaoAnual>();
}

void TF_Iniciar::BTverPDFClick() {
    openFeature<TF_VisualizaPDF>();
}

void TF_Iniciar::BTcopiasClick() {
    if (!BTcopias->isEnabled())
        return;
    openFeature<TF_CopiasSeguranca>();
    // After the backup window closes, panel 4 shows the backup status, and its tooltip shows the
    // last attempt's failure reason.
    if (!app::terminated())
        mostraCopias();
}

void TF_Iniciar::mostraCopias() {
    QString text;
    QString detail;
    guarded([&] {
        text = backup::statusText();
        // The tooltip text is set only for a failed last attempt; otherwise it stays empty.
        if (const auto attempt = backup::lastAttempt(); attempt && attempt->failed)
            detail = attempt->reason;
    });
    STbarra->setPanelText(4, text);
    STbarra->setPanelToolTip(4, detail);
}

// The Relatórios tile opens the PDF viewer, the same as the menu entry.
void TF_Iniciar::Image1Click() {
    BTverPDFClick();
}

void TF_Iniciar::Image2Click() {
    BTdeclaraAnoClick();
}

// The Lançamentos tile opens the TF_RefLanc window, the same as the monthly report entry.
void TF_Iniciar::Image3Click() {
    BTrelMensClick();
}

// The invoices tile has no menu entry and opens its window directly.
void TF_Iniciar::Image4Click() {
    openFeature<TF_NFcompras>();
}

void TF_Iniciar::Image9Click() {
    openFeature<TF_Sobre>();
}

void TF_Iniciar::BTsairClick() {
    if (Messages::instance().question(QStringLiteral(" DESEJA FINALIZAR O SISTEMA ? ")))
        app::terminate();
}

void TF_Iniciar::MudarLogoExecute() {
    IMGlogo->setEnabled(true);
}

void TF_Iniciar::IMGlogoClick() {
    if (Messages::instance().question(QStringLiteral("DESEJA ALTERAR ESTA IMAGEM DE LOGOTIPO ? "),
                                      QLatin1String(""))) {
        const QString file = FileDialogs::openPicture(this);
        if (!file.isEmpty()) {
            guarded([&] {
                loadLogo(file);
                // The chosen file is saved as LOGO only when the vizora file exists. If loadLogo
                // throws, nothing is saved and the previous picture stays.
                if (IniFile(settings::vizoraPath()).exists())
                    settings::writeVizora(QStringLiteral("LOGO"), file);
            });
        }
    }
    IMGlogo->setEnabled(false);
}

void TF_Iniciar::Timer1Timer() {
    LBhs->setText(br::dateTime(Clock::now()));
}

void TF_Iniciar::TimerValidaEntradaTimer() {
    // Ticks are not counted while FrmAcesso is set.
    if (FrmAcesso)
        return;
    contValidaSis += 1;
    // After 30 ticks of 5 seconds, 150 seconds in all, with pValidaEntradaSistema still false, the
    // timer stops and the program ends.
    if (contValidaSis < 30 || pValidaEntradaSistema)
        return;
    TimerValidaEntrada->stop();
    Messages::instance().information(QStringLiteral(
        "É NECESSÁRIO FAZER O LOGIN NO SISTEMA ! TENTE NOVAMENTE A APLICAÇÃO SERÁ FINALIZADA. "));
    app::terminate();
}

// These members forward to the free functions of the same names, or to update's functions, without
// adding anything.
QString TF_Iniciar::FormatarMoeda(const QString& valor) const {
    return formatarMoeda(valor);
}

QString TF_Iniciar::ponto(const QString& campo) const {
    return ::ponto(campo);
}

QString TF_Iniciar::NomeDoMes(const QDate& data) const {
    return nomeDoMes(data);
}

QVariant TF_Iniciar::RetornaAutoINC(const QString& cTabela, const QString& cCampoAI,
                                    const QVariant& vAtribui) const {
    return retornaAutoINC(*DM->GLOBAL, cTabela, cCampoAI, vAtribui);
}

QString TF_Iniciar::FormataCampo(const QString& texto, const QString& mascara) const {
    return ::FormataCampo(texto, mascara);
}

QString TF_Iniciar::ObterVersaoSistema() const {
    return update::ownVersionText();
}

void TF_Iniciar::VerificarAtualizacao() {
    update::startUpdater();
}

QString TF_Iniciar::GetBuildInfo() const {
    // The running executable does not change: it is read once, not at every activation.
    static const QString version = getBuildInfo(QCoreApplication::applicationFilePath());
    return version;
}
