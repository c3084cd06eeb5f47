// The posting service without any window: the amount limit and two programs posting into one
// file at once.
#include "platform/Clock.h"
#include "platform/Error.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/revenue/Posting.h"
#include "tests/support/CoreTestSupport.h"
#include "tests/support/Fixtures.h"

#include <QProcess>

namespace {
// The caption given for the without-document part, trailing space included.
const QString kCommerceWithout =
    QStringLiteral("I – Revenda de mercadorias com dispensa de emissão de documento fiscal ");
// The exact text of the error the posting service raises for an amount above the maximum.
const QString kAboveLimit = QStringLiteral("O valor máximo de um lançamento é R$ 999.999.999,99.");
} // namespace

// Drives the posting service directly, through fixtures::Revenue and through a separate probe
// program, against a CoreTestApp database holding one company row.
class TestPosting : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void postingLimit_data();
    void postingLimit();
    void twoProgramsPostingAtOnce();

private:
    QVariant one(const QString& sql) const { return app_->scalar(sql); }
    std::unique_ptr<CoreTestApp> app_;
    std::unique_ptr<TDM> dm_;
};

void TestPosting::init() {
    app_ = std::make_unique<CoreTestApp>();
    app_->sql(
        QStringLiteral("INSERT INTO TB_INSTITUICAO (NOME_EMP, CNPJ) VALUES ('PADARIA BOM PÃO', "
                       "'12.345.678/0001-90')"));
    // The clock is fixed so that each posting gets a known date.
    Clock::setFixed(QDateTime(QDate(2024, 4, 2), QTime(9, 30)));
    connectDataModule(*app_, dm_);
}

void TestPosting::cleanup() {
    // The data module is released before the app that holds its database.
    dm_.reset();
    app_.reset();
}

// The maximum is 999.999.999,99 for each part and for their sum. A negative amount below
// −999.999.999,99 is refused as well.
void TestPosting::postingLimit_data() {
    QTest::addColumn<QString>("without");
    QTest::addColumn<QString>("with");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the maximum") << QStringLiteral("999.999.999,99") << QStringLiteral("0") << true;
    QTest::newRow("a centavo above")
        << QStringLiteral("1.000.000.000,00") << QStringLiteral("0") << false;
    QTest::newRow("a centavo above, with a document")
        << QStringLiteral("0") << QStringLiteral("1.000.000.000,00") << false;
    // Each part is within the maximum, but their total is one centavo above it.
    QTest::newRow("total above") << QStringLiteral("999.999.999,99") << QStringLiteral("0,01")
                                 << false;
    // Two parts of 99.999.999.999.999,99 each, far above the maximum, are refused.
    QTest::newRow("the largest amount once accepted")
        << QStringLiteral("99.999.999.999.999,99") << QStringLiteral("99.999.999.999.999,99")
        << false;
    QTest::newRow("a negative amount beyond")
        << QStringLiteral("-1.000.000.000,00") << QStringLiteral("0") << false;
}

// The posting service refuses what any caller hands it above the maximum.
void TestPosting::postingLimit() {
    QFETCH(QString, without);
    QFETCH(QString, with);
    QFETCH(bool, accepted);
    // Every amount in the data parses, so the optional is dereferenced without a check.
    const auto posting =
        fixtures::Revenue(1, QStringLiteral("MARÇO"), 2024)
            .without(*Money::parse(without))
            .with(*Money::parse(with))
            .captions(QStringLiteral("II – Revenda de mercadorias com documento fiscal emitido"),
                      kCommerceWithout)
            .day(QDate(2024, 3, 15));
    if (accepted) {
        // post returns 1 for the first posting into an empty database. RECEITAS_TOTAL holds the
        // two parts added together, in units.
        QCOMPARE(posting.post(*DM), 1);
        QCOMPARE(one(QStringLiteral("SELECT RECEITAS_TOTAL FROM TB_MEI_RECEITAS")).toLongLong(),
                 (posting.entry().withDocument + posting.entry().withoutDocument).units());
    } else {
        // A refusal must come as an Error with the fixed text, leave no row and leave neither the
        // summary nor the commerce dataset in edit.
        try {
            posting.post(*DM);
            QFAIL("the amount was accepted");
        } catch (const Error& e) {
            QCOMPARE(e.message(), kAboveLimit);
        }
        QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TB_MEI_RECEITAS")).toInt(), 0);
        QVERIFY(!DM->TBmeiReceitas->isEditing());
        QVERIFY(!DM->QRcomercio->isEditing());
    }
    // Activity 1 writes its detail to TB_MEI_COMERCIO, so there is one row when the posting is
    // accepted and none when it is refused.
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TB_MEI_COMERCIO")).toInt(), accepted ? 1 : 0);
}

// Two probe processes post into the same folder at once, one as activity 1 and one as activity 3,
// 500 entries each. Each process gets up to five minutes and must end normally with code 0.
void TestPosting::twoProgramsPostingAtOnce() {
    QProcess first, second;
    for (QProcess* p : {&first, &second}) {
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(POST_PROBE),
                 {app_->folder(), QStringLiteral("500"),
                  p == &first ? QStringLiteral("1") : QStringLiteral("3")});
    }
    for (QProcess* p : {&first, &second}) {
        QVERIFY(p->waitForFinished(300000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    // 1000 rows with 1000 distinct numbers running from 1 to 1000: no number was lost or used
    // twice between the two programs.
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TB_MEI_RECEITAS")).toInt(), 1000);
    QCOMPARE(one(QStringLiteral("SELECT count(DISTINCT ID_TRANS) FROM TB_MEI_RECEITAS")).toInt(),
             1000);
    QCOMPARE(
        one(QStringLiteral("SELECT min(ID_TRANS) || '-' || max(ID_TRANS) FROM TB_MEI_RECEITAS"))
            .toString(),
        QStringLiteral("1-1000"));
    // Each summary row has exactly one detail row under its number, in commerce or in services.
    QCOMPARE(one(QStringLiteral(
                     "SELECT count(*) FROM TB_MEI_RECEITAS r WHERE (SELECT count(*) FROM "
                     "TB_MEI_COMERCIO c WHERE c.ID_TRANS = r.ID_TRANS) + (SELECT count(*) FROM "
                     "TB_MEI_SERVICO s WHERE s.ID_TRANS = r.ID_TRANS) = 1"))
                 .toInt(),
             1000);
}

QTEST_GUILESS_MAIN(TestPosting)
#include "tst_posting.moc"
