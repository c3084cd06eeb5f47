#pragma once

#include <QString>

#include <QList>

class QLabel;
class QLayout;
class QPushButton;
class QWidget;

// Parts the data windows share, so that they look and behave alike.

// A button of a window's left column (Novo, Salvar, ...). Like a speed button it takes no
// keyboard focus from a click, so a grid keeps the focus that Alterar relies on.
QPushButton* columnButton(const QString& caption, const QString& name, QWidget* parent);

// The coloured band across the top of a window, with its title.
QLabel* titleBand(const QString& title, const QString& name, QWidget* parent);

// The left column of a data window: its buttons from the top, a picture (or nothing) at the foot.
QLayout* buttonColumn(const QList<QPushButton*>& buttons, QWidget* picture);

// Lays a data window out from the top: the bands above (title, header), the button column beside
// the pages, and the widget at the foot (a status bar or a footer line).
void arrangeDataWindow(QWidget* window, const QList<QWidget*>& above, QLayout* column,
                       QWidget* pages, QWidget* foot);
