#pragma once
#include "VeskarModel/AppModelRecords.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The question what a new drive is for: the one asked now (the role prompt)
// and the drives waiting their turn behind it, each asked once, in the order
// they came. The model owns one (roleQuestions()) and announces `changed` as
// Field::rolePrompt.
class RoleQuestions final : public QObject {
    Q_OBJECT

public:
    using PendingDrive = ModelRecords::PendingDrive;

    explicit RoleQuestions(QObject* parent = nullptr) : QObject(parent) {}
    RoleQuestions(const RoleQuestions&) = delete;
    RoleQuestions& operator=(const RoleQuestions&) = delete;

    // The question asked now, and those waiting behind it.
    const std::optional<PendingDrive>& asked() const { return asked_; }
    const std::vector<PendingDrive>& waiting() const { return waiting_; }
    // Asks about the drive now when nothing is asked, else it waits its turn
    // (once: a drive seen again keeps its place, at its newer mount point).
    void ask(const PendingDrive& drive);
    // The question shown (none: it goes; those waiting stay).
    void setAsked(std::optional<PendingDrive> drive);
    // The drive was answered: the question moves on when it was the one
    // asked (or none was), and it waits no longer.
    void answered(const QString& id);
    // The volumes at these paths went: their questions go, the one asked moving on.
    void vanished(const QSet<QString>& paths);
    // Whether the drive is asked about or waits to be.
    bool holds(const QString& id) const;
    // Where the drives asked about are mounted.
    QStringList mounts() const;

    // Seam for tests and previews: the questions as if asked, announcing nothing.
    void standIn(std::optional<PendingDrive> asked, std::vector<PendingDrive> waiting) {
        asked_ = std::move(asked);
        waiting_ = std::move(waiting);
    }

signals:
    // The question asked now was set (equal or not).
    void changed();

private:
    void moveOn();

    std::optional<PendingDrive> asked_;
    std::vector<PendingDrive> waiting_;
};
