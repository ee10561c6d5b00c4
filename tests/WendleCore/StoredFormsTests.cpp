// The exact bytes of every form the planning area stores or sends: the store's
// files, made by a real store in a temporary folder, and the share records.
// Each is compared with its recorded copy under fixtures/stored-forms, so a
// change to how records are written can never move a key or a byte unseen.
// Run with VESKAR_RECORD_STORED_FORMS=1 to record them afresh.
#include "Board/BoardSample.h"
#include "Share/ShareFixtures.h"
#include "Store/StoreFixture.h"

#include "Common/JsonKit.h"
#include "WendleCore/Board/SavedLayout.h"
#include "WendleCore/Production/StudioSettings.h"

#include <QFile>
#include <functional>

using namespace wendle;

namespace {

QByteArray recorded(const QString& name) {
    return StoreFiles::read(QStringLiteral(VESKAR_TEST_FIXTURES "/stored-forms/") + name);
}

void expectRecorded(const QString& name, const QByteArray& bytes) {
    SCOPED_TRACE(name.toStdString());
    if (qEnvironmentVariableIsSet("VESKAR_RECORD_STORED_FORMS")) {
        StoreFiles::write(QStringLiteral(VESKAR_TEST_FIXTURES "/stored-forms/") + name, bytes);
        return;
    }
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(bytes, recorded(name));
}

// Tokens are made at random; the recorded forms hold fixed ones.
ShareState state() {
    ShareState s = ShareFixtures::fullState();
    if (s.link) s.link->token = QStringLiteral("client-token");
    return s;
}

PhoneLink phoneLink() {
    PhoneLink p = ShareFixtures::fullPhoneLink();
    p.token = QStringLiteral("phone-token");
    return p;
}

QByteArray text(const JsonKit::Json& j) { return QByteArray::fromStdString(*JsonKit::dump(j)); }

SavedLayout layout() {
    const Board b = BoardSample::full();
    return SavedLayout{BoardSample::id(90), QStringLiteral("Two-day shoot"), Date::fromReference(790000000.25),
                       LayoutKind::production, b.sections, b.free, b.lines};
}

StudioSettings settings() {
    StudioSettings s;
    s.studioName = QStringLiteral("Studio Nord");
    s.showTalentSizes = true;
    s.voiceSamples = QStringLiteral("Warm, \"direct\"\n");
    s.logo = BoardSample::full().sections.front().items.empty() ? std::nullopt
                                                                : std::optional(BoardSample::full().sections.front().items.front());
    return s;
}

}  // namespace

class StoredFormsTest : public StoreTest {};

// The store's files, written by the store itself.
TEST_F(StoredFormsTest, StoreFilesKeepTheirBytes) {
    Board noPassword = BoardSample::full();
    // A password is sealed with a fresh nonce each save; its own tests cover it.
    if (noPassword.share) noPassword.share->options.password.reset();
    if (noPassword.share && noPassword.share->link) noPassword.share->link->token = QStringLiteral("client-token");
    if (noPassword.phone) noPassword.phone->token = QStringLiteral("phone-token");
    const auto store = open();
    store->saveBoards({noPassword, BoardSample::lean(), StoreFiles::board(2)});
    store->saveLayouts({layout()});
    store->saveSettings(settings());
    store->saveSwitchOffs({PendingSwitchOff(PendingSwitchOff::Kind::clientLink, ShareFixtures::kLink,
                                            ShareFixtures::kBoard, Date::fromReference(790000100.5)),
                           PendingSwitchOff(PendingSwitchOff::Kind::phoneLink, ShareFixtures::kBoard,
                                            ShareFixtures::kBoard, Date::fromReference(790000200))});
    for (const char* name : {"boards.json", "layouts.json", "settings.json", "switching-off.json"})
        expectRecorded(QString::fromLatin1(name), StoreFiles::read(at(QString::fromLatin1(name))));
}

// The records sent to the share service and kept in boards, in both date forms.
TEST_F(StoredFormsTest, ShareRecordsKeepTheirBytes) {
    using JsonKit::DateForm;
    const struct {
        const char* name;
        std::function<JsonKit::Json()> make;
    } rows[] = {
        {"share-page.json", [] { return ShareFixtures::fullPage().toJson(); }},
        {"shoot-day.json", [] { return ShareFixtures::fullShootDay().toJson(); }},
        {"share-state.json", [] { return state().toJson(); }},
        {"share-state-internet.json", [] { return state().toJson(DateForm::internet); }},
        {"phone-link.json", [] { return phoneLink().toJson(); }},
        {"phone-link-internet.json", [] { return phoneLink().toJson(DateForm::internet); }},
    };
    for (const auto& row : rows) expectRecorded(QString::fromLatin1(row.name), text(row.make()));
}

// The recorded files read and written again give the same bytes.
TEST_F(StoredFormsTest, RecordedFilesReadBackToTheSameBytes) {
    const auto again = [](const QString& name, auto read) {
        const QByteArray bytes = recorded(name);
        const auto parsed = JsonKit::parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        ASSERT_TRUE(parsed) << name.toStdString();
        EXPECT_EQ(text(read(*parsed)), bytes) << name.toStdString();
    };
    if (qEnvironmentVariableIsSet("VESKAR_RECORD_STORED_FORMS")) return;
    again(QStringLiteral("boards.json"), [](const JsonKit::Json& j) { return JsonKit::put(*JsonKit::read<std::vector<Board>>(j)); });
    again(QStringLiteral("layouts.json"),
          [](const JsonKit::Json& j) { return JsonKit::put(*JsonKit::read<std::vector<SavedLayout>>(j)); });
    again(QStringLiteral("switching-off.json"),
          [](const JsonKit::Json& j) { return JsonKit::put(*JsonKit::read<std::vector<PendingSwitchOff>>(j)); });
    again(QStringLiteral("share-state.json"), [](const JsonKit::Json& j) { return JsonKit::read<ShareState>(j)->toJson(); });
    again(QStringLiteral("phone-link-internet.json"), [](const JsonKit::Json& j) {
        return PhoneLink::fromJson(j, JsonKit::DateForm::internet).toJson(JsonKit::DateForm::internet);
    });
}
