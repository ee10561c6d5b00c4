// The exact bytes of the catalog's stored records and of the folder layouts
// and plans it keeps, compared with their recorded copies under
// fixtures/stored-forms, and read back to the same bytes. Run with
// VESKAR_RECORD_STORED_FORMS=1 to record them afresh.
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/NewShootPlan.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The fixture folder is a compile-time string literal, so the test doesn't depend on the working
// directory.
QString recordedPath(const char* name) { return QStringLiteral(VESKAR_TEST_FIXTURES "/stored-forms/") + QString::fromLatin1(name); }

// A file that can't be opened reads as an empty string. No dump is empty, so a lost recording
// fails the comparison instead of passing unnoticed.
std::string recorded(const char* name) {
    QFile f(recordedPath(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

// The quotes in the name make the dump escape them, and the half second makes a date with a
// fraction.
DriveRecord drive() {
    DriveRecord d{"6F1C2E7A-0B4D-4C1E-9A3B-5D2F8E7C6A10", "CARD \"A\"", DriveRole::card, "exfat", 64'000'000'000,
                  31'999'999'488, Date::fromReference(790000000.5), "/media/ana/CARD", 312, 311, MediumType::ssd};
    d.added = Date::fromReference(789000000);
    return d;
}

// Fills the optional fields too, so their keys and order are part of the recorded bytes. The tab
// must be escaped, and the non-ASCII letters show how text is encoded.
FileRecord file() {
    FileRecord f{"6F1C2E7A-0B4D-4C1E-9A3B-5D2F8E7C6A10", "DCIM/100CANON/Café\tß.CR3", 25'000'123,
                 1'700'000'000'123'456'789LL, MediaKind::photo, true};
    f.reason = QStringLiteral("a reason");
    f.capture = Date::fromReference(790000001.25);
    f.camera = QStringLiteral("Canon EOS R5");
    f.hash = QStringLiteral("0123456789abcdef0123456789abcdef");
    f.hashedAt = Date::fromReference(790000002);
    f.born = Date::fromReference(790000003);
    f.ctimeNs = 1'700'000'000'999'999'999LL;
    return f;
}

NewShoot::Plan storedPlan() {
    NewShoot::Plan p;
    p.mountPoint = QStringLiteral("/media/ana/WORK");
    p.driveUUID = QStringLiteral("0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9");
    p.clientWork = QStringLiteral("/media/ana/WORK/Clients");
    p.clientFolder = QStringLiteral("/media/ana/WORK/Clients/Nord");
    p.shootFolder = QStringLiteral("/media/ana/WORK/Clients/Nord/2026-03-14 Launch");
    // One entry of each flag value, so both written forms are recorded.
    p.folders = {{p.clientFolder, true}, {p.shootFolder, false}};
    p.cameraDestinations = {{QStringLiteral("A"), QStringLiteral("Footage/A")}};
    p.footageFolder = QStringLiteral("Footage");
    return p;
}

}  // namespace

// Each stored form gives its recorded bytes, and reads back to them.
TEST(StoredForms, CatalogRecordsLayoutsAndPlansKeepTheirBytes) {
    // `make` encodes a fresh sample. `again` decodes Json into the real type and encodes that, so
    // a key the type doesn't read back is lost and changes the bytes.
    const struct {
        const char* name;
        std::function<Json()> make;
        std::function<Json(const Json&)> again;
    } rows[] = {
        {"drive-record.json", [] { return Json(drive()); }, [](const Json& j) { return Json(j.get<DriveRecord>()); }},
        {"file-record.json", [] { return Json(file()); }, [](const Json& j) { return Json(j.get<FileRecord>()); }},
        {"folder-template.json", [] { return Json(FolderTemplate::classic(NewShoot::DateStyle::ddmmyy)); },
         [](const Json& j) { return Json(j.get<FolderTemplate>()); }},
        {"new-shoot-plan.json", [] { return Json(storedPlan()); }, [](const Json& j) { return Json(j.get<NewShoot::Plan>()); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string bytes = row.make().dump();
        // When recording, the row is written and skipped, so such a run compares nothing. A file
        // that can't be opened ends the test and leaves the later rows unrecorded.
        if (qEnvironmentVariableIsSet("VESKAR_RECORD_STORED_FORMS")) {
            QFile f(recordedPath(row.name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes.data(), static_cast<qint64>(bytes.size()));
            continue;
        }
        EXPECT_EQ(bytes, recorded(row.name));
        // Starts from the recorded text, not from `bytes`: this shows that data already stored
        // still decodes, even when the encoder has changed. Parsing an empty recording throws,
        // which also fails the test.
        EXPECT_EQ(row.again(Json::parse(recorded(row.name))).dump(), recorded(row.name));
    }
}
