#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Drops every typed character that is not in the allowed set; Backspace, Enter, Tab, Delete and
// the keys that move the caret always pass. Installed on the control that receives the keys: an
// edit, or an editable combo box (the keys reach the combo box, which hands them to its edit
// directly; the edit is watched as well). Text composed by an input method is filtered alike.
class CharacterFilter : public QObject {
    Q_OBJECT
public:
    CharacterFilter(QWidget* control, QString allowed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString allowed_;
};

// Whether the event is a press of Enter (either key).
bool isEnterKey(const QEvent* event);

// Enter (either key) on a focused push or tool button presses it, in every window of the
// program, whatever the button's default settings. Installed once on the application (a second
// call changes nothing); a window that handles Enter in its own controls keeps doing so, since
// only the button that has the focus is concerned. Check boxes and radio buttons keep Space.
void installEnterPressesButtons(QObject* application);

// The characters a year box accepts: digits, comma and full stop.
inline const QString YearCharacters = QStringLiteral("0123456789,.");
