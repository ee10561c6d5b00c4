// The catalog's errors, its prepared statements and their cache, and the
// building blocks every query and update is made of.
#include "VeskarCore/Catalog/Catalog.h"

#include "VeskarCore/Catalog/Private/CatalogQuery.h"

#include <sqlite3.h>
#include <utility>

namespace {

// SQLite keeps only the latest message of a connection, so this is read before any other call on
// it.
QString connectionMessage(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

}  // namespace

// MARK: errors and statements

Catalog::CatalogError::CatalogError(QString message, Kind kind, int resultCode)
    : kind_(kind), resultCode_(resultCode), message_(std::move(message)),
      printed_("catalogue: " + message_.toStdString()) {}

// Holds the catalog's lock for as long as the statement lives. prepare still has its own Hold at
// this point, so the lock is never let go in between.
Catalog::Statement::Statement(sqlite3_stmt* stmt, Catalog& catalog, QByteArray cacheKey)
    : catalog_(&catalog), stmt_(stmt), key_(std::move(cacheKey)), db_(catalog.db_) {
    catalog.acquire();
}

// The source is left with neither catalog nor statement, so its destructor does nothing and each
// acquire meets one release. A refusal moves along: a refused statement stays refused.
Catalog::Statement::Statement(Statement&& other) noexcept
    : catalog_(std::exchange(other.catalog_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)),
      key_(std::move(other.key_)), db_(other.db_), refusal_(std::move(other.refusal_)) {}

Catalog::Statement::~Statement() {
    if (stmt_) {
        // Given back while the lock is still held: the cache is the lock's.
        if (catalog_ && !key_.isEmpty()) catalog_->giveBack(std::move(key_), stmt_);
        else sqlite3_finalize(stmt_);
    }
    if (catalog_) catalog_->release();
}

// Values go to parameters 1, 2, 3 and on, in order. Numbered parameters fit this too: in
// setHashIfUnchanged the seventh value fills every ?7. A value too many is out of range for SQLite
// and ends in refuse.
void Catalog::Statement::bind(const std::vector<Value>& values) {
    int index = 1;
    for (const Value& value : values) {
        const int rc = std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    return sqlite3_bind_null(stmt_, index);
                } else if constexpr (std::is_same_v<T, QString>) {
                    const QByteArray utf8 = v.toUtf8();
                    // SQLITE_TRANSIENT makes SQLite copy the bytes, as utf8 is gone when this
                    // branch returns.
                    return sqlite3_bind_text64(stmt_, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                               SQLITE_TRANSIENT, SQLITE_UTF8);
                } else if constexpr (std::is_same_v<T, int64_t>) {
                    return sqlite3_bind_int64(stmt_, index, v);
                } else {
                    return sqlite3_bind_double(stmt_, index, v);
                }
            },
            value.variant());
        if (rc != SQLITE_OK) refuse(index, rc);
        ++index;
    }
}

void Catalog::Statement::refuse(int index, int rc) {
    // A statement with a parameter left unbound or half bound never runs: it
    // would write NULL where a value was meant.
    sqlite3_clear_bindings(stmt_);
    QString parameter = QString::number(index);
    // A plain "?" has no name and is reported by its number alone; ?7 is reported as "7 (?7)".
    if (const char* name = sqlite3_bind_parameter_name(stmt_, index))
        parameter += QStringLiteral(" (%1)").arg(QString::fromUtf8(name));
    refusal_ = QStringLiteral("can't bind parameter %1 of %2: %3, in: %4")
                   .arg(parameter)
                   .arg(sqlite3_bind_parameter_count(stmt_))
                   .arg(QString::fromUtf8(sqlite3_errstr(rc)), QString::fromUtf8(sqlite3_sql(stmt_)));
    throw CatalogError(refusal_);
}

// True means a row is ready to read, false that the statement has finished. Everything else
// throws, a busy database included. A refusal is thrown again at each step until clearBindings
// forgets it.
bool Catalog::Statement::step() {
    if (!refusal_.isEmpty()) throw CatalogError(refusal_);
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw CatalogError(connectionMessage(db_), CatalogError::Kind::sql, sqlite3_extended_errcode(db_));
}

// Rewinds the statement but keeps its bindings; clearBindings does the opposite, so reuse with new
// values takes both.
void Catalog::Statement::reset() { sqlite3_reset(stmt_); }
void Catalog::Statement::clearBindings() {
    sqlite3_clear_bindings(stmt_);
    refusal_.clear();
}

// Ask this before reading the column as text: a conversion leaves the reported type undefined. The
// optional readers below keep to that order.
bool Catalog::Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

QString Catalog::Statement::text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!bytes) return {};
    return QString::fromUtf8(bytes, sqlite3_column_bytes(stmt_, column));
}

// NULL reads as 0 here and as 0.0 in real, so a column that may be NULL needs isNull first.
int64_t Catalog::Statement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }
double Catalog::Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::optional<QString> Catalog::Statement::optionalText(int column) const {
    if (isNull(column)) return std::nullopt;
    return text(column);
}

std::optional<double> Catalog::Statement::optionalReal(int column) const {
    if (isNull(column)) return std::nullopt;
    return real(column);
}

std::optional<Date> Catalog::Statement::optionalDate(int column) const {
    if (isNull(column)) return std::nullopt;
    return Date::fromUnix(real(column));
}

// MARK: building blocks

void Catalog::exec(const QString& sql) {
    Hold hold(*this);
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // Copied before sqlite3_free takes the buffer away.
    const QString message = error ? QString::fromUtf8(error) : QStringLiteral("?");
    sqlite3_free(error);
    if (rc != SQLITE_OK) throw CatalogError(message, CatalogError::Kind::sql, sqlite3_extended_errcode(db_));
}

Catalog::Statement Catalog::prepare(const QString& sql) {
    Hold hold(*this);
    QByteArray utf8 = sql.toUtf8();
    if (auto found = idle_.find(utf8); found != idle_.end()) {
        // The statement leaves the cache while in use, so two live statements with the same SQL
        // never share one handle. With one idle copy, the first prepare takes it and the second
        // compiles its own; once both are given back, two are idle, if the limit allows.
        sqlite3_stmt* stmt = found->back();
        found->pop_back();
        if (found->empty()) idle_.erase(found);
        --idleCount_;
        return Statement(stmt, *this, std::move(utf8));
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                      &stmt, nullptr);
    // SQL that is empty or only a comment compiles without error to no statement, and is refused
    // here as well.
    if (rc != SQLITE_OK || !stmt) {
        sqlite3_finalize(stmt);
        throw CatalogError(connectionMessage(db_) + QStringLiteral(" in: ") + sql, CatalogError::Kind::sql,
                           sqlite3_extended_errcode(db_));
    }
    return Statement(stmt, *this, std::move(utf8));
}

void Catalog::giveBack(QByteArray key, sqlite3_stmt* stmt) {
    // A statement left part-way through its rows, or after an error, is reset
    // here; what it was bound to is never carried into its next use.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // A full cache keeps what it has and drops the newcomer.
    if (idleCount_ >= statementCacheLimit) {
        sqlite3_finalize(stmt);
        return;
    }
    idle_[std::move(key)].push_back(stmt);
    ++idleCount_;
}

// Reaches idle statements only. One still in use comes back through giveBack later and is cached
// then.
void Catalog::dropStatements() {
    Hold hold(*this);
    for (auto& statements : idle_)
        for (sqlite3_stmt* stmt : statements) sqlite3_finalize(stmt);
    idle_.clear();
    idleCount_ = 0;
}

int Catalog::cachedStatements() const {
    auto& self = const_cast<Catalog&>(*this);
    Hold hold(self);
    return idleCount_;
}


int64_t Catalog::update(const QString& sql, const std::vector<Value>& values) {
    Statement statement = prepare(sql);
    statement.bind(values);
    statement.step();
    // Read while the statement still holds the lock, so no other thread's write can replace the
    // count. One step is enough for a write that returns no rows. An UPDATE that matches nothing
    // gives 0, which writeHash relies on.
    return sqlite3_changes64(db_);
}

void Catalog::allOrNothing(const std::function<void()>& work) {
    Hold hold(*this);
    // Autocommit on means that no transaction is open, so a real one is begun. Inside an open one,
    // a savepoint undoes only this work and leaves the outer transaction's earlier writes in
    // place. ROLLBACK TO keeps the savepoint itself, hence the RELEASE after it.
    if (sqlite3_get_autocommit(db_)) {
        transaction(work);
        return;
    }
    exec(QStringLiteral("SAVEPOINT all_or_nothing"));
    try {
        work();
        exec(QStringLiteral("RELEASE all_or_nothing"));
    } catch (...) {
        // Its own failure is the transaction's to meet: the first error is thrown.
        sqlite3_exec(db_, "ROLLBACK TO all_or_nothing; RELEASE all_or_nothing", nullptr, nullptr, nullptr);
        throw;
    }
}

// nullopt means no row at all. A NULL in the first row gives 0, as with MAX over an empty table.
std::optional<int64_t> Catalog::intValue(const QString& sql) {
    const auto values = query<int64_t>(sql, {}, [](const Statement& row) { return row.int64(0); });
    if (values.empty()) return std::nullopt;
    return values.front();
}

