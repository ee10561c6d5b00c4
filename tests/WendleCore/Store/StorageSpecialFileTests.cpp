// Another program (or a mistake) can put anything where the store keeps a
// file: a FIFO, a socket, a folder or a link. Each is refused at once with the
// store's usual answer for a file it cannot read; none stalls a reader.
#include "StoreFixture.h"

#include "Support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <cerrno>
#include <functional>

using namespace wendle;
using namespace StoreFiles;
using SpecialFiles::Kind;

namespace {

int errorFor(Kind kind) {
    switch (kind) {
    case Kind::folder: return EISDIR;
    case Kind::link: return ELOOP;
    case Kind::fifo:
    case Kind::socket: return EINVAL;
    }
    return 0;
}

// Runs `body` with an unstaller on `path`: the body must not have waited on
// the FIFO, which only the unstaller would have ended.
template <class F>
void atOnce(const QString& path, F&& body) {
    SpecialFiles::Unstaller unstaller(path, 3);
    body();
    EXPECT_FALSE(unstaller.wasNeeded()) << "the reader waited on the FIFO";
}

}  // namespace

class StoreSpecialFileTest : public StoreTest {
protected:
    // A fresh store folder with `kind` made at `name` in it.
    void place(const QString& name, Kind kind) {
        QDir(rootPath).removeRecursively();
        QDir().mkpath(rootPath + "/media");
        ASSERT_TRUE(SpecialFiles::make(at(name), kind)) << name.toStdString();
    }
};

TEST_F(StoreSpecialFileTest, BoardFileThatIsNoRegularFileFailsTheLoadAndBlocksSaving) {
    for (const Kind kind : SpecialFiles::all) {
        SCOPED_TRACE(SpecialFiles::name(kind));
        place("boards.json", kind);
        auto store = open();
        atOnce(at("boards.json"), [&] {
            try {
                store->loadBoards();
                ADD_FAILURE() << "loaded";
            } catch (const std::system_error& e) {
                EXPECT_EQ(e.code().value(), errorFor(kind));
            }
        });
        EXPECT_EQ(store->loadProblem(), std::nullopt);
        EXPECT_THROW(store->saveBoards({board(1)}), Storage::Problem);
    }
}

TEST_F(StoreSpecialFileTest, BackupThatIsNoRegularFileRestoresNothing) {
    for (const Kind kind : SpecialFiles::all) {
        SCOPED_TRACE(SpecialFiles::name(kind));
        place("boards.json.bak", kind);
        write(at("boards.json"), "not json");
        auto store = open();
        atOnce(at("boards.json.bak"), [&] { EXPECT_TRUE(store->loadBoards().empty()); });
        ASSERT_TRUE(store->loadProblem());
        EXPECT_EQ(store->loadProblem()->kind, Storage::LoadProblem::Kind::fileSetAside);
        EXPECT_FALSE(store->loadProblem()->restored);
    }
}

TEST_F(StoreSpecialFileTest, LayoutsSettingsAndSwitchOffsThatAreNoRegularFilesReadAsNone) {
    for (const QString name : {"layouts.json", "settings.json", "switching-off.json"}) {
        for (const Kind kind : SpecialFiles::all) {
            SCOPED_TRACE(name.toStdString() + " as " + SpecialFiles::name(kind));
            place(name, kind);
            auto store = open();
            atOnce(at(name), [&] {
                EXPECT_TRUE(store->loadLayouts().empty());
                EXPECT_EQ(store->loadSettings(), StudioSettings());
                EXPECT_TRUE(store->loadSwitchOffs().empty());
            });
            EXPECT_TRUE(store->setAside().empty());  // nothing was read, so there is nothing to copy aside
        }
    }
}

// Each side file may hold what the user cannot have again (their layouts, the
// studio's settings, a link still to be switched off, the phones' ticks).
TEST_F(StoreSpecialFileTest, SideFilesThatCouldNotBeReadAreNotSavedOverUntilALoadReadsThem) {
    struct Case {
        QString name;
        QByteArray readable;
        std::function<void(Storage&)> load;
        std::function<void(Storage&)> save;
    };
    const Case cases[] = {
        {"layouts.json", "[]", [](Storage& s) { EXPECT_TRUE(s.loadLayouts().empty()); },
         [](Storage& s) { s.saveLayouts({}); }},
        {"settings.json", "{}", [](Storage& s) { EXPECT_EQ(s.loadSettings(), StudioSettings()); },
         [](Storage& s) { s.saveSettings({}); }},
        {"switching-off.json", "[]", [](Storage& s) { EXPECT_TRUE(s.loadSwitchOffs().empty()); },
         [](Storage& s) { s.saveSwitchOffs({}); }},
        {"phone-ticks.json", R"({"queued":[],"local":[]})",
         [](Storage& s) { EXPECT_EQ(s.loadPhoneTicks(), PhoneTickFile()); },
         [](Storage& s) { s.savePhoneTicks({}); }},
    };
    for (const Case& c : cases) {
        for (const Kind kind : SpecialFiles::all) {
            SCOPED_TRACE(c.name.toStdString() + " as " + SpecialFiles::name(kind));
            place(c.name, kind);
            auto store = open();
            atOnce(at(c.name), [&] { c.load(*store); });
            try {
                c.save(*store);
                ADD_FAILURE() << "saved over it";
            } catch (const Storage::Problem& p) {
                EXPECT_EQ(p, Storage::Problem(Storage::Problem::Kind::sideFileNotRead, at(c.name)));
            }
            struct stat st {};
            ASSERT_EQ(::lstat(at(c.name).toLocal8Bit().constData(), &st), 0);
            EXPECT_FALSE(S_ISREG(st.st_mode)) << "replaced by a file";

            ASSERT_TRUE(QFile::remove(at(c.name)) || QDir(at(c.name)).removeRecursively());
            write(at(c.name), c.readable);
            c.load(*store);
            EXPECT_NO_THROW(c.save(*store));
        }
    }
}

TEST_F(StoreSpecialFileTest, StoredPictureThatIsNoRegularFileGivesNothing) {
    const QString name = "6F9619FF-8B86-D011-B42D-00C04FC964FF.jpg";
    for (const Kind kind : SpecialFiles::all) {
        SCOPED_TRACE(SpecialFiles::name(kind));
        place("media/" + name, kind);
        auto store = open();
        atOnce(at("media/" + name), [&] { EXPECT_EQ(store->mediaData(name), std::nullopt); });
    }
}

TEST_F(StoreSpecialFileTest, VideoThatIsNoRegularFileIsNotCopied) {
    const QString video = dir.filePath("clip.mov");
    for (const Kind kind : {Kind::fifo, Kind::socket, Kind::folder}) {
        SCOPED_TRACE(SpecialFiles::name(kind));
        QDir(video).removeRecursively();
        QFile::remove(video);
        ASSERT_TRUE(SpecialFiles::make(video, kind));
        auto store = open();
        atOnce(video, [&] {
            try {
                store->copyVideo(video, std::numeric_limits<std::int64_t>::max());
                ADD_FAILURE() << "copied";
            } catch (const Storage::VideoCopyProblem& p) {
                EXPECT_EQ(p, Storage::VideoCopyProblem(Storage::VideoCopyProblem::Kind::unreadable));
            }
        });
        EXPECT_FALSE(exists(store->videosFolder()));  // refused before anything was made
    }
}
