#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

// Asks the invoice register which kind of invoice a new row is.
class TF_TipoMov : public QDialog {
    Q_OBJECT
public:
    explicit TF_TipoMov(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QRadioButton* RBcompras;
    QRadioButton* RBvendas;
    QRadioButton* RBservico;
    QPushButton* BTok;

    void RBcomprasClick();
    void RBvendasClick();
    void RBservicoClick();
    void BTokClick();
};
