// The handoff key kept in the desktop keyring (the stand-in on the tests' own
// session bus) while the keyring is away now and then.
#include "Support/FakeSecretService.h"

#include "WendleCore/Store/KeptSecret.h"
#include "WendleCore/Store/PasswordSeal.h"
#include "WendleSync/HandoffKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace wendle;

namespace {

// One keyring for the whole program: the keyring's client library keeps the
// service's bus name for the rest of the process, so the stand-in is never
// replaced (nor stopped: it goes with the process).
FakeSecretService* sharedKeyring() {
    static FakeSecretService* const service = [] {
        auto* made = new FakeSecretService;
        return made->start() ? made : nullptr;
    }();
    return service;
}

// The key file's folder moved to a temporary one, and a keyring that answers,
// holding nothing.
class KeyringKeyHome : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data_.isValid());
        saved_ = qEnvironmentVariableIsSet("XDG_DATA_HOME") ? std::optional(qgetenv("XDG_DATA_HOME")) : std::nullopt;
        qputenv("XDG_DATA_HOME", QFile::encodeName(data_.path()));
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "runs on a private session bus";
        ASSERT_TRUE(sharedKeyring());
        keyring().clear();
    }
    void TearDown() override {
        if (sharedKeyring()) keyring().clear();
        if (saved_) qputenv("XDG_DATA_HOME", *saved_);
        else qunsetenv("XDG_DATA_HOME");
    }
    static FakeSecretService& keyring() { return *sharedKeyring(); }
    QString keyFile() const { return data_.path() + QStringLiteral("/veskar/wendle-handoff.key"); }
    std::vector<QByteArray> inKeyring() const {
        std::vector<QByteArray> out;
        for (const auto& [path, item] : keyring().items()) out.push_back(item.secret);
        return out;
    }

    QTemporaryDir data_;
    std::optional<QByteArray> saved_;
};

TEST_F(KeyringKeyHome, AKeyKeptWhileTheKeyringIsAwayIsTheKeyOnceItAnswersAgain) {
    const QString first = HandoffKey::make();
    ASSERT_TRUE(HandoffKey::keep(first));
    EXPECT_EQ(inKeyring(), std::vector<QByteArray>{first.toLatin1()});
    EXPECT_FALSE(QFile::exists(keyFile()));

    keyring().setAway(true);
    const QString pasted = HandoffKey::make();
    ASSERT_TRUE(HandoffKey::keep(pasted));
    EXPECT_TRUE(QFile::exists(keyFile()));
    EXPECT_EQ(HandoffKey::kept(), pasted);

    keyring().setAway(false);
    EXPECT_EQ(HandoffKey::kept(), pasted) << "the key kept last";
    EXPECT_EQ(inKeyring(), std::vector<QByteArray>{pasted.toLatin1()}) << "in the keyring in place of the first";
    EXPECT_FALSE(QFile::exists(keyFile()));
    EXPECT_EQ(HandoffKey::kept(), pasted);
}

TEST_F(KeyringKeyHome, AKeyForgottenWhileTheKeyringIsAwayStaysForgotten) {
    ASSERT_TRUE(HandoffKey::keep(HandoffKey::make()));
    ASSERT_EQ(inKeyring().size(), 1u);
    keyring().setAway(true);
    EXPECT_TRUE(HandoffKey::forget());
    EXPECT_EQ(HandoffKey::kept(), std::nullopt);

    keyring().setAway(false);
    EXPECT_EQ(HandoffKey::kept(), std::nullopt) << "the keyring's old key is not taken back";
    EXPECT_TRUE(inKeyring().empty());
    const QString next = HandoffKey::make();
    ASSERT_TRUE(HandoffKey::keep(next));
    EXPECT_EQ(HandoffKey::kept(), next);
}

// A key kept while the keyring was away whose file is there but gives no key
// once the keyring answers (a link in its place, which is never followed, or
// damaged text) is not taken for a forgotten key: the keyring keeps its older
// key, the file and its mark stay, and the key kept last is the key again once
// the file reads.
TEST_F(KeyringKeyHome, AKeyFileThatCannotBeReadIsNotTakenForAForgottenKey) {
    const QString aside = data_.path() + QStringLiteral("/aside.key");
    const struct {
        const char* what;
        std::function<bool()> spoil;
    } cases[] = {
        {"a link in its place", [&] { return QFile::rename(keyFile(), aside) && QFile::link(aside, keyFile()); }},
        {"damaged text",
         [&] {
             QFile file(keyFile());
             return QFile::copy(keyFile(), aside) && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    file.write("not a key\n") == 10;
         }},
    };
    for (const auto& spoilt : cases) {
        SCOPED_TRACE(spoilt.what);
        keyring().clear();
        const QString first = HandoffKey::make();
        ASSERT_TRUE(HandoffKey::keep(first));
        keyring().setAway(true);
        const QString pasted = HandoffKey::make();
        ASSERT_TRUE(HandoffKey::keep(pasted));
        const QString mark = keyFile() + QStringLiteral(".keyring-stale");
        ASSERT_TRUE(QFile::exists(mark));
        ASSERT_TRUE(spoilt.spoil());

        keyring().setAway(false);
        EXPECT_EQ(HandoffKey::kept(), std::nullopt);
        EXPECT_EQ(inKeyring(), std::vector<QByteArray>{first.toLatin1()}) << "the keyring's key is not removed";
        EXPECT_TRUE(QFileInfo(keyFile()).exists() || QFileInfo(keyFile()).isSymLink()) << "the file stays";
        EXPECT_TRUE(QFile::exists(mark)) << "and so does its mark";

        ASSERT_TRUE(QFile::remove(keyFile()) && QFile::rename(aside, keyFile()));
        EXPECT_EQ(HandoffKey::kept(), pasted) << "the key kept last, once the file reads";
        EXPECT_EQ(inKeyring(), std::vector<QByteArray>{pasted.toLatin1()});
        EXPECT_FALSE(QFile::exists(keyFile()));
        EXPECT_FALSE(QFile::exists(mark));
    }
}

// A key kept while the keyring was away whose file later gives no key is
// never replaced by a new one, whether the keyring answers or not: nothing is
// made, the file stays as it was, the failure says why, and the key kept last
// is the key again once the file reads.
TEST_F(KeyringKeyHome, AKeptKeyWhoseFileGivesNoKeyIsNeverReplacedByANewOne) {
    const auto usable = [](const QByteArray& text) { return QByteArray::fromBase64(text).size() == 32; };
    const QByteArray older = QByteArray(32, 'o').toBase64();
    const QByteArray keptLast = QByteArray(32, 'k').toBase64();
    const KeptSecret kept(QStringLiteral("wendle-test-key"), QStringLiteral("Test key"), QStringLiteral("test.key"));
    const QString file = kept.filePath();
    const QString mark = file + QStringLiteral(".keyring-stale");
    const QString aside = data_.path() + QStringLiteral("/aside.key");
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile out(path);
        return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
    };
    // What is in the file's place, to tell whether anything touched it.
    const auto inPlace = [&] {
        const QFileInfo info(file);
        if (info.isSymLink()) return "a link to " + QFile::encodeName(info.symLinkTarget());
        if (info.isDir()) return QByteArray("a folder");
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("nothing readable");
    };
    const struct {
        const char* what;
        std::function<bool()> spoil;
    } cases[] = {
        {"a key of the wrong size", [&] { return write(file, QByteArray(16, 's').toBase64() + '\n'); }},
        {"damaged text", [&] { return write(file, QByteArray("not a key\n\x01\xff", 12)); }},
        {"nothing in it", [&] { return write(file, QByteArray()); }},
        // The link is never followed, though it leads to the key.
        {"a link in its place",
         [&] { return QFile::remove(file) && write(aside, keptLast) && QFile::link(aside, file); }},
        {"a folder in its place", [&] { return QFile::remove(file) && QDir().mkdir(file); }},
    };
    for (const auto& spoilt : cases) {
        for (const bool away : {false, true}) {
            SCOPED_TRACE(std::string(spoilt.what) + (away ? ", the keyring away" : ", the keyring answering"));
            keyring().clear();
            ASSERT_TRUE(kept.keep(older));
            keyring().setAway(true);
            ASSERT_TRUE(kept.keep(keptLast));
            ASSERT_TRUE(QFile::exists(mark));
            ASSERT_TRUE(spoilt.spoil());
            const QByteArray before = inPlace();

            keyring().setAway(away);
            int made = 0;
            const auto fresh = [&made] {
                ++made;
                return QByteArray(32, 'n').toBase64();
            };
            const KeptSecret::Found found = kept.readOrMake(fresh, usable);
            EXPECT_EQ(found.secret, std::nullopt);
            EXPECT_TRUE(found.fileUnusable);
            EXPECT_EQ(made, 0) << "no new key";
            EXPECT_EQ(inPlace(), before) << "the file is left as it was";
            EXPECT_TRUE(QFile::exists(mark)) << "and so is its mark";
            keyring().setAway(false);
            EXPECT_EQ(inKeyring(), std::vector<QByteArray>{older}) << "nothing new in the keyring";

            const QFileInfo left(file);
            ASSERT_TRUE(left.isDir() && !left.isSymLink() ? QDir(file).removeRecursively() : QFile::remove(file));
            QFile::remove(aside);
            ASSERT_TRUE(write(file, keptLast + '\n'));
            EXPECT_EQ(kept.readOrMake(fresh, usable).secret, keptLast) << "the key kept last, once the file reads";
            EXPECT_EQ(made, 0);
            EXPECT_EQ(inKeyring(), std::vector<QByteArray>{keptLast});
            EXPECT_FALSE(QFile::exists(file));
        }
    }
}

// A key made while the keyring was away lives only in its file, with no mark
// beside it: once that file gives no key, with the keyring empty (answering
// or away), it is still never replaced by a new one, which would take the
// only copy's place. Nothing is made and the file stays as it was; once it
// reads again its key is the key.
TEST_F(KeyringKeyHome, AKeyMadeWhileTheKeyringWasAwayIsNeverReplacedOnceItsFileGivesNone) {
    const auto usable = [](const QByteArray& text) { return QByteArray::fromBase64(text).size() == 32; };
    const KeptSecret kept(QStringLiteral("wendle-test-key"), QStringLiteral("Test key"), QStringLiteral("test.key"));
    const QString file = kept.filePath();
    int made = 0;
    const auto fresh = [&made] {
        ++made;
        return QByteArray(32, char('a' + made)).toBase64();
    };
    for (const bool away : {false, true}) {
        SCOPED_TRACE(away ? "the keyring away" : "the keyring answering");
        keyring().clear();
        QFile::remove(file);
        keyring().setAway(true);
        made = 0;
        const std::optional<QByteArray> only = kept.readOrMake(fresh, usable).secret;
        ASSERT_TRUE(only);
        ASSERT_TRUE(QFile::exists(file));
        ASSERT_FALSE(QFile::exists(file + QStringLiteral(".keyring-stale"))) << "made, not kept over another";
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write("not a key\n") == 10);
        }

        keyring().setAway(away);
        made = 0;
        const KeptSecret::Found found = kept.readOrMake(fresh, usable);
        EXPECT_EQ(found.secret, std::nullopt);
        EXPECT_TRUE(found.fileUnusable) << "said as a file that gives no key";
        EXPECT_EQ(made, 0) << "no new key";
        keyring().setAway(false);
        EXPECT_TRUE(inKeyring().empty()) << "nothing new in the keyring";
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_EQ(in.readAll(), QByteArray("not a key\n")) << "the file is left as it was";
        in.close();

        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(*only + '\n') > 0);
        out.close();
        EXPECT_EQ(kept.readOrMake(fresh, usable).secret, only) << "the key made while it was away, once the file reads";
        EXPECT_EQ(made, 0);
    }
}

// The link passwords' key made while the keyring is away (no key file yet)
// lives in the file; once the keyring answers again with its older key, the
// passwords sealed with either still open.
TEST_F(KeyringKeyHome, PasswordsSealedWhileTheKeyringWasAwayStillOpenOnceItAnswers) {
    const auto sealedOnce = [](const QString& password) { return PasswordSeal::standard()->seal(password); };
    const QString before = sealedOnce(QStringLiteral("sealed with the keyring's key"));
    ASSERT_EQ(inKeyring().size(), 1u);
    keyring().setAway(true);
    const QString whileAway = sealedOnce(QStringLiteral("sealed while it was away"));
    EXPECT_TRUE(QFile::exists(data_.path() + QStringLiteral("/veskar/wendle-passwords.key")));
    keyring().setAway(false);
    const std::shared_ptr<PasswordSeal> seal = PasswordSeal::standard();
    EXPECT_EQ(seal->open(before), QStringLiteral("sealed with the keyring's key"));
    EXPECT_EQ(seal->open(whileAway), QStringLiteral("sealed while it was away"));
    EXPECT_EQ(seal->open(seal->seal(QStringLiteral("new"))), QStringLiteral("new"));
}


// A damaged key file of the link passwords, the keyring answering and empty:
// the new key is kept in the keyring and lasts past this run; the file is left
// as it was.
TEST_F(KeyringKeyHome, PasswordsSealedBesideADamagedKeyFileStillOpenNextRun) {
    const QString file = data_.path() + QStringLiteral("/veskar/wendle-passwords.key");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write("not a key\n") == 10);
    }
    QString sealed;
    {
        const std::shared_ptr<PasswordSeal> seal = PasswordSeal::standard();
        sealed = seal->seal(QStringLiteral("kept past this run"));
    }
    EXPECT_EQ(inKeyring().size(), 1u) << "the new key is in the keyring";
    EXPECT_EQ(PasswordSeal::standard()->open(sealed), QStringLiteral("kept past this run"));
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("not a key\n")) << "the file is left as it was";
}

}  // namespace
