// The company data window driven as a person would: the company row edited and saved, the update
// switch of Vizora.ini, the input masks while typing, and the logo import.
#include "platform/FileDialogs.h"
#include "rendalo/access/TF_DadosCadastrais.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/reports/ReportPreview.h"
#include "rendalo/reports/TF_LocalData.h"
#include "rendalo/reports/TF_RelPDF.h"
#include "rendalo/revenue/TF_LancamentosReceitas.h"
#include "rendalo/shell/Settings.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Information text shown after a row is stored. Several tests compare the whole message list
// against it.
const QString kSaved = QStringLiteral("Alterações gravadas com Sucesso !");
// Question asked on every click on the logo. Each import expects it as its first message.
const QString kQuestion = QStringLiteral("DESEJA ALTERAR A FOTO DESTE ALUNO?");

// Enabled state of Alterar and Salvar taken as one value, so a single QCOMPARE checks both and
// prints both on failure through the toString specialisation below.
struct WindowButtons {
    bool altera, salvar;
    bool operator==(const WindowButtons&) const = default;
};

WindowButtons buttonsOf(const TF_DadosCadastrais* w) {
    return {w->BTaltera->isEnabled(), w->BTsalvar->isEnabled()};
}

// The logo file an import writes. Tests read its bytes before and after to tell whether an import
// replaced it.
QString logoFile() {
    return settings::defaultLogoPath();
}

// Single-colour fixture. logoImport checks the centre pixel against this red and blue to tell the
// real picture from a blank of the right size.
QImage picture(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x20, 0x60, 0xa0));
    return image;
}

// While it lives, the thread pool runs its tasks on one thread whose file accesses are those of
// an ordinary user (when the tests run as root, whom permission bits do not stop).
class PoolAsOrdinaryUser {
public:
    // The thread count and expiry are saved so the destructor can put them back. One thread with
    // no expiry keeps every task on the same thread, so file ids set on it stay in force for the
    // imports that follow.
    PoolAsOrdinaryUser() : pool_(QThreadPool::globalInstance()) {
        count_ = pool_->maxThreadCount();
        expiry_ = pool_->expiryTimeout();
        pool_->waitForDone(); // which takes the pool's threads away
        pool_->setMaxThreadCount(1);
        pool_->setExpiryTimeout(-1);
        // Group first, then user, on the pool's only thread. Other threads keep the process's ids.
        // When not running as root there is nothing to change.
        if (::geteuid() == 0)
            runOnPool([] {
                ::setfsgid(65534);
                ::setfsuid(65534);
            });
        // setfsuid answers with the id it had: asking again tells the id now.
        runOnPool([this] { fsuid_ = ::setfsuid(static_cast<uid_t>(-1)); });
    }
    // The root ids are restored on the same thread, in reverse order, before waitForDone lets that
    // thread go. The settings saved at construction are restored after that.
    ~PoolAsOrdinaryUser() {
        if (::geteuid() == 0)
            runOnPool([] {
                ::setfsuid(0);
                ::setfsgid(0);
            });
        pool_->waitForDone();
        pool_->setExpiryTimeout(expiry_);
        pool_->setMaxThreadCount(count_);
    }
    // Checked before importing, so that a refused write really comes from the permissions. When
    // not root, permission bits already apply and nothing needs checking.
    bool ready() const { return ::geteuid() != 0 || fsuid_ == 65534; }

private:
    // Runs the task and waits for it, keeping the pool's thread.
    void runOnPool(std::function<void()> f) {
        QSemaphore done;
        pool_->start([&] {
            f();
            done.release();
        });
        done.acquire();
    }
    QThreadPool* pool_;
    int count_ = 0;
    int expiry_ = 0;
    // Stays -1 unless the constructor's query task has run.
    int fsuid_ = -1;
};
} // namespace

namespace QTest {
// QTest frees the returned text with delete[], hence qstrdup. The text holds both flags in the
// order of the struct.
template <> char* toString(const WindowButtons& b) {
    return qstrdup(
        QStringLiteral("Alterar %1 Salvar %2").arg(b.altera).arg(b.salvar).toUtf8().constData());
}
} // namespace QTest

// Every test gets a new TestApp, main window and data module from init, and cleanup tears them
// down. No state carries from one test to the next.
class TestCompany : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void openedFromTheMenu();
    void editSaveAndCancel();
    void emptyTableGetsItsFirstRow();
    void refusedRowStaysInEditMode();
    void updateSwitch_data();
    void updateSwitch();
    void dialogsGiveTheStoredSwitchBack_data();
    void dialogsGiveTheStoredSwitchBack();
    void masksWhileTyping_data();
    void masksWhileTyping();
    void logoImport_data();
    void logoImport();
    void unwritableLogoFolder();
    void secondImportWhileOneRuns();
    void logoColumnFollowsSaveAndCancel();
    void savedCompanyReachesHeaderAndReport();

private:
    TF_DadosCadastrais* openWindow();
    void alterar(TF_DadosCadastrais* w);
    void importLogo(TF_DadosCadastrais* w, const QString& file);
    QString fixture(const QString& name, const QSize& size, const char* format);
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TF_Iniciar> main_;
    std::unique_ptr<TDM> dm_;
    // Path of the named pipe made by secondImportWhileOneRuns. It is empty once the test has
    // written it, and cleanup acts only while it is set.
    QString fifo_;
};

// Messages shown while the program starts are dropped, so each test's message list holds only what
// its own clicks caused.
void TestCompany::init() {
    app_ = std::make_unique<TestApp>();
    startProgram(*app_, main_, dm_);
    TF_Iniciar::menuStepMs = 0;
    app_->messages().shown.clear();
}

// The order matters. The pipe is released first so a blocked import can end, then pending pool
// work is awaited, then the busy cursor. Only after that are the windows and the data module
// destroyed, in the reverse of their creation.
void TestCompany::cleanup() {
    // A picture still being read from a pipe gets its end, so that no import is left waiting.
    if (!fifo_.isEmpty()) {
        // With O_NONBLOCK, opening the write end fails while nobody reads. When an import is
        // reading, opening and closing at once gives it end of file, and it stops on an
        // undecodable picture.
        const int fd = ::open(QFile::encodeName(fifo_).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        fifo_.clear();
    }
    // Waits at most five seconds, so a stuck import cannot hang the whole run.
    QThreadPool::globalInstance()->waitForDone(5000);
    if (!QTest::qWaitFor([] { return QApplication::overrideCursor() == nullptr; }))
        qWarning("an import did not end");
    // Override cursors stack, and each restore removes one, so the loop clears any number left
    // behind.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    closeLeftoverModals();
    FileDialogs::clearNextAnswer();
    // The tests expect this pointer to be null once the window has closed, so only a window still
    // open is deleted here. Deleting null does nothing.
    delete F_DadosCadastrais;
    dm_.reset();
    main_.reset();
    app_.reset();
}

// Opens the window directly, not modally from the menu, so the test keeps control. processEvents
// handles the work queued by show before the test reads the edits.
TF_DadosCadastrais* TestCompany::openWindow() {
    auto* w = new TF_DadosCadastrais(main_.get());
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("company window not exposed");
    QCoreApplication::processEvents();
    return w;
}

// The page is enabled at once, but focus on the name may arrive later, hence QTRY. A failed check
// returns only from this helper: the caller goes on, with the failure recorded.
void TestCompany::alterar(TF_DadosCadastrais* w) {
    QTest::mouseClick(w->BTaltera, Qt::LeftButton);
    QVERIFY(w->TabDados->isEnabled());
    QTRY_VERIFY(w->DBEdit2->hasFocus());
}

// Queues Yes for the photo question and the file the next file dialog returns, then clicks the
// logo. The import may still be running afterwards, so callers wait for the busy cursor to go.
void TestCompany::importLogo(TF_DadosCadastrais* w, const QString& file) {
    app_->messages().answers.enqueue(true);
    FileDialogs::setNextAnswer(file);
    QTest::mouseClick(w->DBimage1, Qt::LeftButton);
}

// The fotos folder is created on demand. A failed write only warns, and the path is returned in
// any case.
QString TestCompany::fixture(const QString& name, const QSize& size, const char* format) {
    const QString path = app_->path(QStringLiteral("fotos/") + name);
    QDir().mkpath(app_->path(QStringLiteral("fotos")));
    if (!picture(size).save(path, format))
        qWarning("fixture %s not written", qPrintable(path));
    return path;
}

// The switch is stored as "s" first, so the window must show it ticked. BTdadosEmp opens the
// window modally, so every check runs inside whenModal while the dialog is open. Sair ends it, and
// after that the global pointer must be null.
void TestCompany::openedFromTheMenu() {
    settings::writeVizora(QStringLiteral("RENVIO"), QStringLiteral("s"));
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    QTest::mouseClick(main_->BTmenu, Qt::LeftButton);
    QCOMPARE(main_->pClick, 1);
    bool seen = false;
    whenModal<TF_DadosCadastrais>([&](TF_DadosCadastrais* w) {
        seen = true;
        QCOMPARE(main_->pClick, 0);
        QCOMPARE(w->parent(), main_.get());
        QCOMPARE(w->windowTitle(), QStringLiteral("Dados Cadastrais"));
        // Fixed size: minimum equals maximum, so the window cannot be resized.
        QCOMPARE(w->size(), QSize(872, 767));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(!(w->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                      Qt::WindowMaximizeButtonHint)));
        // Captions are compared exactly, including their trailing spaces and the & that marks the
        // shortcut.
        QCOMPARE(w->BTaltera->text(), QStringLiteral("&Alterar   "));
        QCOMPARE(w->BTsalvar->text(), QStringLiteral("&Salvar   "));
        QCOMPARE(w->BTCancela->text(), QStringLiteral("&Cancelar"));
        QCOMPARE(w->BTsair->text(), QStringLiteral("Sai&r      "));
        QCOMPARE(buttonsOf(w), (WindowButtons{true, false}));
        QVERIFY(!w->TabDados->isEnabled());
        QCOMPARE(w->PGC->tabText(0), QStringLiteral("Dados"));
        QCOMPARE(w->ChecRenvio->text(), QStringLiteral("Ativar Atualizações"));
        QCOMPARE(w->GroupBox1->title(), QStringLiteral(" Parametros : "));
        QTRY_VERIFY(w->ChecRenvio->isChecked());
        QCOMPARE(main_->pRenvio, QStringLiteral("s"));
        // Each edit is labelled with its column, in the columns' order.
        QStringList columns = {
            QStringLiteral("ID"),     QStringLiteral("NOME_EMP"),      QStringLiteral("ENDEREÇO"),
            QStringLiteral("NUM"),    QStringLiteral("COMPLEMENTO"),   QStringLiteral("BAIRRO"),
            QStringLiteral("CEP"),    QStringLiteral("CIDADE"),        QStringLiteral("CPF"),
            QStringLiteral("CNPJ"),   QStringLiteral("INCR"),          QStringLiteral("CONTATO"),
            QStringLiteral("TEL"),    QStringLiteral("CEL"),           QStringLiteral("EMAIL"),
            QStringLiteral("OBS"),    QStringLiteral("REGRA_FAT_MEI"), QStringLiteral("CNAE_1"),
            QStringLiteral("CNAE_2"), QStringLiteral("CNAE_3"),        QStringLiteral("CNAE_4")};
        // The 22nd column, so the edits run from DBEdit1 to DBEdit22. CNAE_4 is DBEdit21, as
        // editSaveAndCancel relies on.
        columns << QStringLiteral("DATA_ABERTURA");
        const QList<DBEdit*> edits = w->edits();
        QCOMPARE(edits.size(), columns.size());
        for (int i = 0; i < edits.size(); ++i) {
            QCOMPARE(edits[i]->objectName(), QStringLiteral("DBEdit%1").arg(i + 1));
            QCOMPARE(edits[i]->field(), columns[i]);
            // The label is found through its buddy. If several point at the same edit, the last
            // one found is used.
            QLabel* label = nullptr;
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->buddy() == edits[i])
                    label = l;
            QVERIFY2(label, qPrintable(columns[i]));
            QCOMPARE(label->text(), columns[i]);
        }
        // Nothing is clipped: every caption has the room it asks for, inside the window.
        for (QWidget* c : w->findChildren<QWidget*>()) {
            // Only visible labels and buttons are checked. Hidden ones, such as the switch after a
            // save, take no room.
            if (!c->isVisible() || !(qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c)))
                continue;
            // The rectangle is mapped into window coordinates. It must lie inside the window and
            // be at least as wide as the widget's minimum size hint.
            const QRect inWindow(c->mapTo(w, QPoint(0, 0)), c->size());
            QVERIFY2(w->rect().contains(inWindow), qPrintable(c->objectName()));
            QVERIFY2(c->width() >= c->minimumSizeHint().width(), qPrintable(c->objectName()));
        }
        QVERIFY(w->DBEdit1->isReadOnly());
        QCOMPARE(w->DBimage1->size(), QSize(183, 112));
        QCOMPARE(w->DBimage1->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(w->BTsair, Qt::LeftButton);
    });
    QTest::mouseClick(main_->BTdadosEmp, Qt::LeftButton);
    QVERIFY(seen);
    QVERIFY(F_DadosCadastrais == nullptr);
}

void TestCompany::editSaveAndCancel() {
    // The row is inserted straight into the table before the window opens, so the window must read
    // it on opening.
    app_->sql(QStringLiteral("INSERT INTO TB_INSTITUICAO (NOME_EMP, CIDADE) VALUES ('ANTIGA', "
                             "'Curitiba')"));
    TF_DadosCadastrais* w = openWindow();
    QCOMPARE(w->DBEdit2->text(), QStringLiteral("ANTIGA"));
    QCOMPARE(buttonsOf(w), (WindowButtons{true, false}));
    // The page is closed until Alterar: the logo does not react either.
    QTest::mouseClick(w->DBimage1, Qt::LeftButton);
    QVERIFY(app_->messages().shown.isEmpty());

    alterar(w);
    QCOMPARE(buttonsOf(w), (WindowButtons{false, true}));
    w->DBEdit2->selectAll();
    typeText(w->DBEdit2, QStringLiteral("PADARIA BOM PÃO"));
    // Enter moves on through the edits in their order.
    QTest::keyClick(w->DBEdit2, Qt::Key_Return);
    QTRY_VERIFY(w->DBEdit3->hasFocus());
    typeText(w->DBEdit3, QStringLiteral("Rua das Flores"));
    QTest::keyClick(w->DBEdit3, Qt::Key_Enter);
    QTRY_VERIFY(w->DBEdit4->hasFocus());
    QTest::keyClicks(w->DBEdit4, QStringLiteral("123"));
    QTest::keyClick(w->DBEdit4, Qt::Key_Return);
    QTRY_VERIFY(w->DBEdit5->hasFocus());
    w->DBEdit10->setFocus();
    // Typed without punctuation, the CNPJ is stored masked, as the query below expects.
    QTest::keyClicks(w->DBEdit10, QStringLiteral("12345678000199"));
    QTest::keyClick(w->DBEdit10, Qt::Key_Return);
    QTRY_VERIFY(w->DBEdit11->hasFocus());
    w->DBEdit21->setFocus();
    QTest::keyClicks(w->DBEdit21, QStringLiteral("4711-0/02"));
    QTest::keyClick(w->DBEdit21, Qt::Key_Return);
    QTRY_VERIFY(w->DBEdit22->hasFocus());
    QTest::keyClick(w->DBEdit22, Qt::Key_Return);
    QTRY_VERIFY(w->ChecRenvio->hasFocus());

    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->messages().texts(), QStringList{kSaved});
    QCOMPARE(app_->messages().shown.first().kind, QStringLiteral("information"));
    QCOMPARE(app_->scalar(QStringLiteral("SELECT COUNT(*) FROM TB_INSTITUICAO")).toInt(), 1);
    // In standard SQL a NULL operand makes the whole concatenation NULL, so this one comparison
    // also proves each column was filled. CIDADE keeps its inserted value because it was never
    // edited.
    QCOMPARE(
        app_->scalar(QStringLiteral("SELECT NOME_EMP || '|' || \"ENDEREÇO\" || '|' || NUM || "
                                    "'|' || CIDADE || '|' || CNPJ || '|' || CNAE_4 FROM "
                                    "TB_INSTITUICAO"))
            .toString(),
        QStringLiteral("PADARIA BOM PÃO|Rua das Flores|123|Curitiba|12.345.678/0001-99|4711-0/02"));
    // After saving, Alterar stays disabled until Cancelar, and the switch is hidden.
    QCOMPARE(buttonsOf(w), (WindowButtons{false, false}));
    QVERIFY(!w->TabDados->isEnabled());
    QVERIFY(w->ChecRenvio->isHidden());
    // Nothing was stored before, and an unticked switch is written as "n".
    QCOMPARE(settings::readVizora(QStringLiteral("RENVIO")), QStringLiteral("n"));
    // Only Cancelar brings Alterar back after a save.
    QTest::mouseClick(w->BTCancela, Qt::LeftButton);
    QCOMPARE(buttonsOf(w), (WindowButtons{true, false}));

    // A change cancelled is not stored, and the edit shows the stored value again.
    alterar(w);
    w->DBEdit2->selectAll();
    QTest::keyClicks(w->DBEdit2, QStringLiteral("OUTRO NOME"));
    QTest::mouseClick(w->BTCancela, Qt::LeftButton);
    QCOMPARE(buttonsOf(w), (WindowButtons{true, false}));
    QVERIFY(!w->TabDados->isEnabled());
    QCOMPARE(w->DBEdit2->text(), QStringLiteral("PADARIA BOM PÃO"));
    QCOMPARE(app_->scalar(QStringLiteral("SELECT NOME_EMP FROM TB_INSTITUICAO")).toString(),
             QStringLiteral("PADARIA BOM PÃO"));
    QVERIFY(!DM->TB_Instituicao->isEditing());

    // Leaving in the middle of a change stores nothing and leaves no pending row behind.
    alterar(w);
    // The city is changed and then abandoned by Sair, so the stored Curitiba must stay as it was.
    QTest::keyClicks(w->DBEdit8, QStringLiteral(" Norte"));
    QTest::mouseClick(w->BTsair, Qt::LeftButton);
    QTRY_VERIFY(F_DadosCadastrais == nullptr);
    QVERIFY(!DM->TB_Instituicao->isEditing());
    QCOMPARE(app_->scalar(QStringLiteral("SELECT CIDADE FROM TB_INSTITUICAO")).toString(),
             QStringLiteral("Curitiba"));
}

// No row exists: the first save inserts one, and the ID generated for it appears in the read-only
// DBEdit1.
void TestCompany::emptyTableGetsItsFirstRow() {
    TF_DadosCadastrais* w = openWindow();
    QCOMPARE(w->DBEdit2->text(), QString());
    alterar(w);
    QTest::keyClicks(w->DBEdit2, QStringLiteral("MEI NOVO"));
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->messages().texts(), QStringList{kSaved});
    QCOMPARE(app_->scalar(QStringLiteral("SELECT COUNT(*) FROM TB_INSTITUICAO")).toInt(), 1);
    QCOMPARE(app_->scalar(QStringLiteral("SELECT NOME_EMP FROM TB_INSTITUICAO")).toString(),
             QStringLiteral("MEI NOVO"));
    QCOMPARE(w->DBEdit1->text(),
             app_->scalar(QStringLiteral("SELECT ID FROM TB_INSTITUICAO")).toString());
}

void TestCompany::refusedRowStaysInEditMode() {
    // NUM starts at 10, so the check below shows the refused value never reached the table.
    app_->sql(QStringLiteral("INSERT INTO TB_INSTITUICAO (NOME_EMP, NUM) VALUES ('ALFA', 10)"));
    TF_DadosCadastrais* w = openWindow();
    alterar(w);
    // The switch is ticked, but after the refusal nothing is written. The switch is stored only
    // once the row has been.
    w->ChecRenvio->setChecked(true);
    w->DBEdit4->selectAll();
    QTest::keyClicks(w->DBEdit4, QStringLiteral("12a"));
    // "12a" in a numeric column makes the save fail. Exactly one error is shown, and the row,
    // buttons, page and switch all stay in edit mode.
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->messages().shown.size(), 1);
    QCOMPARE(app_->messages().shown.first().kind, QStringLiteral("error"));
    QVERIFY(DM->TB_Instituicao->isEditing());
    QCOMPARE(buttonsOf(w), (WindowButtons{false, true}));
    QVERIFY(w->TabDados->isEnabled());
    QVERIFY(!w->ChecRenvio->isHidden());
    QCOMPARE(settings::readVizora(QStringLiteral("RENVIO")), QString());
    QCOMPARE(app_->scalar(QStringLiteral("SELECT NUM FROM TB_INSTITUICAO")).toInt(), 10);

    // Corrected, it is saved.
    w->DBEdit4->selectAll();
    QTest::keyClicks(w->DBEdit4, QStringLiteral("12"));
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->messages().shown.last().text, kSaved);
    QCOMPARE(app_->scalar(QStringLiteral("SELECT NUM FROM TB_INSTITUICAO")).toInt(), 12);
    // The switch ticked before the refusal is written with the corrected row.
    QCOMPARE(settings::readVizora(QStringLiteral("RENVIO")), QStringLiteral("s"));
}

// Columns: value stored before, whether the switch opens ticked, whether the test clicks it, and
// the value written on save. Only a lower-case "s" ticks it: a stored "S" opens unticked and is
// written back as "n".
void TestCompany::updateSwitch_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("click");
    QTest::addColumn<QString>("written");
    QTest::newRow("empty, ticked") << QString() << false << true << QStringLiteral("s");
    QTest::newRow("on, unticked") << QStringLiteral("s") << true << true << QStringLiteral("n");
    QTest::newRow("on, kept") << QStringLiteral("s") << true << false << QStringLiteral("s");
    QTest::newRow("capital S is off")
        << QStringLiteral("S") << false << false << QStringLiteral("n");
}

void TestCompany::updateSwitch() {
    QFETCH(QString, stored);
    QFETCH(bool, shown);
    QFETCH(bool, click);
    QFETCH(QString, written);
    settings::writeVizora(QStringLiteral("RENVIO"), stored);
    // Set to "?" so the next check proves that opening the window rewrote it, to "s" when ticked
    // or "n" otherwise.
    main_->pRenvio = QStringLiteral("?");
    TF_DadosCadastrais* w = openWindow();
    QTRY_COMPARE(w->ChecRenvio->isChecked(), shown);
    QCOMPARE(main_->pRenvio, shown ? QStringLiteral("s") : QStringLiteral("n"));
    alterar(w);
    if (click)
        QTest::mouseClick(w->ChecRenvio, Qt::LeftButton);
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QCOMPARE(settings::readVizora(QStringLiteral("RENVIO")), written);
    QCOMPARE(main_->pRenvio, written);
    QVERIFY(w->ChecRenvio->isHidden());
    // Salvar with no row being edited still writes the switch.
    settings::writeVizora(QStringLiteral("RENVIO"), QStringLiteral("x"));
    QTest::mouseClick(w->BTCancela, Qt::LeftButton);
    // Cancelar disables Salvar, so the test enables it by hand to reach the case with no row being
    // edited.
    w->BTsalvar->setEnabled(true);
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QCOMPARE(settings::readVizora(QStringLiteral("RENVIO")), written);
    // A single message for two saves: the second Salvar writes the switch but shows nothing.
    QCOMPARE(app_->messages().texts(), QStringList{kSaved});
}

// The two ways an import gives up: No at the question, or Yes followed by an empty answer from the
// file dialog.
void TestCompany::dialogsGiveTheStoredSwitchBack_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("No at the question") << false;
    QTest::newRow("picture dialog cancelled") << true;
}

// The switch is unticked by hand and must come back ticked, from the stored "s", whichever way the
// import gives up. Logo bytes, shown pixmap and pending picture must all be unchanged.
void TestCompany::dialogsGiveTheStoredSwitchBack() {
    QFETCH(bool, yes);
    settings::writeVizora(QStringLiteral("RENVIO"), QStringLiteral("s"));
    TF_DadosCadastrais* w = openWindow();
    alterar(w);
    QTRY_VERIFY(w->ChecRenvio->isChecked());
    QTest::mouseClick(w->ChecRenvio, Qt::LeftButton);
    QVERIFY(!w->ChecRenvio->isChecked());
    const QByteArray before = readBytes(logoFile());
    const qint64 shownLogo = main_->IMGlogo->pixmap().cacheKey();

    app_->messages().answers.enqueue(yes);
    FileDialogs::setNextAnswer(QString());
    QTest::mouseClick(w->DBimage1, Qt::LeftButton);
    QCOMPARE(app_->messages().shown.size(), 1);
    QCOMPARE(app_->messages().shown.first().kind, QStringLiteral("question"));
    QCOMPARE(app_->messages().shown.first().text, kQuestion);
    // The question is shown with an empty caption.
    QCOMPARE(app_->messages().shown.first().caption, QString());
    // The dialog was used (Yes) or left unused (No).
    QCOMPARE(FileDialogs::hasNextAnswer(), !yes);
    QVERIFY(w->ChecRenvio->isChecked());
    QCOMPARE(main_->pRenvio, QStringLiteral("s"));
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QCOMPARE(readBytes(logoFile()), before);
    QCOMPARE(main_->IMGlogo->pixmap().cacheKey(), shownLogo);
    QVERIFY(!w->DBimage1->hasPendingPicture());
}

// A typed value prefixed with "paste:" goes in through the clipboard and Ctrl+V instead of key by
// key. The ninth CEP digit is dropped, since the mask is full at eight digits.
void TestCompany::masksWhileTyping_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("CEP") << QStringLiteral("DBEdit7") << QStringLiteral("CEP")
                         << QStringLiteral("80010000") << QStringLiteral("80010-000");
    QTest::newRow("CEP ninth digit") << QStringLiteral("DBEdit7") << QStringLiteral("CEP")
                                     << QStringLiteral("800100009") << QStringLiteral("80010-000");
    QTest::newRow("CPF") << QStringLiteral("DBEdit9") << QStringLiteral("CPF")
                         << QStringLiteral("12345678901") << QStringLiteral("123.456.789-01");
    QTest::newRow("CNPJ") << QStringLiteral("DBEdit10") << QStringLiteral("CNPJ")
                          << QStringLiteral("12345678000199")
                          << QStringLiteral("12.345.678/0001-99");
    QTest::newRow("INCR") << QStringLiteral("DBEdit11") << QStringLiteral("INCR")
                          << QStringLiteral("123456789012") << QStringLiteral("123.456.789.012");
    QTest::newRow("TEL") << QStringLiteral("DBEdit13") << QStringLiteral("TEL")
                         << QStringLiteral("4133334444") << QStringLiteral("(41)3333-4444");
    QTest::newRow("CEL") << QStringLiteral("DBEdit14") << QStringLiteral("CEL")
                         << QStringLiteral("41987654321") << QStringLiteral("(41)98765-4321");
    QTest::newRow("CNPJ pasted") << QStringLiteral("DBEdit10") << QStringLiteral("CNPJ")
                                 << QStringLiteral("paste:12345678000199")
                                 << QStringLiteral("12.345.678/0001-99");
    QTest::newRow("no mask on CIDADE") << QStringLiteral("DBEdit8") << QStringLiteral("CIDADE")
                                       << QStringLiteral("12345678") << QStringLiteral("12345678");
}

void TestCompany::masksWhileTyping() {
    QFETCH(QString, edit);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    TF_DadosCadastrais* w = openWindow();
    alterar(w);
    CHILD_OR_RETURN(target, DBEdit, w, edit);
    target->setFocus();
    // After a paste the typed text is cleared, so the loop below types nothing and only the final
    // text is checked.
    if (typed.startsWith(QStringLiteral("paste:"))) {
        QGuiApplication::clipboard()->setText(typed.mid(6));
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        typed.clear();
    }
    // Key by key, the caret staying at the end after each replacement.
    QString previous;
    for (const QChar c : typed) {
        // Every typed value is ASCII digits, so the Latin-1 key click sends exactly that
        // character.
        QTest::keyClick(target, c.toLatin1());
        QCOMPARE(target->cursorPosition(), target->text().size());
        // As the mask inserts punctuation, the text may stay the same length but must never get
        // shorter. That equal case is the ninth CEP digit, which adds nothing.
        QVERIFY2(target->text().size() >= previous.size(), qPrintable(target->text()));
        previous = target->text();
    }
    QCOMPARE(target->text(), expected);
    // What was typed reaches the column as shown.
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->messages().texts(), QStringList{kSaved});
    // The column name is quoted so that names such as ENDEREÇO work the same way.
    QCOMPARE(
        app_->scalar(QStringLiteral("SELECT \"%1\" FROM TB_INSTITUICAO").arg(column)).toString(),
        expected);
}

// Every saved size fits within 566x356 with the proportions kept, and smaller pictures stay as
// they are. For example 800x100 scales by 566/800 to 566x70.75, stored as 71, while 1132x356 and
// 400x712 both scale by one half.
void TestCompany::logoImport_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("format"); // how the fixture is written; empty: not a picture
    QTest::addColumn<QSize>("saved");    // invalid: nothing saved
    QTest::addColumn<QString>("message");
    const QSize none;
    QTest::newRow("566x356 kept") << QStringLiteral("logo.png") << QSize(566, 356)
                                  << QStringLiteral("PNG") << QSize(566, 356) << QString();
    QTest::newRow("1132x356 halved") << QStringLiteral("largo.png") << QSize(1132, 356)
                                     << QStringLiteral("PNG") << QSize(566, 178) << QString();
    QTest::newRow("400x712 halved") << QStringLiteral("alto.jpg") << QSize(400, 712)
                                    << QStringLiteral("JPG") << QSize(200, 356) << QString();
    QTest::newRow("capital extension") << QStringLiteral("X.PNG") << QSize(120, 60)
                                       << QStringLiteral("PNG") << QSize(120, 60) << QString();
    QTest::newRow("bitmap") << QStringLiteral("logo.bmp") << QSize(300, 200)
                            << QStringLiteral("BMP") << QSize(300, 200) << QString();
    QTest::newRow("jpeg") << QStringLiteral("logo.jpeg") << QSize(800, 100) << QStringLiteral("JPG")
                          << QSize(566, 71) << QString();
    // Fixture written as a real PNG under a .tif name, so the refusal comes from the extension
    // alone. The webp row below does the same and gets a different message.
    QTest::newRow("tif") << QStringLiteral("scan.tif") << QSize(50, 50) << QStringLiteral("PNG")
                         << none
                         << QStringLiteral(
                                "Formato \".tif\" ainda não suportado. Use BMP, JPG, PNG ou GIF.");
    QTest::newRow("webp") << QStringLiteral("logo.webp") << QSize(50, 50) << QStringLiteral("PNG")
                          << none
                          << QStringLiteral(
                                 "Formato de imagem não suportado! Use BMP, JPG, PNG ou GIF.");
    // Empty format: the file gets written by hand below as something that cannot be decoded. Only
    // the question is shown.
    QTest::newRow("undecodable") << QStringLiteral("quebrado.png") << QSize() << QString() << none
                                 << QString();
}

void TestCompany::logoImport() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QString, format);
    QFETCH(QSize, saved);
    QFETCH(QString, message);
    QString file;
    if (format.isEmpty()) {
        // Written at the application folder rather than under fotos.
        file = app_->path(name);
        QFile broken(file);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The PNG file signature followed by text, so the file looks like a PNG but does not
        // decode.
        broken.write("\x89PNG\r\n\x1a\nnot really a picture");
    } else {
        file = fixture(name, size, format.toLatin1().constData());
    }
    const QByteArray before = readBytes(logoFile());
    const qint64 shownLogo = main_->IMGlogo->pixmap().cacheKey();
    // Kept so the refused rows can check that the LOGO entry of Vizora.ini was not touched.
    const QString logoSetting = settings::readVizora(QStringLiteral("LOGO"));
    // The folder comes back when missing.
    if (saved.isValid())
        QVERIFY(QDir(app_->path(QStringLiteral("LOGO"))).removeRecursively());

    TF_DadosCadastrais* w = openWindow();
    alterar(w);
    importLogo(w, file);
    // The import has ended once the busy cursor is gone.
    QTRY_VERIFY(QApplication::overrideCursor() == nullptr);

    QStringList expected{kQuestion};
    if (!message.isEmpty())
        expected << message;
    QCOMPARE(app_->messages().texts(), expected);
    if (!message.isEmpty())
        QCOMPARE(app_->messages().shown.last().kind, QStringLiteral("information"));
    if (!saved.isValid()) {
        QCOMPARE(readBytes(logoFile()), before);
        QCOMPARE(main_->IMGlogo->pixmap().cacheKey(), shownLogo);
        QVERIFY(w->DBimage1->picture().isNull());
        QVERIFY(!w->DBimage1->hasPendingPicture());
        // With no picture imported the control keeps 183x112. With one pending it measures
        // 161x145, as checked below.
        QCOMPARE(w->DBimage1->size(), QSize(183, 112));
        QCOMPARE(settings::readVizora(QStringLiteral("LOGO")), logoSetting);
        return;
    }
    QImageReader reader(logoFile());
    // Whatever the source format, including PNG and BMP, the logo is written as JPEG.
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    // Quality 85: the JPEG's luminance table starts with 5 (quality 75 gives 8, 95 gives 2).
    const QByteArray jpeg = readBytes(logoFile());
    // After the FF DB marker come two length bytes and one byte of precision and table number, so
    // dqt + 5 is the first entry of the first table.
    const qsizetype dqt = jpeg.indexOf(QByteArray("\xFF\xDB", 2));
    QVERIFY(dqt > 0);
    QCOMPARE(quint8(jpeg.at(dqt + 5)), quint8(5));
    QCOMPARE(reader.size(), saved);
    QCOMPARE(main_->IMGlogo->pixmap().size(), saved);
    QCOMPARE(w->DBimage1->picture().size(), saved);
    QCOMPARE(w->DBimage1->size(), QSize(161, 145));
    QVERIFY(w->DBimage1->hasPendingPicture());
    QCOMPARE(settings::readVizora(QStringLiteral("LOGO")), logoFile());
    // The picture itself, not a blank of the right size.
    const QColor centre = reader.read().pixelColor(saved.width() / 2, saved.height() / 2);
    QVERIFY2(qAbs(centre.red() - 0x20) < 8 && qAbs(centre.blue() - 0xa0) < 8,
             qPrintable(centre.name()));
}

void TestCompany::unwritableLogoFolder() {
    // Drawn at 200x100, which fits within 566x356, so the successful import below must keep that
    // size.
    const QString file = fixture(QStringLiteral("logo.png"), QSize(200, 100), "PNG");
    const QByteArray before = readBytes(logoFile());
    // A logo exists from start-up. Its bytes prove that the refused import left it alone.
    QVERIFY(!before.isEmpty());
    const qint64 shownLogo = main_->IMGlogo->pixmap().cacheKey();
    TF_DadosCadastrais* w = openWindow();
    alterar(w);
    // The import as an ordinary user, the folder LOGO writable or not (the file in it may be).
    auto importAsOrdinaryUser = [&](bool folderWritable) {
        OrdinaryUserFiles files;
        PoolAsOrdinaryUser pool;
        files.allow(app_->folder());
        files.allow(app_->path(QStringLiteral("fotos")));
        files.allow(file);
        files.allow(logoFile());
        if (folderWritable)
            files.allow(app_->path(QStringLiteral("LOGO")));
        else
            files.refuse(app_->path(QStringLiteral("LOGO")));
        files.begin();
        QVERIFY(files.ready());
        QVERIFY(pool.ready());
        importLogo(w, file);
        QTRY_VERIFY(QApplication::overrideCursor() == nullptr);
    };
    importAsOrdinaryUser(false);
    // A refused folder shows no message beyond the question, keeps the old logo and leaves no
    // other file in the folder.
    QCOMPARE(app_->messages().texts(), QStringList{kQuestion});
    QCOMPARE(readBytes(logoFile()), before);
    QCOMPARE(QDir(app_->path(QStringLiteral("LOGO"))).entryList(QDir::Files),
             QStringList{QStringLiteral("LogoVion6.jpg")});
    QCOMPARE(main_->IMGlogo->pixmap().cacheKey(), shownLogo);
    QVERIFY(!w->DBimage1->hasPendingPicture());

    // The same import where the folder may be written: the refusal above was the folder's.
    importAsOrdinaryUser(true);
    QCOMPARE(QImageReader(logoFile()).size(), QSize(200, 100));
    QVERIFY(w->DBimage1->hasPendingPicture());
}

void TestCompany::secondImportWhileOneRuns() {
    // The first picture comes through a pipe, so that its import waits until the test writes it.
    fifo_ = app_->path(QStringLiteral("lento.png"));
    // Opening a pipe for reading blocks until a writer appears, so the first import waits inside a
    // pool thread.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo_).constData(), 0600), 0);
    // At least two threads, so the second import can run while the first is blocked.
    QThreadPool::globalInstance()->setMaxThreadCount(
        qMax(2, QThreadPool::globalInstance()->maxThreadCount()));
    const QString second = fixture(QStringLiteral("largo.png"), QSize(1132, 356), "PNG");

    TF_DadosCadastrais* w = openWindow();
    alterar(w);
    importLogo(w, fifo_);
    // The window goes on while the picture is worked on, under the busy cursor.
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The second import finishes first, at half its size, while the busy cursor stays up for the
    // first one still waiting.
    importLogo(w, second);
    QTRY_COMPARE(w->DBimage1->picture().size(), QSize(566, 178));
    QCOMPARE(main_->IMGlogo->pixmap().size(), QSize(566, 178));
    QCOMPARE(QImageReader(logoFile()).size(), QSize(566, 178));
    QVERIFY(QApplication::overrideCursor());

    // Encoded in memory first, so the whole picture goes into the pipe in a single write.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture(QSize(400, 712)).save(&buffer, "PNG"));
    }
    // Opens once the import reads the pipe.
    int fd = -1;
    // A non-blocking open for writing fails until the import has the pipe open for reading, so the
    // loop retries until then.
    QVERIFY(QTest::qWaitFor([&] {
        fd = ::open(QFile::encodeName(fifo_).constData(), O_WRONLY | O_NONBLOCK);
        return fd >= 0;
    }));
    QCOMPARE(::write(fd, png.constData(), size_t(png.size())), ssize_t(png.size()));
    ::close(fd);
    // Cleared so cleanup does not open the pipe again.
    fifo_.clear();

    QTRY_VERIFY(QApplication::overrideCursor() == nullptr);
    // The import that ended last decides the result: 400x712 halved to 200x356 replaces the
    // earlier 566x178.
    QCOMPARE(QImageReader(logoFile()).size(), QSize(200, 356));
    QCOMPARE(main_->IMGlogo->pixmap().size(), QSize(200, 356));
    QCOMPARE(w->DBimage1->picture().size(), QSize(200, 356));
    // Each import asked its own question.
    QCOMPARE(app_->messages().texts(), (QStringList{kQuestion, kQuestion}));
}

void TestCompany::logoColumnFollowsSaveAndCancel() {
    app_->sql(QStringLiteral("INSERT INTO TB_INSTITUICAO (NOME_EMP) VALUES ('ALFA')"));
    const QString file = fixture(QStringLiteral("logo.png"), QSize(1132, 356), "PNG");
    TF_DadosCadastrais* w = openWindow();
    // A row without a logo shows no picture when the window opens.
    QVERIFY(w->DBimage1->picture().isNull());

    // Cancelled: the column keeps nothing, the control drops the picture.
    alterar(w);
    importLogo(w, file);
    QTRY_VERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(w->DBimage1->hasPendingPicture());
    // Cancelar drops the pending picture from the control, and the column stays NULL.
    QTest::mouseClick(w->BTCancela, Qt::LeftButton);
    QVERIFY(!w->DBimage1->hasPendingPicture());
    QVERIFY(w->DBimage1->picture().isNull());
    QVERIFY(app_->scalar(QStringLiteral("SELECT logo FROM TB_INSTITUICAO")).isNull());

    // Saved: the column holds the file written.
    alterar(w);
    importLogo(w, file);
    QTRY_VERIFY(QApplication::overrideCursor() == nullptr);
    // An import by itself writes only the file. The column changes only on Salvar.
    QVERIFY(app_->scalar(QStringLiteral("SELECT logo FROM TB_INSTITUICAO")).isNull());
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->messages().texts().last(), kSaved);
    const QByteArray stored =
        app_->scalar(QStringLiteral("SELECT logo FROM TB_INSTITUICAO")).toByteArray();
    // The column holds exactly the bytes of the written JPEG, at the fitted 566x178.
    QCOMPARE(stored, readBytes(logoFile()));
    QCOMPARE(QImage::fromData(stored).size(), QSize(566, 178));
    QTest::mouseClick(w->BTsair, Qt::LeftButton);
    QTRY_VERIFY(F_DadosCadastrais == nullptr);

    // Opened again, the window shows the stored logo.
    w = openWindow();
    QCOMPARE(w->DBimage1->picture().size(), QSize(566, 178));
    QVERIFY(!w->DBimage1->hasPendingPicture());
}

void TestCompany::savedCompanyReachesHeaderAndReport() {
    app_->sql(QStringLiteral(
        "INSERT INTO TB_INSTITUICAO (NOME_EMP, CNPJ) VALUES ('ANTIGA', '11.111.111/0001-11')"));
    // The row was inserted straight into the table, so the data module reloads to see it.
    DM->TB_Instituicao->refresh();
    TF_DadosCadastrais* w = openWindow();
    alterar(w);
    w->DBEdit2->selectAll();
    QTest::keyClicks(w->DBEdit2, QStringLiteral("NOVA EMPRESA"));
    w->DBEdit10->selectAll();
    QTest::keyClicks(w->DBEdit10, QStringLiteral("22333444000155"));
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QTest::mouseClick(w->BTsair, Qt::LeftButton);
    QTRY_VERIFY(F_DadosCadastrais == nullptr);

    // A different window reads the company after Sair, with the name and the CNPJ as masked on
    // save.
    TF_LancamentosReceitas* entry =
        openEntryWindow(main_.get(), QStringLiteral("MARÇO"), QStringLiteral("2024"));
    QCOMPARE(entry->DBEnome->text(), QStringLiteral("NOVA EMPRESA"));
    QCOMPARE(entry->DBEcnpj->text(), QStringLiteral("22.333.444/0001-55"));
    TF_RelPDF report({QStringLiteral("MARÇO"), QStringLiteral("2024"), QStringLiteral("Curitiba")});
    const MonthlyReportContent content = report.QRfechamentoPrepare();
    QCOMPARE(content.empresa, QStringLiteral("NOVA EMPRESA"));
    QCOMPARE(content.cnpj, QStringLiteral("22.333.444/0001-55"));

    // The report issued next, as the user issues it, carries them in its PDF file.
    reports::setPreview([](QWidget*, QPrinter&, const reports::PaintPages&) {});
    const auto noPreview = qScopeGuard([] { reports::setPreview({}); });
    bool issued = false;
    // Issuing the report asks for the place through a modal dialog. The test answers it as a user
    // would.
    whenModal<TF_LocalData>([&](TF_LocalData* d) {
        issued = true;
        QVERIFY(QTest::qWaitForWindowActive(d));
        typeText(d->EDTlocal, QStringLiteral("Curitiba"));
        QTest::mouseClick(d->BTconfirma, Qt::LeftButton);
    });
    QTest::mouseClick(entry->BTimprime, Qt::LeftButton);
    QVERIFY(issued);
    // The PDF is named after the month and year, under DOC/Relatório Mensal in the application
    // folder.
    const QString pdf = app_->path(QStringLiteral("DOC/Relatório Mensal/MARÇO-2024.PDF"));
    QVERIFY2(QFile::exists(pdf), qPrintable(pdf));
    QProcess pdftotext;
    // The external pdftotext writes the PDF's text to standard output, given up to 30 seconds.
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(30000));
    QCOMPARE(pdftotext.exitCode(), 0);
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("NOVA EMPRESA")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("22.333.444/0001-55")), qPrintable(text));
    // The old name must be gone, so the report read the saved row and not an earlier copy.
    QVERIFY2(!text.contains(QStringLiteral("ANTIGA")), qPrintable(text));
    delete entry;
}

// Unlike the scrambling test, these tests drive widgets and need a full QApplication.
QTEST_MAIN(TestCompany)
#include "tst_company.moc"
