#pragma once

#include "platform/ProgramWide.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

class TF_Sobre;
// The one TF_Sobre while it exists.
extern TF_Sobre* F_Sobre;

// The about window: the product's name with its version line and the product picture.
class TF_Sobre : public QDialog {
    Q_OBJECT
public:
    explicit TF_Sobre(QWidget* owner);

    QLabel* LBtitulo;
    QLabel* Image1;
    QLabel* LBempresa;
    QPushButton* OKButton;

    // Closes the window with the result OK; like every feature window it frees itself as it
    // closes.
    void OKButtonClick();

    // The product picture as the window shows it.
    static QPixmap productPicture(const QSize& size);

private:
    ProgramWide<TF_Sobre> programWide_{F_Sobre, this};
};
