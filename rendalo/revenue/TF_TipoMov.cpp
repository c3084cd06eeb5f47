/*
 * A dialog for choosing an invoice kind. Each radio click writes the kind's name straight into
 * F_NFcompras->pTipoSelNota, and OK only closes, so the choice is made on the click rather than on
 * OK. The names written are the ones TF_NFcompras::kinds matches.
 */
#include "rendalo/revenue/TF_TipoMov.h"

#include "platform/WindowFrame.h"
#include "rendalo/revenue/TF_NFcompras.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// Does nothing while no invoice register window exists.
void choose(const QString& kind) {
    if (F_NFcompras)
        F_NFcompras->pTipoSelNota = kind;
}
} // namespace

TF_TipoMov::TF_TipoMov(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_TipoMov"));
    setWindowTitle(QStringLiteral("Filtro"));
    frame::setTitleBar(this, frame::TitleButtons::None);
    frame::centreOn(this, frame::CentreOn::MainWindow);
    setFixedSize(500, 158);

    GroupBox1 = new QGroupBox(QStringLiteral("Tipo de NF : "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    RBcompras = new QRadioButton(QStringLiteral("NF compras"), GroupBox1);
    RBcompras->setObjectName(QStringLiteral("RBcompras"));
    RBvendas = new QRadioButton(QStringLiteral("NF Vendas"), GroupBox1);
    RBvendas->setObjectName(QStringLiteral("RBvendas"));
    RBservico = new QRadioButton(QStringLiteral("NF Serviço"), GroupBox1);
    RBservico->setObjectName(QStringLiteral("RBservico"));
    auto* radios = new QHBoxLayout(GroupBox1);
    radios->addWidget(RBcompras);
    radios->addWidget(RBvendas);
    radios->addWidget(RBservico);

    BTok = new QPushButton(QStringLiteral("&OK"), this);
    BTok->setObjectName(QStringLiteral("BTok"));
    auto* okLine = new QHBoxLayout;
    okLine->addStretch();
    okLine->addWidget(BTok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(okLine);

    connect(RBcompras, &QRadioButton::clicked, this, [this] { RBcomprasClick(); });
    connect(RBvendas, &QRadioButton::clicked, this, [this] { RBvendasClick(); });
    connect(RBservico, &QRadioButton::clicked, this, [this] { RBservicoClick(); });
    connect(BTok, &QPushButton::clicked, this, [this] { BTokClick(); });
}

void TF_TipoMov::RBcomprasClick() {
    choose(QStringLiteral("compra"));
}

void TF_TipoMov::RBvendasClick() {
    choose(QStringLiteral("venda"));
}

void TF_TipoMov::RBservicoClick() {
    choose(QStringLiteral("serviço"));
}

// The kind was already stored when its radio button was clicked; OK adds nothing to it.
void TF_TipoMov::BTokClick() {
    close();
}
