#include "rendalo/shell/TF_Iniciar.h"

#include "rendalo/data/DataModule.h"
#include "rendalo/shell/Helpers.h"
#include "rendalo/shell/Settings.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QVBoxLayout>

TF_Iniciar* F_Iniciar = nullptr;

TF_Iniciar::TF_Iniciar(QWidget* parent) : QMainWindow(parent) {
    F_Iniciar = this;
    setObjectName(QStringLiteral("F_Iniciar"));
    setWindowTitle(QStringLiteral("Rendalo v1.0"));
    resize(1312, 726);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    PGCprincipal = new QTabWidget(this);
    PGCprincipal->setObjectName(QStringLiteral("PGCprincipal"));
    TabIniciar = new QWidget;
    TabIniciar->setObjectName(QStringLiteral("TabIniciar"));
    TabHistorico = new QWidget;
    TabHistorico->setObjectName(QStringLiteral("TabHistorico"));
    PGCprincipal->addTab(TabIniciar, QStringLiteral("Iniciar            "));
    PGCprincipal->addTab(TabHistorico, QStringLiteral("Lançamentos"));
    setCentralWidget(PGCprincipal);

    IMGlogo = new QLabel(TabIniciar);
    IMGlogo->setObjectName(QStringLiteral("IMGlogo"));
    IMGlogo->setAlignment(Qt::AlignCenter);
    IMGlogo->setEnabled(false);
    auto* home = new QVBoxLayout(TabIniciar);
    home->addWidget(IMGlogo);

    ComboPeriodo = new QComboBox(TabHistorico);
    ComboPeriodo->setObjectName(QStringLiteral("ComboPeriodo"));

    STbarra = new StatusPanels({50, 50, 200, 50, 50, 200, 200, 50}, this);
    STbarra->setObjectName(QStringLiteral("STbarra"));
    STbarra->setPanelText(0, QStringLiteral("Login :"));
    STbarra->setPanelText(7, QStringLiteral("Cltrl-I  Mudar Logo "));
    setStatusBar(STbarra);

    ProCode = new FocusHighlight(this);
    FormCreate();
}

TF_Iniciar::~TF_Iniciar() {
    if (F_Iniciar == this)
        F_Iniciar = nullptr;
}

QWidget* TF_Iniciar::ComponentePro() const { return ProCode->highlighted(); }

void TF_Iniciar::FormCreate() {
    guarded([] { settings::createMissingFiles(Clock::today()); });

    contValidaSis = 0;
    PGCprincipal->setCurrentIndex(0);
    ComboPeriodo->clear();
    ComboPeriodo->addItem(QStringLiteral("TODOS"));
    ComboPeriodo->addItems(nomesDosMeses());
    ComboPeriodo->setCurrentIndex(0);
    Login = QStringLiteral("N");

    const bool logoShown = guarded([this] {
        QString logo = settings::readVizora(QStringLiteral("LOGO"));
        if (logo.isEmpty()) {
            logo = settings::defaultLogoPath();
            settings::writeVizora(QStringLiteral("LOGO"), logo);
        }
        loadLogo(logo);
    });
    if (!logoShown)
        return;
    STbarra->setPanelText(1, Login);
    STbarra->setPanelText(2, QStringLiteral("tipo"));
    ProCode->install();
}

void TF_Iniciar::loadLogo(const QString& file) {
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        throw Error(QStringLiteral("Não foi possível carregar a imagem \"%1\": %2")
                        .arg(file, reader.errorString()));
    IMGlogo->setPixmap(QPixmap::fromImage(image));
}

QString TF_Iniciar::FormatarMoeda(const QString& valor) const { return formatarMoeda(valor); }

QString TF_Iniciar::ponto(const QString& campo) const { return ::ponto(campo); }

QString TF_Iniciar::NomeDoMes(const QDate& data) const { return nomeDoMes(data); }

QVariant TF_Iniciar::RetornaAutoINC(const QString& cTabela, const QString& cCampoAI,
                                    const QVariant& vAtribui) const {
    return retornaAutoINC(*DM->GLOBAL, cTabela, cCampoAI, vAtribui);
}

QString TF_Iniciar::GetBuildInfo() const {
    return getBuildInfo(QCoreApplication::applicationFilePath());
}
