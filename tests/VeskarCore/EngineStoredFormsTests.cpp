// The exact bytes of the engine's own stored and sent records (copy plans and
// reports, backup places, folders on this computer, folder levels, card media,
// camera folders, the media reader's lines and the catalog settings of shoots),
// compared with their recorded copies under fixtures/stored-forms. Beside them,
// for each reader, the outcome of documents written by hand (keys missing,
// values of the wrong type, odd but valid values) as recorded: what the reader
// made of each, or that it refused it. Run with VESKAR_RECORD_STORED_FORMS=1
// to record them afresh.
#include "Common/Json.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarCore/Drives/PlugInNotes.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Folders/ProjectDays.h"
#include "VeskarCore/Media/CameraNames.h"
#include "VeskarCore/Media/CardMedia.h"
#include "VeskarCore/Media/MediaReading.h"
#include "VeskarCore/Shoots/AddToShootCameras.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"
#include "VeskarCore/Shoots/ShootDays.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The macro has to be a string literal: the compiler joins it to the folder name before
// QStringLiteral sees it.
QString recordedPath(const std::string& name) {
    return QStringLiteral(VESKAR_TEST_FIXTURES "/stored-forms/") + QString::fromStdString(name);
}

// Only the presence of the variable counts, not its value, so VESKAR_RECORD_STORED_FORMS=0 records
// as well.
bool recording() { return qEnvironmentVariableIsSet("VESKAR_RECORD_STORED_FORMS"); }

// A record that can't be opened reads as empty text, the same as an empty file. The check for
// empty bytes in expectRecorded keeps such a record from matching a writer that gave nothing.
std::string recorded(const std::string& name) {
    QFile f(recordedPath(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

// Returns void because ASSERT_TRUE leaves the function with a plain return; a failure here ends
// this function, not the test that called it. Truncating matters when the new bytes are fewer than
// the old, whose tail would otherwise stay in the file.
void record(const std::string& name, const std::string& bytes) {
    QFile f(recordedPath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Compares in a normal run and overwrites in a recording one. A recording run therefore proves
// nothing about the bytes; the changed fixtures have to be looked at by hand.
void expectRecorded(const std::string& name, const std::string& bytes) {
    SCOPED_TRACE(name);
    if (recording()) {
        record(name, bytes);
        return;
    }
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, recorded(name));
}

// What a reader made of a document: its value written again, or "refused".
using Reader = std::function<std::string(const std::string&)>;

// Reads the text as a T and writes that value again, so the outcome shows what the reader kept of
// a document and not merely that it accepted it.
template <class T>
Reader viaJson() {
    return [](const std::string& text) {
        // Json::exception is the base of the parse, type and range errors, so broken text and a
        // value of the wrong type both end as refused. An exception of another kind passes through
        // and fails the test.
        try {
            return Json(Json::parse(text).get<T>()).dump();
        } catch (const Json::exception&) {
            return std::string("refused");
        }
    };
}

// One line per document: the document, a tab, the outcome.
std::string outcomes(const Reader& read, const std::vector<std::string>& documents) {
    // The document is copied as it stands, so it must hold no line break or tab of its own. A
    // reader that changes its mind about one document then shows up as one changed line.
    std::string out;
    for (const std::string& d : documents) out += d + "\t" + read(d) + "\n";
    return out;
}

// The sample values are picked to suffer if they are stored carelessly. The name has quotes to
// escape and a letter outside ASCII, and the size is above 2,147,483,647, the largest signed
// 32-bit number. The time is odd and far above 2^53, so a trip through a double would change its
// last digits.
VerifiedCopy::Item item(const QString& source) {
    VerifiedCopy::Item i;
    i.source = source;
    i.name = QStringLiteral("C0001 \"é\".MP4");
    i.size = 4'000'000'123;
    i.hash = QStringLiteral("00112233445566778899aabbccddeeff");
    i.mtimeNs = 1'700'000'000'123'456'789LL;
    i.folder = QStringLiteral("Clients/Nord/2026-03-14 Launch/Footage/A");
    return i;
}

// A plan copying from a card, and the base the other two plans start from. It need not make sense
// as a whole: 900,000,000,000 bytes are free and it still lists a lack of space, because only its
// stored form is of interest.
VerifiedCopy::Plan cardPlan() {
    VerifiedCopy::Plan p;
    p.source = VerifiedCopy::CardSource{{QStringLiteral("CARD A"), QStringLiteral("6F1C2E7A-0B4D-4C1E-9A3B-5D2F8E7C6A10"),
                           QStringLiteral("/media/ana/CARD A")}};
    p.target = VerifiedCopy::Drive{QStringLiteral("WORK"), QStringLiteral("0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9"),
                     QStringLiteral("/media/ana/WORK")};
    VerifiedCopy::Item xml = item(QStringLiteral("PRIVATE/M4ROOT/CLIP/C0001M01.XML"));
    // Without a hash and with xmlFor naming its clip, this item covers the optional fields the
    // other way round from the clip itself.
    xml.hash.reset();
    xml.xmlFor = QStringLiteral("PRIVATE/M4ROOT/CLIP/C0001.MP4");
    p.items = {item(QStringLiteral("PRIVATE/M4ROOT/CLIP/C0001.MP4")), xml};
    p.clashes = {item(QStringLiteral("DCIM/100/A.JPG"))};
    // Twice 4,000,000,123, the size of the two items; the clash isn't counted.
    p.bytes = 8'000'000'246;
    p.free = 900'000'000'000;
    p.problems = {VerifiedCopy::PlanProblem{VerifiedCopy::PlanProblem::Kind::notEnoughSpace, {}, QStringLiteral("Not enough space.")}};
    return p;
}

VerifiedCopy::Plan folderPlan() {
    VerifiedCopy::Plan p = cardPlan();
    p.source = VerifiedCopy::FolderSource{QStringLiteral("Downloads"), QStringLiteral("/home/ana/Downloads")};
    // Close to the top of the unsigned 64-bit range, which ends at 18,446,744,073,709,551,615.
    // Stored as a signed number it would turn negative, and through a double it would lose its
    // last digits.
    p.items[0].fileID = 18'446'744'073'709'551'000ULL;
    // Leaves an empty list, where the card plan has one problem in it.
    p.problems.clear();
    return p;
}

VerifiedCopy::Plan backupPlan() {
    VerifiedCopy::Plan p = cardPlan();
    // The old target becomes the source here, so this line has to run before the target is
    // replaced. The other way round, SAFE would be both the source and the target.
    p.source = VerifiedCopy::BackupSource{p.target, QStringLiteral("Backups"), {QStringLiteral("Clients"), QStringLiteral("Own")}};
    p.target = VerifiedCopy::Drive{QStringLiteral("SAFE"), QStringLiteral("11111111-2222-4333-8444-555555555555"),
                     QStringLiteral("/media/ana/SAFE")};
    return p;
}

// One outcome for each way of making a result used here: copied, skipped, failed and not started.
// Only the copied one has a written time, so both the present and the absent form are recorded.
VerifiedCopy::Report report() {
    VerifiedCopy::Report r;
    r.outcomes = {VerifiedCopy::Outcome{item(QStringLiteral("a.MP4")), VerifiedCopy::Result::copied(), 1'700'000'001'000'000'000LL, {}},
                  VerifiedCopy::Outcome{item(QStringLiteral("b.MP4")), VerifiedCopy::Result::skipped(QStringLiteral("Already there.")), {}, {}},
                  VerifiedCopy::Outcome{item(QStringLiteral("c.MP4")), VerifiedCopy::Result::failed(QStringLiteral("The card went away.")), {}, {}},
                  VerifiedCopy::Outcome{item(QStringLiteral("d.MP4")), VerifiedCopy::Result::notStarted(), {}, {}}};
    r.stopped = QStringLiteral("The card went away.");
    r.leftovers = {QStringLiteral("/media/ana/WORK/.veskar-1.tmp")};
    return r;
}

// Callers choose the path, the place and the birth time; the id and the file number stay the same,
// so two roots made here differ in those three alone.
ComputerFolders::Root root(const QString& path, ComputerFolders::Place place, int64_t birth) {
    ComputerFolders::Root r;
    r.id = QStringLiteral("7D8E9F00-1122-4334-9556-677889900AAB");
    r.path = path;
    r.fileID = 18'446'744'073'709'551'000ULL;
    r.place = place;
    r.fileBirthNs = birth;
    return r;
}

// One camera has a serial number, clips and recordings, the other has no serial number and leaves
// both lists empty, so the filled and the bare form sit in one document.
CardMedia cardMedia() {
    CardMedia m;
    m.day = QStringLiteral("2026-03-14");
    m.photos = {QStringLiteral("DCIM/100/A.JPG")};
    CardMedia::Camera video;
    video.body = CameraBody{QStringLiteral("ILCE-7SM3"), QStringLiteral("5012345")};
    video.files = {QStringLiteral("PRIVATE/M4ROOT/CLIP/C0001.MP4")};
    video.clips = {{QStringLiteral("c#"), 1}};
    // The fractions .5 and .25 are exact in binary, so the seconds have one plain decimal form and
    // no rounding gets into the recorded bytes.
    video.recordings = {{Date::fromReference(790000000.5), Date::fromReference(790000060.25)}};
    m.cameras = {video};
    m.audio = {QStringLiteral("ZOOM0001.WAV")};
    CardMedia::Camera photo;
    photo.body = CameraBody{QStringLiteral("Canon EOS R5"), std::nullopt};
    photo.files = {QStringLiteral("DCIM/100/A.JPG")};
    m.photoCameras = {photo};
    return m;
}

AddToShoot::CameraFolder cameraFolder() {
    AddToShoot::CameraFolder f;
    f.name = QStringLiteral("A");
    f.model = QStringLiteral("ILCE-7SM3");
    // The two bodies are given out of sorting order, so the recorded bytes show the order in which
    // they are stored.
    f.bodies = {QStringLiteral("ILCE-7SM3|5012345"), QStringLiteral("ILCE-7SM3|4000001")};
    f.lastClip = {{QStringLiteral("c#"), 12}, {QStringLiteral("dji_"), 7}};
    f.lastName = {{QStringLiteral("c#"), QStringLiteral("C0012")}, {QStringLiteral("dji_"), QStringLiteral("DJI_0007")}};
    f.recordings = {{Date::fromReference(790000000.5), Date::fromReference(790000060.25)}};
    return f;
}

// A catalog of its own in a temporary folder, for the readers of its settings.
struct SettingsCatalog {
    // Declared before the catalog, so the folder exists when the file is opened and is removed
    // only after the catalog is gone.
    QTemporaryDir dir;
    Catalog catalog{dir.filePath(QStringLiteral("catalog.sqlite"))};
};

// Writes a map in its own order as key=value; pairs within braces: a to x and b to y gives
// {a=x;b=y;}, and an empty map gives {}. The map type has to iterate in a fixed order, or the text
// would vary between runs. The value function may call mapText again for a map of maps.
template <class Map>
std::string mapText(const Map& map, const std::function<std::string(const typename Map::mapped_type&)>& value) {
    std::string out = "{";
    for (const auto& [k, v] : map) out += k.toStdString() + "=" + value(v) + ";";
    return out + "}";
}

}  // namespace

TEST(EngineStoredForms, CopyRecordsKeepTheirBytes) {
    // Each row has a way to make the value and a reader that takes the stored text back to a value
    // and writes it again.
    const struct {
        std::string name;
        std::function<Json()> make;
        Reader again;
    } rows[] = {
        {"copy-plan-card.json", [] { return Json(cardPlan()); }, viaJson<VerifiedCopy::Plan>()},
        {"copy-plan-folder.json", [] { return Json(folderPlan()); }, viaJson<VerifiedCopy::Plan>()},
        {"copy-plan-backup.json", [] { return Json(backupPlan()); }, viaJson<VerifiedCopy::Plan>()},
        {"copy-report.json", [] { return Json(report()); }, viaJson<VerifiedCopy::Report>()},
        {"backup-places.json",
         [] { return Json::array({Json(BackupTo::Place::inside(QStringLiteral("Backups/Ana"))), Json(BackupTo::Place::sameFolders())}); },
         [](const std::string& text) {
             // Each element is read as a Place by itself and gathered again. Nothing is caught
             // here: the document is one the reader has to accept, so an exception should fail the
             // test.
             Json out = Json::array();
             for (const Json& p : Json::parse(text)) out.push_back(Json(p.get<BackupTo::Place>()));
             return out.dump();
         }},
        {"computer-folders.json",
         [] {
             // The two roots differ in place, and the second has quotes in its path and a birth
             // time of 0.
             return Json(std::vector<ComputerFolders::Root>{
                 root(QStringLiteral("/home/ana/Pictures"), ComputerFolders::Place::pictures, 1'700'000'000'000'000'001LL),
                 root(QStringLiteral("/home/ana/Work \"1\""), ComputerFolders::Place::chosen, 0)});
         },
         viaJson<std::vector<ComputerFolders::Root>>()},
        {"folder-levels.json",
         [] {
             using Level = FolderTemplate::Level;
             // Two kinds of level that carry nothing, and between them the fixed one, which
             // carries a name with quotes to escape.
             return Json(std::vector<Level>{Level::year(), Level::fixed(QStringLiteral("Clients \"A\"")), Level::client()});
         },
         viaJson<std::vector<FolderTemplate::Level>>()},
        {"card-media.json", [] { return Json(cardMedia()); }, viaJson<CardMedia>()},
        {"camera-folder.json", [] { return Json(cameraFolder()); }, viaJson<AddToShoot::CameraFolder>()},
    };
    for (const auto& row : rows) {
        const std::string bytes = row.make().dump();
        expectRecorded(row.name, bytes);
        if (!recording()) {
            SCOPED_TRACE(row.name);
            // The second half of the promise: the reader takes the recorded text and the writer
            // gives it back byte for byte. It starts from the file, not from the bytes made just
            // now. For the rows using viaJson a missing file reads as empty text and comes back as
            // refused, so it fails here too.
            EXPECT_EQ(row.again(recorded(row.name)), recorded(row.name));
        }
    }
}

TEST(EngineStoredForms, CopyRecordReadersKeepTheirOutcomesOnOddDocuments) {
    // The shared pieces have no braces of their own, so a row can add keys behind them before
    // closing the document. Within this test the name hides the function item above.
    const std::string item = R"("source":"a","name":"b","size":1,"mtimeNs":2,"folder":"f")";
    const std::string card = R"("card":"C","cardUUID":"U","cardMount":"/m","working":"W","workingUUID":"V","workingMount":"/w")";
    // Already holds an empty toBackupRoots. Rows that need other roots, or none, spell out the
    // whole list instead of adding the key a second time.
    const std::string lists = R"("items":[],"clashes":[],"bytes":0,"free":0,"problems":[],"toBackupRoots":[])";
    // Goes with fromMac: the rows try it with /h/D, which is its cardMount, and with /h/E, which
    // isn't.
    const std::string folder = R"("card":"D","cardUUID":"","cardMount":"/h/D","working":"W","workingUUID":"V","workingMount":"/w")";
    // The numbers sit at the edges of their types. 18446744073709551615 is the largest unsigned
    // 64-bit value and 9223372036854775808 is one more than the largest signed one; 1.0 and 1e3
    // are whole in value but written as fractions or with an exponent, which the parser keeps as
    // doubles.
    const struct {
        std::string name;
        Reader read;
        std::vector<std::string> documents;
    } rows[] = {
        {"copy-item.odd", viaJson<VerifiedCopy::Item>(),
         {"{" + item + "}", "{" + item + R"(,"hash":null,"fileID":null,"xmlFor":null})", "{" + item + R"(,"fileID":-1})",
          "{" + item + R"(,"fileID":18446744073709551615})", "{" + item + R"(,"fileID":1.5})", "{" + item + R"(,"hash":7})",
          R"({"source":"a","name":"b","size":1.0,"mtimeNs":2,"folder":"f"})",
          R"({"source":"a","name":"b","size":"1","mtimeNs":2,"folder":"f"})",
          R"({"source":"a","name":"b","size":1,"mtimeNs":2})", R"({"source":null,"name":"b","size":1,"mtimeNs":2,"folder":"f"})",
          R"({"source":"a","name":"b","size":9223372036854775808,"mtimeNs":2,"folder":"f"})",
          "{" + item + R"(,"unknown":[1,2]})", "[]", "null"}},
        {"copy-plan.odd", viaJson<VerifiedCopy::Plan>(),
         {"{" + card + "," + lists + "}", "{" + card + "," + lists + R"(,"toBackup":"B"})",
          "{" + card + R"(,"items":[],"clashes":[],"bytes":0,"free":0,"problems":[],"toBackupRoots":["R"],"toBackup":"B"})",
          "{" + card + R"(,"items":[],"clashes":[],"bytes":0,"free":0,"problems":[],"toBackupRoots":["R"]})",
          "{" + folder + "," + lists + R"(,"fromMac":"/h/D"})", "{" + folder + "," + lists + R"(,"fromMac":"/h/E"})",
          "{" + card + "," + lists + R"(,"fromMac":"/m"})", "{" + folder + "," + lists + R"(,"fromMac":"/h/D","toBackup":"B"})",
          "{" + card + "," + lists + R"(,"fromMac":null,"toBackup":null})",
          "{" + card + R"(,"items":[],"clashes":[],"bytes":0,"free":0,"problems":["a","b"]})",
          "{" + card + R"(,"items":{},"clashes":[],"bytes":0,"free":0,"problems":[],"toBackupRoots":[]})",
          "{" + card + R"(,"items":[],"clashes":[],"bytes":0,"free":0,"problems":[1],"toBackupRoots":[]})",
          "{" + card + R"(,"items":[{}],"clashes":[],"bytes":0,"free":0,"problems":[],"toBackupRoots":[]})",
          "{" + card + R"(,"items":[],"clashes":[],"bytes":-5,"free":1e3,"problems":[],"toBackupRoots":[]})", "{}"}},
        {"copy-result.odd", viaJson<VerifiedCopy::Result>(),
         {R"({"copied":{}})", R"({"copied":{"_0":"x"}})", R"({"skipped":{"_0":"why"}})", R"({"failed":{"_0":"why"}})",
          R"({"notStarted":{}})", R"({"skipped":{}})", R"({"failed":{"_0":3}})", R"({"copied":[]})", R"({"copied":null})",
          R"({"copied":{},"failed":{"_0":"x"}})", R"({"stopped":{}})", R"({})", R"("copied")", R"({"copied":{},"other":1})"}},
        {"copy-outcome.odd", viaJson<VerifiedCopy::Outcome>(),
         {"{\"item\":{" + item + R"(},"result":{"copied":{}}})",
          "{\"item\":{" + item + R"(},"result":{"copied":{}},"writtenMtimeNs":5})",
          "{\"item\":{" + item + R"(},"result":{"copied":{}},"writtenMtimeNs":null})",
          "{\"item\":{" + item + R"(},"result":{"copied":{}},"writtenMtimeNs":5.5})",
          "{\"item\":{" + item + R"(},"result":{"copied":{}},"writtenMtimeNs":"5"})",
          "{\"item\":{" + item + R"(}})", R"({"item":null,"result":{"copied":{}}})"}},
        {"copy-report.odd", viaJson<VerifiedCopy::Report>(),
         {R"({"outcomes":[],"leftovers":[]})", R"({"outcomes":[],"leftovers":[],"stopped":null})",
          R"({"outcomes":[],"leftovers":[],"stopped":"Stopped."})", R"({"outcomes":[],"leftovers":[1]})",
          R"({"outcomes":[],"stopped":"x"})", R"({"leftovers":[]})", R"({"outcomes":{},"leftovers":[]})",
          R"({"outcomes":[],"leftovers":[],"stopped":false})"}},
        {"backup-place.odd", viaJson<BackupTo::Place>(),
         {R"({"inside":{"_0":"B"}})", R"({"sameFolders":{}})", R"({"sameFolders":{"_0":"B"}})", R"({"inside":{}})",
          R"({"inside":{"_0":null}})", R"({"inside":"B"})", R"({"inside":{"_0":"B"},"sameFolders":{}})", R"({})", R"([])",
          R"({"sameFolders":{},"x":1})"}},
    };
    // One record for each type read, holding all its documents, so adding a document to a row
    // means recording that file afresh.
    for (const auto& row : rows) expectRecorded(row.name, outcomes(row.read, row.documents));
}

TEST(EngineStoredForms, FolderAndMediaReadersKeepTheirOutcomesOnOddDocuments) {
    // Leaves out recordings, so each row can give its own. They are tried running forwards,
    // backwards and with no length, with one or three numbers in place of two, and as an object.
    const std::string body = R"("body":{"model":"M"},"files":["a"],"clips":[{"prefix":"c#","number":1}])";
    // Stops before the place, which the rows try in several spellings: Pictures and pictures
    // differ only in their first letter and have a line each in the record.
    const std::string rootStart = R"("id":"I","path":"/home/ana/P","fileID":5)";
    // Has neither model nor recordings; the rows add the model as text, as null and as a number to
    // tell the three apart.
    const std::string folder = R"("name":"A","bodies":["M|1"],"lastClip":{"c#":1},"lastName":{"c#":"C1"})";
    const struct {
        std::string name;
        Reader read;
        std::vector<std::string> documents;
    } rows[] = {
        {"computer-folder.odd", viaJson<ComputerFolders::Root>(),
         {"{" + rootStart + R"(,"place":"Pictures"})", "{" + rootStart + R"(,"place":"Chosen","fileBirth":7})",
          "{" + rootStart + R"(,"place":"Chosen","fileBirth":0})", "{" + rootStart + R"(,"place":"Chosen","fileBirth":null})",
          "{" + rootStart + R"(,"place":"Chosen","fileBirth":7.5})", "{" + rootStart + R"(,"place":"Chosen","fileBirth":-7})",
          "{" + rootStart + R"(,"place":"Downloads"})", "{" + rootStart + R"(,"place":"pictures"})",
          "{" + rootStart + R"(,"place":null})", R"({"id":"I","path":"/p","fileID":-1,"place":"Desktop"})",
          R"({"id":"I","path":"/p","fileID":1.0,"place":"Desktop"})", R"({"id":"I","path":"/p","place":"Desktop"})",
          R"({"id":"I","path":"/p","fileID":"5","place":"Desktop"})", R"({"id":5,"path":"/p","fileID":5,"place":"Desktop"})"}},
        {"folder-level.odd", viaJson<FolderTemplate::Level>(),
         {R"({"year":{}})", R"({"client":{}})", R"({"fixed":{"_0":"F"}})", R"({"year":{"_0":"x"}})", R"({"year":[]})",
          R"({"year":null})", R"({"fixed":{}})", R"({"fixed":{"_0":1}})", R"({"year":{},"client":{}})", R"({})",
          R"({"month":{}})", R"("year")", R"({"client":{},"other":1})"}},
        {"card-media-camera.odd", viaJson<CardMedia::Camera>(),
         {"{" + body + R"(,"recordings":[]})", "{" + body + R"(,"recordings":[[1.5,2]]})", "{" + body + R"(,"recordings":[[2,1]]})",
          "{" + body + R"(,"recordings":[[1,1]]})", "{" + body + R"(,"recordings":[[1]]})", "{" + body + R"(,"recordings":[[1,2,3]]})",
          "{" + body + R"(,"recordings":[["1",2]]})", "{" + body + R"(,"recordings":{}})", "{" + body + "}",
          "{" + body + R"(,"recordings":[{"0":1,"1":2}]})",
          R"({"body":{"model":"M","serial":null},"files":[],"clips":[],"recordings":[]})",
          R"({"body":{"model":"M"},"files":[1],"clips":[],"recordings":[]})",
          R"({"body":{"model":"M"},"files":[],"clips":[{"prefix":"c#","number":1.5}],"recordings":[]})"}},
        {"camera-folder.odd", viaJson<AddToShoot::CameraFolder>(),
         {"{" + folder + R"(,"recordings":[]})", "{" + folder + R"(,"model":"M","recordings":[[1,2]]})",
          "{" + folder + R"(,"model":null,"recordings":[]})", "{" + folder + R"(,"model":3,"recordings":[]})",
          "{" + folder + R"(,"recordings":[[2,1]]})", "{" + folder + R"(,"recordings":[[1]]})",
          "{" + folder + R"(,"recordings":[[1,2,3]]})", "{" + folder + R"(,"recordings":[["1",2]]})",
          "{" + folder + R"(,"recordings":{}})", "{" + folder + "}",
          R"({"name":"A","bodies":["M|1","M|1"],"lastClip":{},"lastName":{},"recordings":[]})",
          R"({"name":"A","bodies":[],"lastClip":{"c#":1.5},"lastName":{},"recordings":[]})",
          R"({"name":"A","bodies":[],"lastClip":{"c#":"1"},"lastName":{},"recordings":[]})",
          R"({"name":"A","bodies":[],"lastClip":[],"lastName":{},"recordings":[]})",
          R"({"name":"A","bodies":[],"lastClip":{},"lastName":{"c#":2},"recordings":[]})",
          R"({"name":"A","bodies":[],"lastClip":{},"lastName":null,"recordings":[]})",
          R"({"name":"A","bodies":[],"lastClip":{},"recordings":[]})"}},
    };
    for (const auto& row : rows) expectRecorded(row.name, outcomes(row.read, row.documents));
}

// The media reader's lines: what the app sends and the reader answers, and
// what each side makes of lines it did not expect.
TEST(EngineStoredForms, MediaReaderLinesKeepTheirBytesAndOutcomes) {
    using namespace MediaReading;
    // The serial number begins with a zero, which would be lost if it were ever stored as a
    // number.
    PictureFacts picture{6000, 4000, QStringLiteral("2026:03:14 09:26:53"), QStringLiteral("Canon"),
                         QStringLiteral("EOS \"R5\""), QStringLiteral("012345")};
    // One text is left unset, so the line shows how an absent fact is written beside those that
    // are present.
    MovieFacts movie{3840, 2160, 61.5, QStringLiteral("2026-03-14T09:26:53Z"), std::nullopt, QStringLiteral("ILCE-7SM3")};
    // The lines are joined in a fixed order: the ready line, two requests, then four answers. The
    // answers go from a full set of picture facts through one with only the two sizes to a movie's
    // facts and at last none, for the same path as the movie before it.
    const QByteArray lines = readyLine() + requestLine({MediaReading::Kind::picture, QStringLiteral("/media/ana/CARD/DCIM/Ä \"1\".JPG")}) +
                             requestLine({MediaReading::Kind::movie, QStringLiteral("/m/C0001.MP4")}) +
                             answerLine({Kind::picture, QStringLiteral("/media/ana/CARD/DCIM/Ä \"1\".JPG")}, Facts{picture}) +
                             answerLine({Kind::picture, QStringLiteral("/a")}, Facts{PictureFacts{1, 2, {}, {}, {}, {}}}) +
                             answerLine({Kind::movie, QStringLiteral("/m/C0001.MP4")}, Facts{movie}) +
                             answerLine({Kind::movie, QStringLiteral("/m/C0001.MP4")}, Facts{});
    expectRecorded("media-reader-lines.txt", lines.toStdString());

    // Keeps three outcomes apart: an answer that couldn't be read, one that was read but carries
    // no facts, and one with facts, which is written again as a line. trimmed() takes off any line
    // end, as outcomes() adds its own.
    auto factsText = [](const std::optional<Answer>& answer) -> std::string {
        if (!answer) return "refused";
        if (std::holds_alternative<std::monostate>(answer->facts)) return "none";
        return answerLine(answer->request, answer->facts).trimmed().toStdString();
    };
    // parseRequest reports a bad line through an empty optional and not an exception, so viaJson
    // doesn't fit here. The return type is spelled out because the two returns have different
    // types, which a lambda can't bring together by itself.
    const Reader request = [](const std::string& text) -> std::string {
        const auto r = parseRequest(QByteArray::fromStdString(text));
        if (!r) return "refused";
        return requestLine(*r).trimmed().toStdString();
    };
    const Reader answer = [&](const std::string& text) { return factsText(parseAnswer(QByteArray::fromStdString(text))); };
    // One character over the limit. With substr(1) further down it is exactly as long as allowed,
    // so the record holds the outcome on both sides of the edge.
    const std::string longText(size_t(longestText) + 1, 'x');
    // Only the facts are given here; answering() adds the request in front. Among the numbers,
    // 1e400 is beyond the largest double, about 1.8e308, and 2147483648 is one more than the
    // largest signed 32-bit number.
    const std::vector<std::string> answers = {
        R"({"facts":{"width":0,"height":2,"duration":3}})", R"({"facts":{"width":1,"height":2,"duration":-1}})",
        R"({"facts":{"width":1,"height":2,"duration":1e400}})",
        R"({"facts":{"width":1,"height":2,"duration":3,"model":")" + longText + R"("}})",
        R"({"facts":{"width":1,"height":2,"duration":3,"created":")" + longText + R"("}})",
        R"({"facts":{"width":1,"height":2,"serial":")" + longText + R"("}})",
        R"({"facts":{"width":1,"height":2,"model":")" + longText.substr(1) + R"("}})",
        R"({"facts":null})", R"({"facts":{"width":1,"height":2}})", R"({"facts":{"width":1,"height":2,"duration":3}})",
        R"({"facts":{"width":1,"height":2,"duration":"3"}})", R"({"facts":{"width":1,"height":2,"duration":null}})",
        R"({"facts":{"width":-1,"height":2,"duration":3}})", R"({"facts":{"width":2147483648,"height":2,"duration":3}})",
        R"({"facts":{"width":1.0,"height":2,"duration":3}})", R"({"facts":{"width":1,"height":2,"duration":3,"make":null,"model":"M"}})",
        R"({"facts":{"width":1,"height":2,"date":"d","make":"","model":"m","serial":"s","created":"c"}})",
        R"({"facts":{"width":1,"height":2,"date":5}})", R"({"facts":{"width":1,"height":2,"duration":3,"created":5}})",
        R"({"facts":[]})", R"({"facts":"x"})", R"({})", R"([])", R"(not json)", R"({"facts":{"height":2,"duration":3}})"};
    const std::string requests =
        outcomes(request, {R"({"read":"picture","path":"/a"})", R"({"read":"movie","path":"/a"})", R"({"read":"sound","path":"/a"})",
                           R"({"read":"picture","path":""})", R"({"read":"picture"})", R"({"read":1,"path":"/a"})",
                           R"({"read":"picture","path":null})", R"({"path":"/a"})", R"([])", R"({"read":"picture","path":"/a","x":1})",
                           "not json"});
    // Each answer as one for a picture and one for a movie, and without the request it answers.
    const auto answering = [](const std::string& read, const std::vector<std::string>& texts) {
        // Cuts the opening brace off a text that starts with facts and puts the request before the
        // rest: {"facts":null} becomes {"read":"picture","path":"/a","facts":null}. Texts that
        // start otherwise, such as {} or not json, stay as they are, since there is no place to
        // put a request in them.
        std::vector<std::string> named;
        for (const std::string& t : texts)
            named.push_back(t.starts_with(R"({"facts")") ? R"({"read":")" + read + R"(","path":"/a",)" + t.substr(1) : t);
        return named;
    };
    // Answers whose request is absent, half there, with an empty path or of an unknown kind, so
    // the facts are plain and the request is what varies.
    const std::vector<std::string> unnamed = {R"({"facts":null})", R"({"facts":{"width":1,"height":2}})",
                                              R"({"read":"picture","facts":null})", R"({"path":"/a","facts":null})",
                                              R"({"read":"picture","path":"","facts":null})",
                                              R"({"read":"sound","path":"/a","facts":null})"};
    // The same answers run once as a picture's and once as a movie's, so facts with and without a
    // duration are tried on both kinds.
    expectRecorded("media-reader.odd", requests + outcomes(answer, answering("picture", answers)) +
                                           outcomes(answer, answering("movie", answers)) + outcomes(answer, unnamed));
}

// The catalog settings of shoots: days, day numbers, when each was worked on,
// the camera folders remembered, and the folders on this computer, read as the
// program reads them from the catalog.
TEST(EngineStoredForms, ShootSettingsKeepTheirBytesAndOutcomes) {
    SettingsCatalog c;
    // Part of the setting keys, so it has to stay the same from run to run together with the
    // paths.
    const QString drive = QStringLiteral("0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9");
    ShootDays::record(QStringLiteral("/w/Nord/Launch \"1\""), QStringLiteral("2026-03-14"), c.catalog, drive);
    ShootDays::record(QStringLiteral("/w/Ä"), QStringLiteral("2026-03-15"), c.catalog, drive);
    // The quarter second shows whether fractions are stored; the next time is a whole second.
    ShootHistory::touch(QStringLiteral("/w/Nord/Launch \"1\""), c.catalog, drive, Date::fromUnix(1'773'480'413.25));
    ShootHistory::touch(QStringLiteral("/w/Ä"), c.catalog, drive, Date::fromUnix(1'773'480'414));
    ProjectDays::Record days;
    ProjectDays::put(days, QStringLiteral("/w/Nord/Launch"), QStringLiteral("2026-03-14"), 1);
    ProjectDays::put(days, QStringLiteral("/w/Nord/Launch"), QStringLiteral("2026-03-15"), 2);
    // This is 2^53 + 1, the first whole number a double can't hold; through one it would come back
    // as 9,007,199,254,740,992.
    ProjectDays::put(days, QStringLiteral("/w/Ä"), QStringLiteral("2026-03-16"), 9'007'199'254'740'993LL);
    // The second name is a single blank, so the record also shows what becomes of a name with
    // nothing in it to read.
    CameraNames::setOverrides({{QStringLiteral("ILCE-7SM3"), QStringLiteral("Sony \"A\"")}, {QStringLiteral("X"), QStringLiteral(" ")}},
                              c.catalog);
    AddToShoot::remember({{QStringLiteral("ILCE-7SM3|5012345"), QStringLiteral("A")}, {QStringLiteral("Drone"), QStringLiteral("Drone \"B\"")}},
                         c.catalog, drive, QStringLiteral("/w/Nord/Launch"));
    // The settings are taken as raw text straight from the catalog, not through their readers, so
    // these are the stored bytes. It has to happen before the readers below run, because they
    // write their documents over some of the same keys. The day numbers come from encode(), as
    // they were never put in the catalog here.
    const std::string written = c.catalog.setting(ShootDays::settingPrefix + drive)->toStdString() + "\n" +
                                c.catalog.setting(ShootHistory::settingPrefix + drive)->toStdString() + "\n" +
                                ProjectDays::encode(days).toStdString() + "\n" +
                                c.catalog.setting(QStringLiteral("shootCameras.") + drive + QStringLiteral("./w/Nord/Launch"))->toStdString() + "\n" +
                                c.catalog.setting(QStringLiteral("cameraNames"))->toStdString() + "\n";
    expectRecorded("shoot-settings.txt", written);

    // A note goes after the ones kept, in the same list.
    c.catalog.setSetting(QStringLiteral("plugins.notes"), QStringLiteral(R"(["a \"1\"","Ä"])"));
    PlugInNotes::add(QStringLiteral("CARD"), QStringLiteral("seen"), std::nullopt, c.catalog, Date::fromReference(790000000));
    // Compares up to the opening quote of the third entry: the kept notes are held to their bytes,
    // while the wording of the new one is left open.
    EXPECT_TRUE(c.catalog.setting(QStringLiteral("plugins.notes"))->startsWith(QStringLiteral(R"(["a \"1\"","Ä",")")));

    // Makes a reader that first stores the document under the key, over whatever was there, and
    // then asks the program's own function for it. The key and the function are copied into the
    // reader, as it outlives this call; the catalog is shared. Nothing is caught, so a function
    // that throws on a bad setting fails the test.
    auto viaSetting = [&c](const QString& key, std::function<std::string()> read) -> Reader {
        return [&c, key, read](const std::string& text) {
            c.catalog.setSetting(key, QString::fromStdString(text));
            return read();
        };
    };
    auto text = [](const QString& s) { return s.toStdString(); };
    auto number = [](int64_t n) { return std::to_string(n); };
    const Reader shootDays = viaSetting(ShootDays::settingPrefix + drive, [&] { return mapText<ShootDays::Record>(ShootDays::all(c.catalog, drive), text); });
    const Reader worked = viaSetting(ShootHistory::settingPrefix + drive, [&] {
        // Json writes the seconds with as many digits as it takes to read the same double back.
        return mapText<std::map<QString, Date>>(ShootHistory::worked(c.catalog, drive), [](const Date& d) { return Json(d.unixSeconds()).dump(); });
    });
    // Goes straight through decode() without the catalog. The days of a shoot are a map within a
    // map, so shoot b with day d numbered 1 comes out as {b={d=1;};}.
    const Reader projectDays = [&](const std::string& s) {
        return mapText<ProjectDays::Record>(ProjectDays::decode(QString::fromStdString(s)),
                                            [&](const ProjectDays::Days& d) { return mapText<ProjectDays::Days>(d, number); });
    };
    const Reader remembered = viaSetting(QStringLiteral("shootCameras.") + drive + QStringLiteral(".S"), [&] {
        return mapText<std::map<QString, QString>>(AddToShoot::remembered(c.catalog, drive, QStringLiteral("S")), text);
    });
    const Reader computerFolders = viaSetting(QStringLiteral("macFolders"), [&] {
        // roots() takes no catalog and gives what the last load left, so a load has to follow each
        // change of the setting for it to be seen.
        ComputerFolders::load(c.catalog);
        return Json(ComputerFolders::roots()).dump();
    });
    // Five readers get this same list, though they want text, numbers or maps as values, so a
    // document that fits one is of the wrong type for another. It also has a repeated key, half of
    // a surrogate pair, and numbers at the 64-bit limits and beyond the range of a double.
    const std::vector<std::string> maps = {R"({"a":"x","b":"y"})", R"({"a":1})", R"({"a":null})", R"({"a":{"d":1}})", R"({"a":1.5,"b":2})",
                                           R"({"a":"x","a":"z"})", R"({})", R"([])", R"("x")", "not json", R"({"a":"\ud800"})",
                                           R"({"b":{"d":1,"e":-2},"a":{"f":9223372036854775807}})", R"({"a":{"d":1.0}})",
                                           R"({"a":{"d":"1"}})", R"({"a":{"d":18446744073709551615}})", R"({"a":1e400})"};
    // Joined with a bar to stay on one line; an empty list gives no text at all after the tab.
    const Reader notes = viaSetting(QStringLiteral("plugins.notes"), [&] { return PlugInNotes::all(c.catalog).join(u'|').toStdString(); });
    const Reader cameraNames = viaSetting(QStringLiteral("cameraNames"), [&] {
        const QHash<QString, QString> names = CameraNames::overrides(c.catalog);
        // QHash has no fixed order and may differ between runs, so the names are moved into a
        // sorted map before they are written.
        return mapText<std::map<QString, QString>>(std::map<QString, QString>(names.keyValueBegin(), names.keyValueEnd()), text);
    });
    const std::string rootDoc = R"({"id":"I","path":"/home/ana/P","fileID":5,"place":"Pictures"})";
    // C++ doesn't say which of these calls runs first. That does no harm: each reader that goes
    // through the catalog has a key of its own and stores its document just before reading, and
    // the texts are joined in the order written here. Within one list the documents do run in
    // order.
    const std::string outcome = outcomes(shootDays, maps) + outcomes(worked, maps) + outcomes(projectDays, maps) +
                                outcomes(remembered, maps) + outcomes(cameraNames, maps) +
                                outcomes(notes, {R"(["a","b"])", R"([])", R"(["a",1])", R"([null])", R"({"a":"b"})", R"("a")", "not json",
                                                 R"(["a",["b"]])"}) +
                                outcomes(computerFolders, {"[" + rootDoc + "]", "[" + rootDoc + ",1]", "[]", "{}", rootDoc,
                                                           "[" + rootDoc + "," + rootDoc + "]", "not json"});
    // The last list did not read: none is stored, and the next load reads none.
    c.catalog.setSetting(QStringLiteral("macFolders"), std::nullopt);
    // The roots aren't held by this test's catalog, so without this load they could still be there
    // for a later test in the same run.
    ComputerFolders::load(c.catalog);
    expectRecorded("shoot-settings.odd", outcome);
}
