#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Drops every typed character that is not in the allowed set; Backspace, Enter, Tab, Delete and
// the keys that move the caret always pass. Installed on an edit (or the edit of a combo box).
class CharacterFilter : public QObject {
    Q_OBJECT
public:
    CharacterFilter(QWidget* edit, QString allowed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString allowed_;
};

// Whether the event is a press of Enter (either key).
bool isEnterKey(const QEvent* event);

// The characters a year box accepts: digits, comma and full stop.
inline const QString YearCharacters = QStringLiteral("0123456789,.");
