// The handoff key kept in the desktop keyring (the stand-in on the tests' own
// session bus) while the keyring is away now and then.
#include "Support/FakeSecretService.h"

#include "WendleCore/Store/PasswordSeal.h"
#include "WendleSync/HandoffKey.h"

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

}  // namespace
