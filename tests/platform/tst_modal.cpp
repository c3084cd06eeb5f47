// Modal windows: shown over their owner, freed as they close, safe when the owner goes first.
#include "platform/Modal.h"
#include "platform/ScreenMessages.h"
#include "tests/support/TestSupport.h"

#include <QMessageBox>
#include <QPointer>

class TestModal : public QObject {
    Q_OBJECT
private slots:
    void freedAsItCloses_data();
    void freedAsItCloses();
    void ownerGoingFirst();
};

void TestModal::freedAsItCloses_data() {
    QTest::addColumn<QString>("ending");
    QTest::newRow("accepted") << QStringLiteral("accept");
    QTest::newRow("rejected") << QStringLiteral("reject");
    QTest::newRow("closed") << QStringLiteral("close");
}

void TestModal::freedAsItCloses() {
    QFETCH(QString, ending);
    QWidget owner;
    owner.show();
    QPointer<QDialog> window = new QDialog(&owner);
    QTimer::singleShot(0, window, [&] {
        QVERIFY(window->isModal() || window->windowModality() != Qt::NonModal);
        if (ending == QStringLiteral("accept"))
            window->accept();
        else if (ending == QStringLiteral("reject"))
            window->reject();
        else
            window->close();
    });
    const int result = execModal(window);
    QCOMPARE(result,
             ending == QStringLiteral("accept") ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QVERIFY(window.isNull());
    QVERIFY(owner.findChildren<QDialog*>().isEmpty());
}

// A message box over a window that goes while the box shows (the program ending, a window
// freeing itself): the box goes with its owner, once, and the caller goes on.
void TestModal::ownerGoingFirst() {
    auto* owner = new QWidget;
    owner->show();
    QVERIFY(QTest::qWaitForWindowActive(owner));
    QPointer<QWidget> guard = owner;
    QPointer<QMessageBox> box;
    QTimer::singleShot(0, owner, [&] {
        box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QCOMPARE(box->parentWidget(), owner);
        delete owner;
    });
    ScreenMessages().information(QStringLiteral("Aviso"), QStringLiteral("Teste"), {});
    QVERIFY(guard.isNull());
    QVERIFY(box.isNull());
}

QTEST_MAIN(TestModal)
#include "tst_modal.moc"
