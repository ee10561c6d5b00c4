/*
 * Turns backup jobs into JSON and back, and the whole queue into the one text the catalog keeps.
 * Failures either way are logged and end in no text or an empty queue, so callers get no error to
 * handle.
 */
#include "VeskarModel/Backups/BackupJob.h"

#include "Common/JsonKit.h"
#include "Common/JsonRecord.h"
#include "VeskarModel/ModelFailure.h"

namespace {

// Both directions use this one table, so they can't drift apart. The names are the keys in queues
// already saved: a renamed one would no longer match them.
constexpr auto jobFields = JsonRecord::fields(
    JsonRecord::field("id", &BackupJob::id), JsonRecord::field("working", &BackupJob::working),
    JsonRecord::field("backup", &BackupJob::backup), JsonRecord::field("folders", &BackupJob::folders),
    JsonRecord::field("paths", &BackupJob::paths), JsonRecord::field("label", &BackupJob::label),
    JsonRecord::field("card", &BackupJob::card), JsonRecord::field("keepBoth", &BackupJob::keepBoth),
    JsonRecord::field("aboveOK", &BackupJob::aboveOK), JsonRecord::field("wholeCard", &BackupJob::wholeCard),
    JsonRecord::field("fingerprints", &BackupJob::fingerprints));

}  // namespace

Json BackupJob::toJson() const { return JsonRecord::write(*this, jobFields); }

BackupJob BackupJob::fromJson(const Json& j) { return JsonRecord::read<BackupJob>(j, jobFields); }

std::optional<QString> BackupJob::saveText(const std::vector<BackupJob>& queue) {
    // No text stands for an empty queue, and `fromSaved` turns it back into one.
    if (queue.empty()) return std::nullopt;
    const auto text = JsonKit::dump(JsonKit::put(queue));
    if (!text) {
        qCWarning(modelLog) << "the backup queue could not be written:" << QString::fromStdString(text.problem().what);
        return std::nullopt;
    }
    return QString::fromStdString(*text);
}

std::vector<BackupJob> BackupJob::fromSaved(const std::optional<QString>& text) {
    if (!text) return {};
    const auto queue = JsonKit::readText<std::vector<BackupJob>>(text->toStdString());
    if (!queue) {
        qCWarning(modelLog) << "the saved backup queue could not be read (" << ModelFailure::text(FailureKind::json)
                            << "):" << QString::fromStdString(queue.problem().what) << "at"
                            << QString::fromStdString(queue.problem().path);
        // One problem gives up the whole text: no part of the queue is kept.
        return {};
    }
    return *queue;
}
