// The platform's window services: the input highlight, window activation and the end of every
// loop on termination.
#include "platform/Application.h"
#include "platform/FocusHighlight.h"
#include "platform/FormActivation.h"
#include "tests/support/TestSupport.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void focusHighlightPaintsAndRestores();
    void onlyOneHighlightInstalled();
    void activationComesFromOtherWindowsOfTheProgram();
    void firstShowingActivatesWithoutFocus();
    void terminationEndsEveryLoop_data();
    void terminationEndsEveryLoop();
};

namespace {
// A modal window that refuses to be closed, as the login does.
class StubbornDialog : public QDialog {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
    void reject() override {}
};
} // namespace

void TestPlatform::terminationEndsEveryLoop_data() {
    QTest::addColumn<bool>("insideMainLoop");
    QTest::newRow("modal window inside the application's loop") << true;
    QTest::newRow("modal window before the application's loop runs") << false;
}

void TestPlatform::terminationEndsEveryLoop() {
    QFETCH(bool, insideMainLoop);
    app::resetTermination();
    bool modalReturned = false;
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        closeLeftoverModals();
        QCoreApplication::exit(1);
    });
    guard.start(5000);
    const auto runModal = [&] {
        StubbornDialog dialog;
        QTimer::singleShot(20, &dialog, [] { app::terminate(); });
        dialog.exec();
        modalReturned = true;
    };

    int code = -1;
    if (insideMainLoop) {
        QTimer::singleShot(0, runModal);
        code = app::runMainLoop();
    } else {
        runModal();
        // The request made before the loop is not lost: the loop does not even start.
        code = app::runMainLoop();
    }
    guard.stop();
    QVERIFY(!timedOut);
    QVERIFY(modalReturned);
    QCOMPARE(code, 0);
    QVERIFY(app::terminated());

    // A new start in the same process gets working modal windows again.
    app::resetTermination();
    QDialog next;
    QTimer::singleShot(20, &next, [&next] { next.done(7); });
    QCOMPARE(next.exec(), 7);
}

void TestPlatform::focusHighlightPaintsAndRestores() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    auto* date = new QDateEdit(&window);
    auto* memo = new QPlainTextEdit(&window);
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    for (QWidget* w :
         {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo), static_cast<QWidget*>(date),
          static_cast<QWidget*>(memo), static_cast<QWidget*>(button)})
        layout->addWidget(w);
    const QColor normal = edit->palette().color(QPalette::Base);
    FocusHighlight highlight(&window, FocusHighlight::Edits | FocusHighlight::Combos |
                                          FocusHighlight::DatePickers);
    highlight.install();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    edit->setFocus();
    QTRY_COMPARE(highlight.highlighted(), edit);
    QCOMPARE(edit->palette().color(QPalette::Base), FocusHighlight::color());

    QTest::keyClick(edit, Qt::Key_Tab);
    QTRY_COMPARE(highlight.highlighted(), combo);
    QCOMPARE(edit->palette().color(QPalette::Base), normal);
    QCOMPARE(combo->palette().color(QPalette::Base), FocusHighlight::color());

    date->setFocus();
    QTRY_COMPARE(highlight.highlighted(), date);
    // A kind the window does not highlight, and a button, leave nothing highlighted.
    memo->setFocus();
    QTRY_COMPARE(highlight.highlighted(), nullptr);
    QCOMPARE(date->palette().color(QPalette::Base),
             date->style()->standardPalette().color(QPalette::Base));
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    QCOMPARE(highlight.highlighted(), nullptr);
}

void TestPlatform::onlyOneHighlightInstalled() {
    QWidget first, second;
    auto* a = new QLineEdit(&first);
    new QVBoxLayout(&first);
    first.layout()->addWidget(a);
    auto* b = new QLineEdit(&second);
    new QVBoxLayout(&second);
    second.layout()->addWidget(b);
    FocusHighlight one(&first);
    FocusHighlight two(&second);
    one.install();
    two.install();
    QVERIFY(!one.installed());
    QCOMPARE(FocusHighlight::current(), &two);
    first.show();
    QVERIFY(QTest::qWaitForWindowActive(&first));
    a->setFocus();
    QTest::qWait(20);
    // The installed handler looks at its own window only.
    QCOMPARE(one.highlighted(), nullptr);
    QCOMPARE(two.highlighted(), nullptr);
    two.remove();
    QCOMPARE(FocusHighlight::current(), nullptr);
    one.install();
    b->setFocus();
    a->clearFocus();
    a->setFocus();
    QTRY_COMPARE(one.highlighted(), a);
}

void TestPlatform::activationComesFromOtherWindowsOfTheProgram() {
    QWidget form;
    int activations = 0;
    FormActivation activation(&form, [&] { ++activations; });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_COMPARE(activations, 1);
    // Another window of the program, then back: an activation.
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_COMPARE(activations, 2);
    // A message box, then back: none.
    QMessageBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::qWait(20);
    QCOMPARE(activations, 2);
    box.hide();
    // Another program, then back: none.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&form);
    QTest::qWait(20);
    QCOMPARE(activations, 2);
}

// Without a window manager (or with focus-stealing prevention) a window may never be given the
// focus: its first showing runs the handler, and the activation that may follow does not again.
void TestPlatform::firstShowingActivatesWithoutFocus() {
    QWidget form;
    form.setAttribute(Qt::WA_ShowWithoutActivating);
    int activations = 0;
    FormActivation activation(&form, [&] { ++activations; });
    form.show();
    QTRY_COMPARE(activations, 1);
    // The activation that follows the showing is the same one.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::qWait(20);
    QCOMPARE(activations, 1);
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
