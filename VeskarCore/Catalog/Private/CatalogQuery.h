#pragma once
// Private to the catalog: the templates its queries and updates are made of.

#include "VeskarCore/Catalog/Catalog.h"

template <class Record, class Read>
std::vector<Record> Catalog::query(const QString& sql, const std::vector<Value>& values, Read read) {
    Statement statement = prepare(sql);
    statement.bind(values);
    std::vector<Record> records;
    while (statement.step()) records.push_back(read(statement));
    return records;
}

template <class Work>
void Catalog::noting(const QString& drive, CatalogChanges what, Work work) {
    // The note is made after the statement, whether it succeeded or not; it is
    // told once the lock is let go.
    Hold hold(*this);
    try {
        work();
    } catch (...) {
        note(drive, what);
        throw;
    }
    note(drive, what);
}
