// The data grid over a dataset whose file another program holds.
#include "rendalo/data/DBGrid.h"
#include "rendalo/data/Database.h"
#include "rendalo/data/Dataset.h"
#include "rendalo/data/DatasetModel.h"
#include "tests/support/TestSupport.h"

#include <QScopeGuard>

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void lockedFileNeverThrowsFromTheModel_data();
    void lockedFileNeverThrowsFromTheModel();

private:
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<Database> db_;

private slots:
    void init() {
        app_ = std::make_unique<TestApp>();
        db_ = std::make_unique<Database>();
        db_->open(app_->databasePath());
    }
    void cleanup() {
        db_.reset();
        app_.reset();
    }
};

void TestGrid::lockedFileNeverThrowsFromTheModel_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("query") << QStringLiteral("query");
    QTest::newRow("table") << QStringLiteral("table");
    QTest::newRow("table opened for appending") << QStringLiteral("appending");
}

// Another program holds the file past the busy timeout after the dataset opened, while a grid
// lays itself out and paints.
void TestGrid::lockedFileNeverThrowsFromTheModel() {
    QFETCH(QString, kind);
    db_->exec(QStringLiteral("INSERT INTO TB_USUARIO (NOME) VALUES ('ANA'), ('BIA')"));
    db_->exec(QStringLiteral("PRAGMA busy_timeout = 200"));
    Dataset users(*db_, QStringLiteral("users"));
    if (kind == QStringLiteral("query"))
        users.setSql(QStringLiteral("select * from TB_usuario"));
    else
        users.setTableName(QStringLiteral("TB_USUARIO"));
    DatasetModel model(&users, QStringLiteral("DSusers"));
    model.setColumns({{QStringLiteral("NOME"), QStringLiteral("Nome")},
                      {QStringLiteral("SETOR"), QStringLiteral("Setor")}});
    kind == QStringLiteral("appending") ? users.openForAppending() : users.open();

    Database other;
    other.open(app_->databasePath());
    other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    auto release = qScopeGuard([&] { other.exec(QStringLiteral("ROLLBACK")); });

    const int shown = kind == QStringLiteral("appending") ? 0 : 2;
    QCOMPARE(model.rowCount(), shown);
    QCOMPARE(model.columnCount(), 2);
    if (shown > 0) {
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("BIA"));
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Nome"));
    }
    // A window opened now lays out and paints its grid.
    DBGrid grid;
    grid.setDataSource(&model);
    grid.setColumns({{QStringLiteral("NOME"), QStringLiteral("Nome"), 100},
                     {QStringLiteral("SETOR"), QStringLiteral("Setor"), 100}});
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(!grid.grab().isNull());
    if (kind == QStringLiteral("appending")) {
        // Reading its rows is an action of the program, which is told why it failed.
        QVERIFY_THROWS_EXCEPTION(DbError, users.recordCount());
        QCOMPARE(model.rowCount(), 0);
    }
    // Reading again is where a failure surfaces, as an error the caller shows.
    QVERIFY_THROWS_EXCEPTION(DbError, users.refresh());
    QVERIFY(!users.isActive());
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.index(0, 0).data().isValid());
    QVERIFY(!grid.grab().isNull());

    release.dismiss();
    other.exec(QStringLiteral("ROLLBACK"));
    users.open();
    QCOMPARE(model.rowCount(), 2);
}

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
