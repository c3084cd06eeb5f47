#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// Parts the data windows share, so that they look and behave alike.

// A button of a window's left column (Novo, Salvar, ...). Like a speed button it takes no
// keyboard focus from a click, so a grid keeps the focus that Alterar relies on.
QPushButton* columnButton(const QString& caption, const QString& name, QWidget* parent);

// The coloured band across the top of a window, with its title.
QLabel* titleBand(const QString& title, const QString& name, QWidget* parent);
