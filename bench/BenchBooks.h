#pragma once

// The books a benchmark works on: a temporary application folder holding Base/BD.mdb made from
// the schema and filled with generated bookkeeping, BaseServ.ini for the computer that holds the
// database, and the data module connected to it. Every message is counted as a failure of the run.

#include "bench/BenchMessages.h"
#include "platform/Application.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/data/Schema.h"
#include "tests/support/Fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace bench {

class Books {
public:
    // What a benchmark adds to the filled database file before the data module connects.
    using Prepare = std::function<void(const QString& databaseFile)>;

    explicit Books(const fixtures::Bookkeeping& bookkeeping, const Prepare& prepare = {}) {
        auto messages = std::make_unique<CountingMessages>();
        shown_ = messages.get();
        Messages::install(std::move(messages));

        app::setFolder(folder_.path());
        database_ = app::path(QStringLiteral("Base/BD.mdb"));
        QDir().mkpath(QFileInfo(database_).absolutePath());
        QElapsedTimer setup;
        setup.start();
        Schema::instance().createDatabaseFile(database_);
        fixtures::fillBookkeeping(database_, bookkeeping);
        if (prepare)
            prepare(database_);
        fillMs_ = setup.elapsed();
        IniFile baseServ(app::path(QStringLiteral("BaseServ.ini")));
        baseServ.writeString(QStringLiteral("acesso"), QStringLiteral("banco"), app::folder());
        baseServ.writeString(QStringLiteral("Conexao"), QStringLiteral("Modo"),
                             QStringLiteral("servidor"));
        dm_.emplace();
    }
    Books(const Books&) = delete;
    Books& operator=(const Books&) = delete;

    // Whether the data module connected without a message; when not, says why on stderr in the
    // benchmark's name.
    bool connected(const char* benchmark) const {
        if (shown_->count == 0 && dm_->connection().connected())
            return true;
        std::fprintf(stderr, "%s: the database did not connect: %s\n", benchmark,
                     qUtf8Printable(dm_->connection().cause));
        return false;
    }

    TDM& dm() { return *dm_; }
    const QString& database() const { return database_; }
    // How long making and filling the database took, the preparation included.
    qint64 fillMs() const { return fillMs_; }
    // How many messages were shown so far: each one is a failure.
    int messages() const { return shown_->count; }

private:
    CountingMessages* shown_ = nullptr; // owned by the message service
    QTemporaryDir folder_;
    QString database_;
    qint64 fillMs_ = 0;
    std::optional<TDM> dm_;
};

} // namespace bench
