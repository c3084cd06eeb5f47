#include "platform/KeyFilter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

CharacterFilter::CharacterFilter(QWidget* control, QString allowed)
    : QObject(control), allowed_(std::move(allowed)) {
    control->installEventFilter(this);
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(this);
}

bool CharacterFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::InputMethod) {
        auto* input = static_cast<QInputMethodEvent*>(event);
        QString kept;
        for (const QChar c : input->commitString())
            if (allowed_.contains(c))
                kept += c;
        if (kept.size() != input->commitString().size())
            input->setCommitString(kept, input->replacementStart(), input->replacementLength());
        return QObject::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return QObject::eventFilter(watched, event);
    default:
        break;
    }
    const QString text = key->text();
    if (text.isEmpty())
        return QObject::eventFilter(watched, event); // caret keys, shortcuts without text
    for (const QChar c : text)
        if (!allowed_.contains(c))
            return true;
    return QObject::eventFilter(watched, event);
}

bool isEnterKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

namespace {

class EnterPressesButtons : public QObject {
public:
    explicit EnterPressesButtons(QObject* parent) : QObject(parent) {
        setObjectName(QStringLiteral("EnterPressesButtons"));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isEnterKey(event))
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || button != QApplication::focusWidget() || qobject_cast<QCheckBox*>(button) ||
            qobject_cast<QRadioButton*>(button))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // Taken here, so that the button's own handling (a dialog's default button) never
        // presses it a second time.
        if (button->isEnabled())
            button->click();
        return true;
    }
};

} // namespace

void installEnterPressesButtons(QObject* application) {
    if (!application || application->findChild<QObject*>(QStringLiteral("EnterPressesButtons"),
                                                         Qt::FindDirectChildrenOnly))
        return;
    application->installEventFilter(new EnterPressesButtons(application));
}
