/*
 * Reads a device's UUID, label and type with libblkid into one Answer; its opened flag tells a
 * device that could not be opened from one that gave no values.
 */
#include "VeskarMediaReader/MediaProbe.h"

#include <QFile>

#include <blkid/blkid.h>

namespace MediaProbe {

namespace {

// What the superblock says, as text, without the control characters a
// damaged or hostile one may hold.
QString cleanText(const char* value) { return VolumeProbeLine::cleanLabel(QString::fromUtf8(value)); }

}  // namespace

VolumeProbeLine::Answer volume(const QString& device) {
    VolumeProbeLine::Answer answer;
    const QByteArray path = QFile::encodeName(device);
    blkid_probe pr = blkid_new_probe_from_filename(path.constData());
    if (!pr) return answer;
    answer.opened = true;
    blkid_probe_enable_superblocks(pr, 1);
    blkid_probe_set_superblocks_flags(pr, BLKID_SUBLKS_LABEL | BLKID_SUBLKS_UUID | BLKID_SUBLKS_TYPE);
    // Only 0 is a clear find. Nothing found, several conflicting signatures or an error leave the
    // fields unset with opened true.
    if (blkid_do_safeprobe(pr) == 0) {
        const auto take = [&](const char* tag, QString& field) {
            const char* value = nullptr;
            // The text belongs to the probe, so it is copied before the probe is freed.
            if (blkid_probe_lookup_value(pr, tag, &value, nullptr) == 0 && value) field = cleanText(value);
        };
        take("UUID", answer.uuid);
        take("LABEL", answer.label);
        take("TYPE", answer.type);
    }
    blkid_free_probe(pr);
    return answer;
}

}  // namespace MediaProbe
