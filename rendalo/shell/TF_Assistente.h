#pragma once

#include "platform/ProgramWide.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

class TF_Assistente;
// The one TF_Assistente while it exists.
extern TF_Assistente* F_Assistente;

// The first-use assistant: two pages, shown one at a time and only forward, that lead a new user
// to the users register and then to the company data.
class TF_Assistente : public QDialog {
    Q_OBJECT
public:
    explicit TF_Assistente(QWidget* owner);

    // User page, shown first.
    QFrame* PNLusuario;
    QLabel* IMGusuario;
    QLabel* LBusuario;
    QPushButton* BTavanca1;
    // Company page.
    QFrame* PNLminhaEmp;
    QLabel* IMGminhaEmp;
    QLabel* LBminhaEmp;
    QPushButton* BTavanca2;

    // Gives the focus to the shown page's button (the first page's until it has been left).
    void FormActivate();
    // Opens the users register; whatever was done there, then shows the company page.
    void BTavanca1Click();
    // Opens the company data; when it closes, so does the assistant, which frees itself.
    void BTavanca2Click();

    // The pictures of the two pages, as the window shows them.
    static QPixmap userPicture(const QSize& size);
    static QPixmap companyPicture(const QSize& size);

private:
    QFrame* page(QLabel*& picture, const QPixmap& drawn, QLabel*& text, const QString& caption,
                 QPushButton*& button, const QString& pictureName, const QString& textName,
                 const QString& buttonName);

    ProgramWide<TF_Assistente> programWide_{F_Assistente, this};
};
