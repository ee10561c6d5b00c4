#include "VeskarCore/Folders/MediaNames.h"

#include <QSet>
#include <QStringList>

namespace MediaNames {

bool isMedia(const QString& fileName) {
    static const QSet<QString> extensions = [] {
        const QStringList video{"MP4", "MOV", "MXF", "BRAW", "R3D", "ARI", "MTS", "M2TS", "AVI", "MKV", "M4V",
                                "INSV", "CRM", "NEV", "3GP", "MPG", "MPEG", "VOB", "WEBM", "360", "OSV", "ZRAW",
                                "MLV", "CINE", "ARX", "TS", "M2T", "MOD", "TOD", "DV", "WMV"};
        const QStringList photo{"ARW", "SR2", "SRF", "CR3", "CR2", "CRW", "NEF", "NRW", "DNG", "JPG", "JPEG",
                                "HEIC", "HEIF", "HIF", "TIF", "TIFF", "RAF", "ORF", "RW2", "PEF", "SRW", "GPR",
                                "IIQ", "3FR", "ERF", "MRW", "KDC", "X3F", "INSP", "PNG", "ORI", "RWL", "RAW",
                                "EIP", "FFF", "MEF", "MOS", "DCR", "AVIF", "JXL", "MPO"};
        const QStringList audio{"WAV", "BWF", "MP3", "AAC", "M4A", "AIF", "AIFF", "FLAC",
                                "RF64", "W64", "CAF", "OGG", "OPUS", "WMA", "AMR"};
        QSet<QString> all;
        for (const QStringList* list : {&video, &photo, &audio})
            for (const QString& e : *list) all.insert(e);
        return all;
    }();
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0) return false;
    return extensions.contains(fileName.mid(dot + 1).toUpper());
}

bool namesCameraModel(const QString&) {
    // The camera-name table belongs to the camera-media code; until it is linked
    // in, no folder is recognised by model name (the word rules still apply).
    return false;
}

}  // namespace MediaNames
