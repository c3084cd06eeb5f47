/*
 * Keeps the result of a statement as a snapshot of rows in memory, moves a current row through it,
 * gives typed values and text, and writes single rows back. open and openForAppending both go
 * through openRows, which checks a named table's columns against Schema and, unless appending,
 * reads every row through fetch; an appending dataset reads its rows only when first looked at,
 * through ensureFetched. Rows hold the engine's raw values, converted on read by typed and textOf
 * from each column's FieldKind (declared first, then Schema). edit and append fill buffer_,
 * setValue converts through storageValue and marks the column in modified_, and post writes only
 * the marked columns, found by the key column of the table that updateTable names.
 */
#include "rendalo/data/Dataset.h"

#include "platform/BrFormat.h"
#include "rendalo/data/Database.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace {

// Every name lookup here (parameters, columns, key) ignores case, so "Codigo" and "CODIGO" are one
// name.
bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString lower(const QString& s) {
    return s.toLower();
}

// Tries, in order: a native date-time, a date (at midnight), ISO text, "yyyy-MM-dd HH:mm:ss", the
// first ten characters as an ISO date, and last br::parseDate. When all fail the result is an
// invalid QDateTime, which callers test.
QDateTime dateTimeFrom(const QVariant& raw) {
    if (raw.metaType().id() == QMetaType::QDateTime)
        return raw.toDateTime();
    if (raw.metaType().id() == QMetaType::QDate)
        return raw.toDate().startOfDay();
    const QString text = raw.toString().trimmed();
    QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
        if (d.isValid())
            dt = d.startOfDay();
    }
    if (!dt.isValid()) {
        const QDate d = br::parseDate(text);
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}

// Midnight is written as the date alone, any other time with seconds; dateTimeFrom reads both
// forms back to the same moment.
QString isoText(const QDateTime& dt) {
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(Qt::ISODate);
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// Money columns hold integer units, Money::Scale of them to one whole unit, as storageValue writes
// them. A double is taken as whole money, scaled and rounded to the nearest unit; a text is parsed
// as money and, failing that, read as a count of units; any other type is read as units. Null
// gives a default Money.
Money storedMoney(const QVariant& raw) {
    if (raw.isNull())
        return {};
    switch (raw.metaType().id()) {
    case QMetaType::Double:
        return Money::fromUnits(qRound64(raw.toDouble() * Money::Scale));
    case QMetaType::QString:
        if (const auto m = Money::parse(raw.toString()))
            return *m;
        return Money::fromUnits(raw.toLongLong());
    default:
        return Money::fromUnits(raw.toLongLong());
    }
}

// The name becomes objectName, which describe puts at the head of every error message.
Dataset::Dataset(Database& db, const QString& name, QObject* parent) : QObject(parent), db_(db) {
    setObjectName(name);
}

QString Dataset::describe() const {
    return objectName();
}

// Closes first because the snapshot belongs to the old statement. A table name makes openRows
// check its columns and fetch order rows by the key.
void Dataset::setTableName(const QString& table) {
    close();
    table_ = table;
    sql_ = QStringLiteral("SELECT * FROM %1").arg(table);
}

// Clearing table_ drops the column check and the ordering; updateTable then looks for the table in
// the statement's text.
void Dataset::setSql(const QString& sql) {
    close();
    table_.clear();
    sql_ = sql;
}

// An existing name in any case is overwritten, so one entry stays per name; a new one keeps the
// caller's spelling.
void Dataset::setParam(const QString& name, const QVariant& value) {
    for (auto it = params_.begin(); it != params_.end(); ++it) {
        if (same(it.key(), name)) {
            it.value() = value;
            return;
        }
    }
    params_.insert(name, value);
}

QVariant Dataset::param(const QString& name) const {
    for (auto it = params_.cbegin(); it != params_.cend(); ++it)
        if (same(it.key(), name))
            return it.value();
    return {};
}

// Keys are lowered; a declared kind wins over Schema, and takes effect at the next readColumns
// (open or refresh).
void Dataset::declareField(const QString& field, FieldKind kind) {
    declared_[lower(field)] = kind;
}

// When rows are already read, reset makes views redraw with the new format.
void Dataset::setDisplayFormat(const QString& field, const QString& format) {
    formats_[lower(field)] = format;
    if (fetched_)
        emit reset();
}

QString Dataset::displayFormat(const QString& field) const {
    return formats_.value(lower(field));
}

void Dataset::open() {
    openRows(true);
}

void Dataset::openForAppending() {
    openRows(false);
}

// Does nothing when already active, so a different statement or mode needs close or refresh first.
// state_ is set only after a successful read; on any failure the partial snapshot is dropped and
// the dataset stays Inactive.
void Dataset::openRows(bool readRows) {
    if (isActive())
        return;
    if (sql_.trimmed().isEmpty())
        throw DbError(QStringLiteral("%1: comando SQL não informado.").arg(describe()));
    forAppending_ = !readRows;
    fetched_ = false;
    try {
        readSnapshot(readRows);
    } catch (...) {
        columns_.clear();
        kinds_.clear();
        rows_.clear();
        fetched_ = false;
        throw;
    }
    state_ = State::Browse;
    emit stateChanged(state_);
    emit reset();
}

void Dataset::readSnapshot(bool readRows) {
    if (!table_.isEmpty()) {
        // A table opens only when it has every column the program needs.
        const Schema::Table* wanted = Schema::instance().table(table_);
        QSqlQuery info = db_.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table_));
        QStringList present;
        while (info.next())
            present << info.value(1).toString();
        info.finish();
        if (present.isEmpty())
            throw DbError(QStringLiteral("Tabela \"%1\" não encontrada.").arg(table_));
        if (wanted) {
            for (const Schema::Column& c : wanted->columns) {
                const bool found = std::any_of(present.begin(), present.end(),
                                               [&](const QString& p) { return same(p, c.name); });
                if (!found)
                    throw DbError(QStringLiteral("Tabela \"%1\": campo \"%2\" não encontrado.")
                                      .arg(table_, c.name));
            }
        }
        if (!readRows) {
            // Its fields are known without reading its rows.
            QSqlQuery query = db_.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table_));
            readColumns(query.record());
            query.finish();
        }
    }
    // A statement that is not a table is always run, even when appending, because its columns are
    // known only from its result.
    if (readRows || table_.isEmpty())
        fetch();
}

// For statements that return no rows; any open snapshot is closed first, and the count of changed
// rows comes back.
int Dataset::execSql() {
    close();
    QSqlQuery query = db_.exec(sql_, params_);
    const int changed = query.numRowsAffected();
    query.finish();
    return changed;
}

// Runs the statement with the dataset's parameters, adding ORDER BY key for a table so rows come
// in key order. Rows gather in a local list and replace rows_ only after the whole read succeeded.
// Afterwards the first row is current (or -1 when empty), bof is true and eof is true only for an
// empty result.
void Dataset::fetch() const {
    QString sql = sql_;
    if (!table_.isEmpty()) {
        const QString key = keyColumn();
        if (!key.isEmpty())
            sql += QStringLiteral(" ORDER BY %1").arg(key);
    }
    QSqlQuery query = db_.exec(sql, params_);
    // The record gives column names before any row is read.
    const QSqlRecord record = query.record();
    readColumns(record);
    QList<QVariantList> rows;
    const int count = record.count();
    while (query.next()) {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i)
            row << query.value(i);
        rows << std::move(row);
    }
    // A read that stops on an error (a lock, a damaged page) is no snapshot.
    if (query.lastError().isValid())
        throw DbError(query.lastError().text(), sql);
    query.finish();
    rows_ = std::move(rows);
    fetched_ = true;
    current_ = rows_.isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.isEmpty();
}

// Kind resolution per column: declared kind, else the kind Schema gives the source table's column.
// For "SELECT SUM(valor) AS total FROM x" the column total has no table name, so it stays Unknown
// unless declared.
void Dataset::readColumns(const QSqlRecord& record) const {
    QStringList columns;
    QList<FieldKind> kinds;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField column = record.field(i);
        columns << column.name();
        // A declared kind first; then the kind of the table column the result comes from. An
        // expression (a sum, a count) has no table: it is read as the engine returns it.
        FieldKind kind = declared_.value(lower(column.name()), FieldKind::Unknown);
        if (kind == FieldKind::Unknown && !column.tableName().isEmpty())
            if (const Schema::Table* t = Schema::instance().table(column.tableName()))
                if (const Schema::Column* c = t->column(column.name()))
                    kind = c->kind;
        kinds << kind;
    }
    columns_ = columns;
    kinds_ = kinds;
}

// Called from the const getters; the const_cast is only to emit reset so views show the rows just
// read.
void Dataset::ensureFetched() const {
    if (!isActive() || fetched_)
        return;
    // A table opened for appending, looked at for the first time.
    fetch();
    emit const_cast<Dataset*>(this)->reset();
}

// Drops the snapshot and any pending edit without posting it.
void Dataset::close() {
    if (!isActive())
        return;
    rows_.clear();
    columns_.clear();
    kinds_.clear();
    buffer_.clear();
    modified_.clear();
    fetched_ = false;
    current_ = -1;
    eof_ = bof_ = true;
    setState(State::Inactive);
    emit reset();
}

// Reopens in the same mode (appending stays appending) and returns to the same row index if it
// still exists. It restores the index, not the record: rows added or removed meanwhile shift which
// record that is. A pending edit is discarded by close.
void Dataset::refresh() {
    const int row = rowsRead() ? current_ : -1;
    const bool forAppending = forAppending_;
    close();
    openRows(!forAppending);
    if (row >= 0 && row < recordCount())
        moveTo(row);
}

// Emits only on a real change.
void Dataset::setState(State s) {
    if (state_ == s)
        return;
    state_ = s;
    emit stateChanged(s);
}

// Each position getter reads the rows first, so an appending dataset reports real counts.
int Dataset::recordCount() const {
    ensureFetched();
    return static_cast<int>(rows_.size());
}

int Dataset::recNo() const {
    ensureFetched();
    return current_;
}

bool Dataset::eof() const {
    ensureFetched();
    return eof_;
}

bool Dataset::bof() const {
    ensureFetched();
    return bof_;
}

// Rejects only an inactive dataset; Edit and Insert pass.
void Dataset::requireBrowse(const char* action) const {
    if (state_ == State::Inactive)
        throw Error(QStringLiteral("%1: conjunto de dados fechado (%2).")
                        .arg(describe(), QString::fromLatin1(action)));
}

// Posting happens before moving; if post throws, the position is unchanged. The target is clamped:
// with 5 rows, moveTo(7) lands on row 4 with eof true, moveTo(-1) on row 0 with bof true.
// currentChanged is emitted only when the index changes.
void Dataset::moveTo(int row) {
    requireBrowse("mover");
    ensureFetched();
    // Leaving a changed row posts it; staying on the row being edited keeps its changes pending.
    if (state_ == State::Insert || (state_ == State::Edit && row != current_))
        post();
    if (rows_.isEmpty()) {
        current_ = -1;
        eof_ = bof_ = true;
        return;
    }
    const int target = std::clamp(row, 0, static_cast<int>(rows_.size()) - 1);
    eof_ = row > target;
    bof_ = row < target;
    if (target != current_) {
        current_ = target;
        emit currentChanged(current_);
    }
}

// moveTo(0) on row 0 leaves bof false, so it is forced.
void Dataset::first() {
    moveTo(0);
    bof_ = true;
}

// On an empty dataset this asks for row -1, which moveTo handles as empty.
void Dataset::last() {
    moveTo(recordCount() - 1);
    eof_ = true;
}

// From the last row, next asks for one past the end, which clamps back and sets eof; a loop of
// while (!eof()) ... next() ends this way.
void Dataset::next() {
    ensureFetched();
    moveTo(current_ + 1);
}

void Dataset::prior() {
    ensureFetched();
    moveTo(current_ - 1);
}

// No read is needed: an appending table already has its columns from the LIMIT 0 query.
QStringList Dataset::fieldNames() const {
    return columns_;
}

// The first match wins, so of two result columns with one name only the first is reachable.
int Dataset::columnIndex(const QString& field) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (same(columns_[i], field))
            return i;
    return -1;
}

int Dataset::requireColumn(const QString& field) const {
    if (!isActive())
        throw Error(QStringLiteral("%1: conjunto de dados fechado.").arg(describe()));
    const int i = columnIndex(field);
    if (i < 0)
        throw Error(QStringLiteral("%1: campo \"%2\" não encontrado.").arg(describe(), field));
    return i;
}

bool Dataset::hasField(const QString& field) const {
    return columnIndex(field) >= 0;
}

// An unknown field gives Unknown instead of throwing.
FieldKind Dataset::fieldKind(const QString& field) const {
    const int i = columnIndex(field);
    return i < 0 ? FieldKind::Unknown : kinds_[i];
}

bool Dataset::isKeyField(const QString& field) const {
    const QString key = keyColumn();
    return !key.isEmpty() && same(key, field);
}

// While editing, the buffer is returned so reads show pending changes. Without a current row a
// static empty list is returned, which value turns into an invalid QVariant.
const QVariantList& Dataset::currentRow() const {
    static const QVariantList none;
    if (isEditing())
        return buffer_;
    ensureFetched();
    if (current_ < 0 || current_ >= rows_.size())
        return none;
    return rows_[current_];
}

// Null stays null whatever the kind; Float, Text and Unknown come as the engine returned them.
QVariant Dataset::typed(const QVariant& raw, FieldKind kind) const {
    if (raw.isNull())
        return {};
    switch (kind) {
    case FieldKind::Money:
        return QVariant::fromValue(storedMoney(raw));
    case FieldKind::Date:
        return dateTimeFrom(raw);
    case FieldKind::Integer:
        return raw.toLongLong();
    default:
        return raw;
    }
}

QVariant Dataset::value(const QString& field) const {
    const int i = requireColumn(field);
    const QVariantList& row = currentRow();
    return i < row.size() ? typed(row[i], kinds_[i]) : QVariant();
}

// Reads any row without moving. Only in Edit does the current row read from the buffer; an Insert
// buffer belongs to no row index.
QVariant Dataset::valueAt(int row, const QString& field) const {
    const int i = requireColumn(field);
    ensureFetched();
    if (state_ == State::Edit && row == current_)
        return typed(buffer_[i], kinds_[i]);
    if (row < 0 || row >= rows_.size())
        return {};
    return typed(rows_[row][i], kinds_[i]);
}

bool Dataset::isNull(const QString& field) const {
    return value(field).isNull();
}

QString Dataset::asString(const QString& field) const {
    const int i = requireColumn(field);
    const QVariantList& row = currentRow();
    return i < row.size() ? textOf(row[i], i) : QString();
}

// Null gives 0. Money gives whole units with the fraction dropped toward zero; anything else goes
// through its text, so "1.5" or a date throws.
qint64 Dataset::asInteger(const QString& field) const {
    const QVariant v = value(field);
    if (v.isNull())
        return 0;
    if (v.canConvert<Money>() && v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().units() / Money::Scale;
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um valor inteiro válido").arg(v.toString()));
    return n;
}

// A non-Money value is parsed from its text, so a Float column can be read as money.
Money Dataset::asMoney(const QString& field) const {
    const QVariant v = value(field);
    if (v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    if (const auto m = Money::parse(v.toString()))
        return *m;
    throw Error(QStringLiteral("'%1' não é um valor monetário válido").arg(v.toString()));
}

// Non-date values go through QVariant's own conversion; the time part is dropped.
QDate Dataset::asDate(const QString& field) const {
    return value(field).toDateTime().date();
}

// Float text uses 15 significant digits in br::locale without group separators or no-break spaces;
// 'g' may switch to exponent form for very large or small numbers. A Date without format shows the
// date alone at midnight, date and time otherwise.
QString Dataset::textOf(const QVariant& raw, int column) const {
    const QVariant v = typed(raw, kinds_[column]);
    if (v.isNull())
        return {};
    const QString format = formats_.value(lower(columns_[column]));
    switch (kinds_[column]) {
    case FieldKind::Money:
        return format.isEmpty() ? v.value<Money>().toString() : v.value<Money>().format(format);
    case FieldKind::Date: {
        const QDateTime dt = v.toDateTime();
        if (!format.isEmpty())
            return dt.toString(format);
        return dt.time() == QTime(0, 0) ? br::date(dt.date()) : br::dateTime(dt);
    }
    case FieldKind::Float:
        return br::locale()
            .toString(v.toDouble(), 'g', 15)
            .remove(QChar(0xA0))
            .remove(br::locale().groupSeparator());
    default:
        return v.toString();
    }
}

QString Dataset::displayText(const QString& field) const {
    return asString(field);
}

QString Dataset::displayTextAt(int row, const QString& field) const {
    const int i = requireColumn(field);
    ensureFetched();
    if (state_ == State::Edit && row == current_)
        return textOf(buffer_[i], i);
    if (row < 0 || row >= rows_.size())
        return {};
    return textOf(rows_[row][i], i);
}

// Turns a value given by the program into what is written. Any string, even a null one, given to a
// Text field is kept as text, so it is written as '' and never as NULL. For Money, integers are
// whole money (3 becomes 3 × Scale units), unlike storedMoney, which reads stored integers as
// units.
QVariant Dataset::storageValue(const QVariant& value, int column) const {
    const FieldKind kind = kinds_[column];
    // A text given to a text field is stored as given, an empty one as an empty text.
    if (kind == FieldKind::Text && value.isValid() && value.metaType().id() == QMetaType::QString)
        return value.toString().isNull() ? QStringLiteral("") : value.toString();
    if (value.isNull() || !value.isValid())
        return QVariant();
    const QString name = columns_[column];
    const QMetaType type = value.metaType();
    switch (kind) {
    case FieldKind::Money: {
        if (type == QMetaType::fromType<Money>())
            return value.value<Money>().units();
        if (type.id() == QMetaType::Int || type.id() == QMetaType::LongLong ||
            type.id() == QMetaType::UInt || type.id() == QMetaType::ULongLong)
            return value.toLongLong() * Money::Scale;
        if (type.id() == QMetaType::Double)
            return qRound64(value.toDouble() * Money::Scale);
        const QString text = value.toString();
        if (text.trimmed().isEmpty())
            return QVariant();
        if (const auto m = Money::parse(text))
            return m->units();
        throw Error(QStringLiteral("'%1' não é um valor monetário válido").arg(text));
    }
    // Blank text clears the field; anything else must parse as a date and is written in isoText
    // form.
    case FieldKind::Date: {
        if (type.id() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return QVariant();
        const QDateTime dt = dateTimeFrom(value);
        if (!dt.isValid())
            throw Error(QStringLiteral("'%1' não é uma data válida").arg(value.toString()));
        return isoText(dt);
    }
    // Goes through text, so " 42 " and a double 42.0 give 42, while "4.2" throws naming the field.
    case FieldKind::Integer: {
        if (type.id() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return QVariant();
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw Error(QStringLiteral("'%1' não é um valor inteiro válido para o campo %2")
                            .arg(value.toString(), name));
        return n;
    }
    case FieldKind::Text:
        return value.toString();
    default:
        return value;
    }
}

// The value is converted before the buffer changes, so a throw leaves the edit as it was.
// Autonumber columns of the update table are refused. In Insert, rowChanged carries the row that
// was current before append.
void Dataset::setValue(const QString& field, const QVariant& v) {
    const int i = requireColumn(field);
    if (!isEditing())
        throw Error(
            QStringLiteral("%1: o conjunto de dados não está em modo de edição ou inclusão.")
                .arg(describe()));
    if (const Schema::Table* t = Schema::instance().table(updateTable()))
        if (const Schema::Column* c = t->column(columns_[i]); c && c->autoNumber)
            throw Error(QStringLiteral("O campo '%1' não pode ser modificado.").arg(columns_[i]));
    buffer_[i] = storageValue(v, i);
    modified_.insert(i);
    emit fieldChanged(columns_[i]);
    emit rowChanged(current_);
}

// A table name is used as is; otherwise the statement must be "select … from name" with at most a
// where or order by, e.g. "SELECT * FROM clientes WHERE ativo = 1" gives "clientes". The excluded
// words are searched in the whole text, column names and string literals included, and any of them
// makes the dataset read-only; so does a list of tables after from.
QString Dataset::updateTable() const {
    if (!table_.isEmpty())
        return table_;
    static const QRegularExpression single(
        QStringLiteral("^\\s*select\\s+.+?\\s+from\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(?:where\\b.*|"
                       "order\\s+by\\b.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression notSingle(
        QStringLiteral("\\b(join|group\\s+by|union|having|sum|count|max|min|avg|distinct)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = single.match(sql_);
    if (!m.hasMatch() || notSingle.match(sql_).hasMatch())
        return {};
    return m.captured(1);
}

// Empty when Schema does not know the table, which makes post and deleteCurrent refuse.
QString Dataset::keyColumn() const {
    const Schema::Table* t = Schema::instance().table(updateTable());
    return t ? t->key() : QString();
}

// Already editing is not an error; the call just returns.
void Dataset::edit() {
    requireBrowse("editar");
    ensureFetched();
    if (state_ != State::Browse)
        return;
    if (rows_.isEmpty() || current_ < 0)
        throw Error(QStringLiteral("%1: não há registro para alterar.").arg(describe()));
    buffer_ = rows_[current_];
    modified_.clear();
    setState(State::Edit);
}

// A pending edit or insert is posted first; if that throws, nothing changes. The new row exists
// only in the buffer, all nulls, until post.
void Dataset::append() {
    requireBrowse("incluir");
    if (state_ != State::Browse)
        post();
    buffer_ = QVariantList(columns_.size());
    modified_.clear();
    setState(State::Insert);
}

// rows_ needs no undo, because edits are written only into the buffer.
void Dataset::cancel() {
    if (!isEditing())
        return;
    buffer_.clear();
    modified_.clear();
    setState(State::Browse);
    emit rowChanged(current_);
}

// updatingRecord is emitted while still editing, so a handler can still call setValue. Any throw
// below leaves the state and buffer as they were, for the caller to fix or cancel.
void Dataset::post() {
    if (!isEditing())
        return;
    emit updatingRecord();
    const QString table = updateTable();
    const QString key = keyColumn();
    if (table.isEmpty() || key.isEmpty() || columnIndex(key) < 0)
        throw Error(
            QStringLiteral("%1: este conjunto de dados não pode ser alterado.").arg(describe()));
    const int keyIndex = columnIndex(key);

    // Only fields set with setValue are written, so the rest take the table's defaults; with none,
    // DEFAULT VALUES. Parameters are named by column index (:v3), never by column name.
    if (state_ == State::Insert) {
        QStringList names, holders;
        QVariantMap params;
        for (int i : modified_) {
            names << QStringLiteral("\"%1\"").arg(columns_[i]);
            holders << QStringLiteral(":v%1").arg(i);
            params.insert(QStringLiteral("v%1").arg(i), buffer_[i]);
        }
        const QString sql = names.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(table, names.join(QLatin1String(", ")),
                                           holders.join(QLatin1String(", ")));
        // The new row is read back by the key equal to the engine's last insert id, to pick up
        // defaults and autonumbers; if nothing is found every field stays null.
        const QVariant id = db_.exec(sql, params).lastInsertId();
        QSqlQuery row = db_.exec(QStringLiteral("SELECT * FROM %1 WHERE %2 = :k").arg(table, key),
                                 {{QStringLiteral("k"), id}});
        QVariantList stored(columns_.size());
        if (row.next()) {
            const QSqlRecord record = row.record();
            for (int i = 0; i < columns_.size(); ++i) {
                const int at = record.indexOf(columns_[i]);
                stored[i] = at >= 0 ? row.value(at) : buffer_[i];
            }
        }
        row.finish();
        buffer_.clear();
        modified_.clear();
        // The current row stays where it was.
        if (!fetched_) {
            // The rows were never read: they are read, the new one with them, when looked at.
            setState(State::Browse);
            return;
        }
        // The new row goes at the end, out of key order until the next refresh.
        rows_ << stored;
        current_ = static_cast<int>(rows_.size()) - 1;
        eof_ = bof_ = false;
        setState(State::Browse);
        emit rowInserted(current_);
        emit currentChanged(current_);
        return;
    }

    // With nothing modified no statement runs; the dataset just returns to Browse.
    if (!modified_.isEmpty()) {
        QStringList sets;
        QVariantMap params;
        for (int i : modified_) {
            sets << QStringLiteral("\"%1\" = :v%2").arg(columns_[i]).arg(i);
            params.insert(QStringLiteral("v%1").arg(i), buffer_[i]);
        }
        // The key comes from the stored row, not the buffer, so the WHERE finds the record as it
        // was read.
        params.insert(QStringLiteral("k"), rows_[current_][keyIndex]);
        QSqlQuery update = db_.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :k")
                                        .arg(table, sets.join(QLatin1String(", ")), key),
                                    params);
        if (update.numRowsAffected() == 0)
            throw DbError(QStringLiteral("O registro não foi encontrado para ser alterado; ele "
                                         "pode ter sido excluído por outra estação."));
        // The stored row becomes the buffer, holding storage forms that typed reads like fetched
        // values.
        rows_[current_] = buffer_;
    }
    buffer_.clear();
    modified_.clear();
    setState(State::Browse);
    emit rowChanged(current_);
}

// An unsaved insert is simply discarded; a pending edit is cancelled, not posted, before the
// delete.
void Dataset::deleteCurrent() {
    requireBrowse("excluir");
    ensureFetched();
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (rows_.isEmpty() || current_ < 0)
        throw Error(QStringLiteral("%1: não há registro para excluir.").arg(describe()));
    const QString table = updateTable();
    const QString key = keyColumn();
    const int keyIndex = columnIndex(key);
    if (table.isEmpty() || key.isEmpty() || keyIndex < 0)
        throw Error(
            QStringLiteral("%1: este conjunto de dados não pode ser alterado.").arg(describe()));
    // The record is found by the key of the stored row; when no row is deleted the snapshot keeps
    // it and the call throws.
    QSqlQuery removal = db_.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = :k").arg(table, key),
                                 {{QStringLiteral("k"), rows_[current_][keyIndex]}});
    if (removal.numRowsAffected() == 0)
        throw DbError(QStringLiteral("O registro não foi encontrado para ser excluído; ele pode "
                                     "ter sido excluído por outra estação."));
    const int removed = current_;
    rows_.removeAt(removed);
    // The index now points at the following record, or at the new last one: deleting row 2 of 3
    // leaves row 1 current.
    if (current_ >= rows_.size())
        current_ = static_cast<int>(rows_.size()) - 1;
    eof_ = rows_.isEmpty();
    bof_ = rows_.isEmpty();
    emit rowRemoved(removed);
    emit currentChanged(current_);
}

// Searches from the first row and moves to the first match, which posts any pending edit through
// moveTo. Null fields never match. Money compares units after converting the wanted value by
// storageValue, which throws on unparsable text; Integer compares numbers; other kinds compare
// text with the given case rule. Returns false without moving when nothing matches.
bool Dataset::locate(const QString& field, const QVariant& wanted, Qt::CaseSensitivity cs) {
    const int i = requireColumn(field);
    ensureFetched();
    const FieldKind kind = kinds_[i];
    for (int r = 0; r < rows_.size(); ++r) {
        const QVariant v = typed(rows_[r][i], kind);
        bool match = false;
        if (kind == FieldKind::Money) {
            const QVariant storage = storageValue(wanted, i);
            match = !v.isNull() && !storage.isNull() &&
                    v.value<Money>().units() == storage.toLongLong();
        } else if (kind == FieldKind::Integer) {
            match = !v.isNull() && v.toLongLong() == wanted.toLongLong();
        } else {
            match = !v.isNull() && v.toString().compare(wanted.toString(), cs) == 0;
        }
        if (match) {
            moveTo(r);
            return true;
        }
    }
    return false;
}
