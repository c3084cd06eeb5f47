// The test helpers fail the test that uses them wrongly: a missing control, a dialog that never
// shows, a check that fails inside a dialog. Each case runs as a probe in a process of its own,
// so that its failure can be read from the outside.
#include "tests/support/TestSupport.h"

#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

namespace {
const char* const kProbeVariable = "RENDALO_SUPPORT_PROBE";
}

// What the probes do; each one passes or fails the way a test using the helpers would.
class SupportProbes : public QObject {
    Q_OBJECT
private slots:
    void childFound() {
        QWidget form;
        auto* field = new QLineEdit(&form);
        field->setObjectName(QStringLiteral("campo"));
        QCOMPARE(child<QLineEdit>(&form, QStringLiteral("campo")), field);
    }
    void childMissing() {
        QWidget form;
        new QLineEdit(&form);
        form.findChild<QLineEdit*>()->setObjectName(QStringLiteral("campo"));
        (new QPushButton(&form))->setObjectName(QStringLiteral("botao"));
        CHILD_OR_RETURN(missing, QLineEdit, &form, QStringLiteral("nada"));
        QFAIL("went on without the control");
    }
    void childOfAnotherClass() {
        QWidget form;
        (new QLineEdit(&form))->setObjectName(QStringLiteral("campo"));
        CHILD_OR_RETURN(button, QPushButton, &form, QStringLiteral("campo"));
        QFAIL("went on without the control");
    }
    void modalSeen() {
        TestApp app;
        bool acted = false;
        whenModal<QDialog>([&](QDialog* d) {
            acted = true;
            d->accept();
        });
        QDialog dialog;
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(acted);
    }
    void modalNeverShown() {
        TestApp app;
        whenModal<QDialog>([](QDialog* d) { d->accept(); });
    }
    void otherModalInTheWay() {
        TestApp app;
        whenModal<QInputDialog>([](QInputDialog* d) { d->accept(); }, 300);
        QDialog other;
        other.exec();
    }
    void failureInsideTheDialog() {
        TestApp app;
        whenModal<QDialog>([](QDialog*) { QVERIFY2(false, "checked inside"); });
        QDialog dialog;
        dialog.exec();
    }
};

class TestSupport : public QObject {
    Q_OBJECT
private slots:
    void helpersFailTheTest_data();
    void helpersFailTheTest();
};

void TestSupport::helpersFailTheTest_data() {
    QTest::addColumn<QString>("probe");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QStringList>("output");
    QTest::newRow("child found") << QStringLiteral("childFound") << true << QStringList();
    QTest::newRow("child missing")
        << QStringLiteral("childMissing") << false
        << QStringList{QStringLiteral(
               "no child \"nada\" of class QLineEdit in QWidget; there are: campo, botao")};
    QTest::newRow("child of another class")
        << QStringLiteral("childOfAnotherClass") << false
        << QStringList{QStringLiteral(
               "no child \"campo\" of class QPushButton in QWidget; there are: campo")};
    QTest::newRow("modal seen") << QStringLiteral("modalSeen") << true << QStringList();
    QTest::newRow("modal never shown")
        << QStringLiteral("modalNeverShown") << false
        << QStringList{QStringLiteral("no modal window QDialog showed before the test ended")};
    QTest::newRow("another modal in the way")
        << QStringLiteral("otherModalInTheWay") << false
        << QStringList{
               QStringLiteral("no modal window QInputDialog showed within 300 ms (the active modal "
                              "window: QDialog)")};
    QTest::newRow("failure inside the dialog") << QStringLiteral("failureInsideTheDialog") << false
                                               << QStringList{QStringLiteral("checked inside")};
}

void TestSupport::helpersFailTheTest() {
    QFETCH(QString, probe);
    QFETCH(bool, passes);
    QFETCH(QStringList, output);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromUtf8(kProbeVariable), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), {probe});
    // A dialog left open would keep the probe waiting for ever.
    QVERIFY2(process.waitForFinished(30000), "the probe did not end");
    const QString text = QString::fromUtf8(process.readAll());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2((process.exitCode() == 0) == passes, qPrintable(text));
    for (const QString& expected : output)
        QVERIFY2(text.contains(expected), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("went on without")), qPrintable(text));
    if (!passes) {
        // The failure points at the line of the test that used the helper.
        QVERIFY2(text.contains(QRegularExpression(
                     QStringLiteral("FAIL!  : SupportProbes::") + probe +
                     QStringLiteral(R"(\(\) [^\n]*\n\s+Loc: \[[^\]]*tst_support.cpp\(\d+\)\])"))),
                 qPrintable(text));
    }
}

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(kProbeVariable)) {
        SupportProbes probes;
        return QTest::qExec(&probes, argc, argv);
    }
    TestSupport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_support.moc"
