/*
 * Answers questions about a copy's plan and report, and turns both into JSON and back. The queries
 * compute from the lists and the source variant on each call and keep no totals, so they follow
 * any later change to those lists. Plans are stored through a flat record: writing flattens the
 * three kinds of source into it with the plan's own queries, and reading checks that the fields
 * agree before it rebuilds one kind. Items, outcomes and reports go through tables of keys, and a
 * result is stored as a named case. The stored form holds less than the values in memory, so a
 * plan or report read back can differ from the one written.
 */
#include "VeskarCore/Copy/VerifiedCopyRecords.h"

#include "Common/JsonCases.h"
#include "Common/JsonRecord.h"

#include <QHash>
#include <algorithm>
#include <set>

namespace VerifiedCopy {

// Covers the same eight fields that Item's defaulted equality compares, so equal items get equal
// hashes. A field added to Item may be left out here at the cost of more collisions, but a field
// taken out of the equality must be taken out here too.
size_t ItemHash::operator()(const Item& i) const noexcept {
    size_t seed = 0;
    // The shifts of the running seed make the order count: two items with source and name swapped
    // generally hash differently.
    auto mix = [&seed](size_t h) { seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    // Presence is mixed in as its own value, so an absent optional and one whose value hashes to 0
    // take different steps. The argument is evaluated before the call, which is why the callers
    // test the optional before dereferencing it.
    auto mixOptional = [&](bool present, size_t h) {
        mix(present ? 1 : 0);
        if (present) mix(h);
    };
    mix(qHash(i.source));
    mix(qHash(i.name));
    mix(std::hash<int64_t>{}(i.size));
    mixOptional(i.hash.has_value(), i.hash ? qHash(*i.hash) : 0);
    mix(std::hash<int64_t>{}(i.mtimeNs));
    mix(qHash(i.folder));
    mixOptional(i.fileID.has_value(), i.fileID ? std::hash<uint64_t>{}(*i.fileID) : 0);
    mixOptional(i.xmlFor.has_value(), i.xmlFor ? qHash(*i.xmlFor) : 0);
    return seed;
}

QStringList Plan::problemTexts() const {
    QStringList out;
    for (const PlanProblem& p : problems) out << p.sentence;
    return out;
}

QString Plan::sourceName() const {
    if (const auto* c = from<CardSource>()) return c->card.name;
    if (const auto* f = from<FolderSource>()) return f->name;
    // Card and folder are ruled out by now, so the variant must hold a backup; a fourth kind of
    // source would make std::get throw here and in sourceMount.
    return std::get<BackupSource>(source).working.name;
}

QString Plan::sourceOpens() const {
    if (const auto* c = from<CardSource>()) return c->card.opens();
    if (const auto* b = from<BackupSource>()) return b->working.opens();
    // Only a folder gets here; it has no separate opening, and from_json refuses a stored folder
    // plan that claims one.
    return sourceName();
}

QString Plan::sourceUUID() const {
    if (const auto* c = from<CardSource>()) return c->card.uuid;
    if (const auto* b = from<BackupSource>()) return b->working.uuid;
    return {};
}

QString Plan::sourceMount() const {
    if (const auto* c = from<CardSource>()) return c->card.mount;
    if (const auto* f = from<FolderSource>()) return f->folder;
    return std::get<BackupSource>(source).working.mount;
}

// The set removes duplicates and sorts in one go. Only items count: a folder that appears in
// clashes alone is not listed.
QStringList Plan::folders() const {
    std::set<QString> seen;
    for (const Item& i : items) seen.insert(i.folder);  // QString orders by UTF-16 code units
    QStringList out;
    for (const QString& f : seen) out << f;
    return out;
}

// Counts companions among items and clashes alike, because fileCount subtracts this from the size
// of both lists. With 5 items, 2 of them companions, and 1 plain clash, fileCount gives 6 - 2 = 4.
int Plan::xmlCount() const {
    auto isXml = [](const Item& i) { return i.xmlFor.has_value(); };
    return static_cast<int>(std::count_if(items.begin(), items.end(), isXml) +
                            std::count_if(clashes.begin(), clashes.end(), isXml));
}

int Plan::fileCount() const { return static_cast<int>(items.size() + clashes.size()) - xmlCount(); }

std::vector<Outcome> Report::copied() const {
    std::vector<Outcome> out;
    for (const Outcome& o : outcomes)
        if (o.result.kind == Result::Case::copied) out.push_back(o);
    return out;
}

// Failed items carry their reason, items never started only their name. With nine unfinished
// items, eight are listed and "; …" closes the line; with none, the result is a lone full stop.
QString Report::unfinishedList() const {
    const std::vector<Outcome> all = unfinished();
    QStringList entries;
    for (size_t i = 0; i < all.size() && i < 8; ++i) {
        const Outcome& o = all[i];
        if (o.result.kind != Result::Case::failed) {
            entries << o.item.name;
            continue;
        }
        QString reason = o.result.text;
        // The entry is followed by "; " or the closing full stop, so "Disk full." becomes "Disk
        // full"; a reason ending in three dots keeps them.
        if (reason.endsWith(u'.') && !reason.endsWith(QStringLiteral("..."))) reason.chop(1);
        entries << o.item.name + QStringLiteral(" \u2014 ") + reason;
    }
    return entries.join(QStringLiteral("; ")) + (all.size() > 8 ? QStringLiteral("; \u2026") : QStringLiteral("."));
}

// Adds the sizes the plan gave the items, so skipped, failed and unstarted items add nothing.
int64_t Report::copiedBytes() const {
    int64_t sum = 0;
    for (const Outcome& o : outcomes)
        if (o.result.kind == Result::Case::copied) sum += o.item.size;
    return sum;
}

// Skipped items are not unfinished, so a run that only skipped files still counts as complete().
std::vector<Outcome> Report::unfinished() const {
    std::vector<Outcome> out;
    for (const Outcome& o : outcomes)
        if (o.result.kind == Result::Case::failed || o.result.kind == Result::Case::notStarted) out.push_back(o);
    return out;
}

namespace {
using JsonRecord::field;

constexpr auto itemFields = JsonRecord::fields(
    field("source", &Item::source), field("name", &Item::name), field("size", &Item::size), field("hash", &Item::hash),
    field("mtimeNs", &Item::mtimeNs), field("folder", &Item::folder), field("fileID", &Item::fileID),
    field("xmlFor", &Item::xmlFor));

// The stored form keeps the fields of one flat record: the source's name, uuid
// and mount as "card", "cardUUID" and "cardMount", the target as "working",
// "workingUUID" and "workingMount"; "fromMac" (the stored key) marks a folder
// source (the same text as "cardMount"), "toBackup" and "toBackupRoots" a
// backup; "cardOpening", present only when it differs from "card", the
// source's name opening a sentence. Problems keep their sentences alone.
struct StoredPlan {
    QString card, cardUUID, cardMount;
    QString working, workingUUID, workingMount;
    std::vector<Item> items, clashes;
    int64_t bytes = 0;
    int64_t free = 0;
    QStringList problems;
    std::optional<QString> fromComputer;
    std::optional<QString> toBackup;
    QStringList toBackupRoots;
    std::optional<QString> cardOpening;
};

// The strings are the stored keys: a member can be renamed freely, but a changed key no longer
// matches records already written.
constexpr auto planFields = JsonRecord::fields(
    field("card", &StoredPlan::card), field("cardUUID", &StoredPlan::cardUUID),
    field("cardMount", &StoredPlan::cardMount), field("working", &StoredPlan::working),
    field("workingUUID", &StoredPlan::workingUUID), field("workingMount", &StoredPlan::workingMount),
    field("items", &StoredPlan::items), field("clashes", &StoredPlan::clashes), field("bytes", &StoredPlan::bytes),
    field("free", &StoredPlan::free), field("problems", &StoredPlan::problems),
    field("fromMac", &StoredPlan::fromComputer), field("toBackup", &StoredPlan::toBackup),
    field("toBackupRoots", &StoredPlan::toBackupRoots), field("cardOpening", &StoredPlan::cardOpening));

constexpr auto outcomeFields = JsonRecord::fields(field("item", &Outcome::item), field("result", &Outcome::result),
                                                  field("writtenMtimeNs", &Outcome::writtenMtimeNs));

// Stopped and outcomes are both kept, so complete() can still be answered for a report read back.
constexpr auto reportFields = JsonRecord::fields(field("outcomes", &Report::outcomes),
                                                 field("stopped", &Report::stopped),
                                                 field("leftovers", &Report::leftovers));

}  // namespace

void to_json(Json& j, const Item& i) { JsonRecord::write(j, i, itemFields); }
void from_json(const Json& j, Item& i) { i = JsonRecord::read<Item>(j, itemFields); }

void to_json(Json& j, const Plan& p) {
    // Filled by position, so the values must follow the order in which StoredPlan declares its
    // fields. Many neighbours are plain strings, and the compiler would accept two of them
    // swapped.
    StoredPlan s{p.sourceName(), p.sourceUUID(), p.sourceMount(), p.target.name, p.target.uuid, p.target.mount,
                 p.items, p.clashes, p.bytes, p.free, p.problemTexts(), std::nullopt, std::nullopt, {}, std::nullopt};
    if (p.sourceOpens() != p.sourceName()) s.cardOpening = p.sourceOpens();
    if (const auto* folder = p.from<FolderSource>()) s.fromComputer = folder->folder;
    if (const auto* backup = p.from<BackupSource>()) {
        // Set even when base is empty: it is the presence of toBackup, not its text, that tells a
        // backup from a card on reading.
        s.toBackup = backup->base;
        s.toBackupRoots = backup->roots;
    }
    JsonRecord::write(j, s, planFields);
}

void from_json(const Json& j, Plan& p) {
    const StoredPlan s = JsonRecord::read<StoredPlan>(j, planFields);
    // A plan is of one kind; a record that claims two, or a folder whose path
    // is not the one its items are read from, describes no copy this system made.
    if (s.fromComputer && s.toBackup) JsonKit::fail("a plan cannot have both fromMac and toBackup");
    // Mirrors what to_json writes for a folder, where sourceMount() is the folder's path and
    // sourceUUID() is empty.
    if (s.fromComputer && (*s.fromComputer != s.cardMount || !s.cardUUID.isEmpty()))
        JsonKit::fail("fromMac must equal cardMount, with an empty cardUUID");
    if (!s.toBackup && !s.toBackupRoots.isEmpty()) JsonKit::fail("toBackupRoots must be empty without toBackup");
    if (s.fromComputer && s.cardOpening) JsonKit::fail("a folder's plan has no cardOpening");
    Plan r;
    const Drive source{s.card, s.cardUUID, s.cardMount, s.cardOpening.value_or(QString())};
    // The checks above rule out both marks together, so the order of these branches doesn't
    // matter; a record with neither mark is a card.
    if (s.fromComputer) r.source = FolderSource{s.card, *s.fromComputer};
    else if (s.toBackup) r.source = BackupSource{source, *s.toBackup, s.toBackupRoots};
    else r.source = CardSource{source};
    // The target's opening has no stored key, so a target read back opens a sentence with its
    // plain name.
    r.target = Drive{s.working, s.workingUUID, s.workingMount};
    r.items = s.items;
    r.clashes = s.clashes;
    r.bytes = s.bytes;
    r.free = s.free;
    // Each problem comes back without kind or details, but still as an entry, so canCopy() stays
    // false for a plan that was blocked.
    for (const QString& sentence : s.problems) r.problems.push_back(PlanProblem{std::nullopt, {}, sentence});
    // Assigned last, so an exception on the way here leaves the caller's plan untouched.
    p = std::move(r);
}

// Text is written for the two cases in which Result's equality compares it. A failure's CopyError
// is not written, only its reason.
void to_json(Json& j, const Result& r) {
    switch (r.kind) {
    case Result::Case::copied: j = JsonCases::write("copied"); break;
    case Result::Case::skipped: j = JsonCases::write("skipped", r.text); break;
    case Result::Case::failed: j = JsonCases::write("failed", r.text); break;
    case Result::Case::notStarted: j = JsonCases::write("notStarted"); break;
    }
}

// The last branch takes whatever name is left, which is "failed" among the four listed; a new case
// needs its own branch before it.
void from_json(const Json& j, Result& r) {
    const JsonCases::Case c = JsonCases::read(j, {"copied", "skipped", "failed", "notStarted"});
    if (c.name == "copied") r = Result::copied();
    else if (c.name == "notStarted") r = Result::notStarted();
    else if (c.name == "skipped") r = Result::skipped(JsonCases::text(c));
    else r = Result::failed(JsonCases::text(c));
}

void to_json(Json& j, const Outcome& o) { JsonRecord::write(j, o, outcomeFields); }
void from_json(const Json& j, Outcome& o) { o = JsonRecord::read<Outcome>(j, outcomeFields); }

void to_json(Json& j, const Report& r) { JsonRecord::write(j, r, reportFields); }
void from_json(const Json& j, Report& r) { r = JsonRecord::read<Report>(j, reportFields); }

}  // namespace VerifiedCopy
