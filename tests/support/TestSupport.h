#pragma once

#include "tests/support/CoreTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <source_location>

// The program's windows in a fresh application folder: what CoreTestApp gives, and the window
// services start-up installs (on-screen message fallback, Enter presses buttons), the program's
// own update steps with no internet connection for the version-file refresh; at its end every
// awaited modal window must have shown.
class TestApp : public CoreTestApp {
public:
    explicit TestApp(bool withDatabase = true);
    ~TestApp() override;

    // Puts a small picture where the main window looks for the default logo.
    bool writeLogo() const;
};

class TF_Iniciar;
class TDM;
class TF_LancamentosReceitas;

// The program as a person meets it after start-up, in the test's folder: BaseServ.ini
// ("servidor"), the default logo, the main window (logged in or not) and the connected data
// module. Fails the test when the database does not connect.
void startProgram(TestApp& app, std::unique_ptr<TF_Iniciar>& main, std::unique_ptr<TDM>& dm,
                  bool loggedIn = true);

// Runs the program as main() does, with the message loop, and ends it as soon as its main window
// is shown, after onShown has looked at it. A run that does not get there within timeoutMs is
// ended by force, its modal windows closed. Returns whether the main window was shown.
bool runProgramUntilShown(const std::function<void(TF_Iniciar*)>& onShown = {},
                          int timeoutMs = 10000);

// The revenue entry window on a month and a year, shown and refreshed, as the period dialog
// leaves it.
TF_LancamentosReceitas* openEntryWindow(QWidget* owner, const QString& month, const QString& year);

// Which of a data window's buttons Novo, Salvar, Alterar, Cancelar and Excluír are enabled.
struct Buttons {
    bool novo, salvar, altera, cancela, exclui;
    bool operator==(const Buttons&) const = default;
};

template <typename Window> Buttons buttonsOf(const Window* w) {
    return {w->BTnovo->isEnabled(), w->BTsalvar->isEnabled(), w->BTaltera->isEnabled(),
            w->BTCancela->isEnabled(), w->BTexclui->isEnabled()};
}

namespace QTest {
template <> char* toString(const Buttons& b);
}

// A child by objectName. When it is missing, the running test fails with the names that exist
// (at the caller's line) and the answer is nullptr: use CHILD_OR_RETURN where the test cannot go
// on without it.
template <typename T>
T* child(QObject* parent, const QString& name,
         std::source_location where = std::source_location::current()) {
    if (T* found = parent->findChild<T*>(name))
        return found;
    QStringList names;
    for (QObject* o : parent->findChildren<QObject*>())
        if (!o->objectName().isEmpty())
            names << o->objectName();
    QTest::qFail(qPrintable(QStringLiteral("no child \"%1\" of class %2 in %3; there are: %4")
                                .arg(name, QString::fromLatin1(T::staticMetaObject.className()),
                                     QString::fromLatin1(parent->metaObject()->className()),
                                     names.join(QLatin1String(", ")))),
                 where.file_name(), static_cast<int>(where.line()));
    return nullptr;
}

// Declares var as child<T>(parent, name) and, when it is missing (the test has failed then),
// returns from the test function or from the lambda it is written in.
#define CHILD_OR_RETURN(var, T, parent, name)                                                      \
    T* var = child<T>((parent), (name));                                                           \
    if (!var)                                                                                      \
    return

// Waits for a modal window of the class given by meta and runs action on it; see whenModal.
void waitForModal(const QMetaObject& meta, std::function<void(QWidget*)> action, int timeoutMs,
                  const std::source_location& where);

// Acts on the next modal window of class T as soon as it is shown. The window is expected: when
// none has shown within timeoutMs, or when the test ends first (TestApp's end, or
// verifyPendingModals()), the running test fails at the caller's line, and whatever modal
// window stands in the way is closed. When the action fails the test, the window it was given is
// closed too, so that a failed check never leaves the test waiting on a dialog.
template <typename T>
void whenModal(std::function<void(T*)> action, int timeoutMs = 5000,
               std::source_location where = std::source_location::current()) {
    waitForModal(
        T::staticMetaObject,
        [action = std::move(action)](QWidget* w) { action(static_cast<T*>(w)); }, timeoutMs, where);
}

// Types the text key by key; letters outside ASCII arrive as key events that carry only text,
// as from a keyboard layout that has them.
void typeText(QWidget* widget, const QString& text);

// Fails the running test for every whenModal whose window has not shown (unless the test has
// failed already: the missing window is then a consequence), and removes them all. TestApp's end
// does it too.
void verifyPendingModals();

// Closes any modal window a failed test left open.
void closeLeftoverModals();
