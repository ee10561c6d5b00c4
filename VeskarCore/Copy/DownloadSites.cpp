/*
 * Names the site a download came from, using the addresses recorded for it. site reduces them to
 * hosts, looks each up in the domain table, and falls back to a name made from the first host. The
 * name sets share the table's spelling, so a result can be looked up in them.
 */
#include "VeskarCore/Copy/SortDownloads.h"

#include <QUrl>

namespace SortDownloads {

const std::vector<SiteDomain>& siteDomains() {
    static const std::vector<SiteDomain> table{
        {"artlist.io", "Artlist"},
        {"musicbed.com", "Musicbed"},
        {"elevenlabs.io", "ElevenLabs"},
        {"youtube.com", "YouTube"},
        {"youtu.be", "YouTube"},
        {"googlevideo.com", "YouTube"},
        {"epidemicsound.com", "Epidemic Sound"},
        {"soundstripe.com", "Soundstripe"},
        {"envato.com", "Envato"},
        {"motionarray.com", "Motion Array"},
        {"uppbeat.io", "Uppbeat"},
        {"pond5.com", "Pond5"},
        {"freesound.org", "Freesound"},
        {"splice.com", "Splice"},
        {"getsoundly.com", "Soundly"},
        {"dropbox.com", "Dropbox"},
        {"wetransfer.com", "WeTransfer"},
        {"drive.google.com", "Google Drive"},
    };
    return table;
}

// The set folds domains of one site together: the three YouTube rows give one name.
const QSet<QString>& knownSites() {
    static const QSet<QString> names = [] {
        QSet<QString> made;
        for (const SiteDomain& row : siteDomains()) made.insert(row.site);
        return made;
    }();
    return names;
}

// Names here must be spelled exactly as in siteDomains, or a site found through the table would
// not be recognised.
const QSet<QString>& audioSites() {
    static const QSet<QString> names{"Artlist",     "Musicbed", "ElevenLabs", "Epidemic Sound", "Soundstripe", "Envato",
                                     "Motion Array", "Uppbeat", "Pond5",      "Freesound",      "Splice",      "Soundly"};
    return names;
}

namespace {

QStringList hostsOf(const QStringList& whereFrom) {
    QStringList hosts;
    for (const QString& text : whereFrom) {
        // Text that does not parse strictly is skipped, and so is an address without a host.
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid()) continue;
        const QString host = url.host().toLower();
        if (!host.isEmpty()) hosts << host;
    }
    return hosts;
}

std::optional<QString> tableSite(const QString& host) {
    // The added dot keeps the match on whole labels: "cdn.splice.com" belongs to "splice.com", but
    // "notsplice.com" does not.
    for (const SiteDomain& row : siteDomains())
        if (host == row.domain || host.endsWith(u'.' + row.domain)) return row.site;
    return std::nullopt;
}

}  // namespace

std::optional<QString> site(const QStringList& whereFrom) {
    const QStringList hosts = hostsOf(whereFrom);
    if (hosts.isEmpty()) return std::nullopt;
    // Every host is tried before the fallback, so a known site later in the list wins over an
    // unknown first one.
    for (const QString& host : hosts)
        if (auto named = tableSite(host)) return named;
    const QStringList labels = hosts.first().split(u'.', Qt::SkipEmptyParts);
    // A host with a single label, such as "localhost", is returned as it is.
    if (labels.size() < 2) return hosts.first();
    // The label before the last one becomes the name: "files.example.com" gives "Example".
    const QString label = labels[labels.size() - 2];
    return label.left(1).toUpper() + label.mid(1).toLower();
}

}  // namespace SortDownloads
