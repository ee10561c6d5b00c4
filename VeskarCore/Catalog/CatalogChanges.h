#pragma once
#include <QFlags>
#include <QObject>
#include <QString>

// Which rows of one drive changed.
enum class CatalogChange {
    // The drive's own row: added, renamed, its role, medium, space, last-seen
    // time or file counts.
    drive = 1,
    // Its folder list.
    folders = 2,
    // Its file rows were added, replaced or removed (their fingerprints may
    // come and go with them).
    files = 4,
    // Only fingerprints of existing file rows were set or cleared.
    fingerprints = 8,
};
Q_DECLARE_FLAGS(CatalogChanges, CatalogChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(CatalogChanges)

// Tells subscribers what the catalog changed, per drive. Each write outside a
// transaction is told when it has run; a transaction's writes are told once,
// when it ends (committed or rolled back: a listener rereads what it needs).
// A write that failed is told too, since it may have changed part of a row
// set. `changed` is emitted on the writing thread after the catalog's lock has
// been released, so a listener may call the catalog; connect with a queued
// connection to receive it on another thread. Listeners must not throw.
class CatalogWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void changed(const QString& drive, CatalogChanges what);
};
