/*
 * Pins down how a handoff piece is sealed and opened and how its key is kept. The sealing tests
 * rest on one layout: a 12-byte nonce, cipher text as long as the plain text, then a 16-byte tag,
 * 28 bytes more than the plain text in all. Opening is tried whole, in place and in runs, and
 * these ways must agree. The key file tests run in HandoffKeyHome, which points the environment at
 * a temporary folder before each test and restores it afterwards, so HandoffKey and
 * HandoffLock::current() work on that folder.
 */
#include "WendleSync/HandoffKey.h"
#include "WendleSync/HandoffLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace wendle;
using LockKind = HandoffLock::Problem::Kind;

namespace {

QByteArray hexBytes(const char* hex) { return QByteArray::fromHex(hex); }

// How opening fails: the same whether into new bytes or in the box's own.
std::optional<LockKind> openFailure(const HandoffLock& lock, const QByteArray& box) {
    const auto failure = [](const std::function<void()>& open) -> std::optional<LockKind> {
        try {
            open();
        } catch (const HandoffLock::Problem& p) {
            return p.kind();
        }
        return std::nullopt;
    };
    // openInPlace gets a shared copy here, so it has to detach before writing, and the caller's
    // box stays usable. nullopt means that the box opened.
    const std::optional<LockKind> copied = failure([&] { lock.open(box); });
    EXPECT_EQ(failure([&] { lock.openInPlace(box); }), copied);
    return copied;
}

// The key file's folder moved to a temporary one, and no keyring to answer.
class HandoffKeyHome : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, so no key is written with the environment
        // unchanged.
        ASSERT_TRUE(data_.isValid());
        swap("XDG_DATA_HOME", QFile::encodeName(data_.path()));
        swap("DBUS_SESSION_BUS_ADDRESS", QByteArray());
    }
    void TearDown() override {
        // Newest first: if a name was swapped twice, its oldest value is restored last and stays.
        // A variable that was not set is removed, not left empty.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) qputenv(it->first, *it->second);
            else qunsetenv(it->first);
        }
    }
    void swap(const char* name, const QByteArray& value) {
        // Saved before it is overwritten, with nullopt for unset, because qgetenv gives an empty
        // array for unset and empty alike. Only the pointer of name is kept, so it must outlive
        // the test, as a literal does.
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv(name, value);
    }
    QString keyFile() const { return data_.path() + QStringLiteral("/veskar/wendle-handoff.key"); }
    static int modeOf(const QString& path) {
        // Gives -1 when the file cannot be examined, which equals no mode. The mask drops the file
        // type and keeps the permission bits.
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }

    QTemporaryDir data_;
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

}  // namespace

TEST(HandoffLockParts, HkdfAndGcmMatchPublishedVectors) {
    // RFC 5869, test cases 1 and 3 (SHA-256).
    const QByteArray ikm(22, '\x0b');
    // 42 bytes are more than one SHA-256 output, so the expansion has to make a second block of 32
    // and cut it after 10.
    EXPECT_EQ(HandoffLock::hkdfSha256(ikm, hexBytes("000102030405060708090a0b0c"), hexBytes("f0f1f2f3f4f5f6f7f8f9"), 42)
                  .toHex(),
              "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865");
    EXPECT_EQ(HandoffLock::hkdfSha256(ikm, {}, {}, 42).toHex(),
              "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8");
    // The GCM test vectors of McGrew and Viega, cases 13 to 15 (AES-256, no additional data).
    struct Case {
        // All hex. The last field is the cipher text followed directly by the tag, so for an empty
        // plain text it is the tag alone.
        const char *key, *iv, *plain, *cipherAndTag;
    };
    const Case cases[] = {
        {"0000000000000000000000000000000000000000000000000000000000000000", "000000000000000000000000", "",
         "530f8afbc74536b9a963b4f1c4cb738b"},
        {"0000000000000000000000000000000000000000000000000000000000000000", "000000000000000000000000",
         "00000000000000000000000000000000", "cea7403d4d606b6e074ec5d3baf39d18d0d1c8a799996bf0265b98b5d48ab919"},
        {"feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308", "cafebabefacedbaddecaf888",
         "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de6"
         "57ba637b391aafd255",
         "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a"
         "0abcc9f662898015adb094dac5d93471bdec1a502270e3cc6c"},
    };
    for (const Case& c : cases) {
        const QByteArray box = HandoffLock::gcmSeal(hexBytes(c.key), hexBytes(c.iv), hexBytes(c.plain));
        EXPECT_EQ(box.first(12).toHex(), c.iv);
        EXPECT_EQ(box.mid(12).toHex(), c.cipherAndTag);
    }
    EXPECT_EQ(HandoffLock::hash({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(HandoffLockSealing, OneKeySealsAlikeAndOnlyItOpens) {
    const QString key = HandoffKey::make();
    const HandoffLock lock(key);
    // The length is given because the text holds a zero byte, where a C string would end: 21
    // characters and two bytes.
    const QByteArray plain("a piece of a picture \x00\xff", 23);
    const QByteArray box = lock.seal(plain);
    EXPECT_EQ(box.size(), plain.size() + 28);
    EXPECT_EQ(lock.seal(plain), box);  // deterministic: one name for one piece
    EXPECT_EQ(HandoffLock(key).seal(plain), box);
    EXPECT_EQ(HandoffLock(key).open(box), plain);
    EXPECT_EQ(HandoffLock(key).openInPlace(box), plain);
    EXPECT_EQ(box.size(), plain.size() + 28) << "a shared box is left as it was";
    // The nonce changes with the content. GCM must not use one nonce for two different texts under
    // the same key, which a fixed nonce would do.
    EXPECT_NE(lock.seal(plain + 'x').first(12), box.first(12));
    // A wrong key shows as a failed tag, the same kind as a damaged box.
    EXPECT_EQ(openFailure(HandoffLock(HandoffKey::make()), box), LockKind::notAuthentic);
    EXPECT_EQ(HandoffLock::hash(box), HandoffLock::hash(lock.seal(plain)));
    EXPECT_EQ(HandoffLock::hash(box), HandoffLock::hash(box).toLower());

    const QByteArray empty = lock.seal({});
    EXPECT_EQ(empty.size(), 28);
    EXPECT_EQ(lock.open(empty), QByteArray());
    // 27 bytes cannot hold both nonce and tag, which is a failure of its own kind; 28 is the
    // smallest box, that of an empty piece.
    EXPECT_EQ(openFailure(lock, empty.first(27)), LockKind::tooShort);
    EXPECT_EQ(openFailure(lock, {}), LockKind::tooShort);
}

// A piece sent is sealed in the bytes it was read into, and one brought here
// opened in the bytes it arrived in: never a second 8 MiB.
TEST(HandoffLockSealing, APieceIsSealedAndOpenedInItsOwnBytes) {
    const HandoffLock lock(HandoffKey::make());
    QByteArray plain(8 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < plain.size(); ++i) plain[i] = char(i * 7 + i / 4096);
    QByteArray room(HandoffLock::kOverhead + plain.size(), Qt::Uninitialized);
    // sealInPlace expects the plain bytes 12 in from the start, with the nonce's room before them
    // and 16 bytes for the tag after.
    std::memcpy(room.data() + HandoffLock::kNonceBytes, plain.constData(), std::size_t(plain.size()));
    const char* read = room.constData();
    // Moved, so that the lock holds the only reference; a shared array would have to be copied
    // before writing.
    QByteArray box = lock.sealInPlace(std::move(room));
    EXPECT_EQ(box, lock.seal(plain));
    EXPECT_EQ(box.constData(), read);
    // What the places for nonce and tag held beforehand does not matter: the x bytes are
    // overwritten.
    EXPECT_EQ(lock.sealInPlace(QByteArray(HandoffLock::kOverhead, 'x')), lock.seal({}));
    const char* arrived = box.constData();
    const QByteArray opened = lock.openInPlace(std::move(box));
    EXPECT_EQ(opened, plain);
    // The result starts 12 bytes into the same memory, past the nonce, so nothing was moved down.
    EXPECT_EQ(opened.constData(), arrived + HandoffLock::kNonceBytes);
}

TEST(HandoffLockSealing, AnyFlippedBitFailsToOpen) {
    const HandoffLock lock(HandoffKey::make());
    const QByteArray box = lock.seal("the title of a board");
    // Both ends of each part. The text has 20 bytes, so the box has 48: nonce 0 to 11, body 12 to
    // 31 (48 - 17), tag 32 (48 - 16) to 47.
    const struct {
        const char* where;
        qsizetype at;
    } flips[] = {{"nonce", 0}, {"nonce end", 11}, {"body", 12}, {"body end", box.size() - 17},
                 {"tag", box.size() - 16}, {"tag end", box.size() - 1}};
    for (const auto& flip : flips) {
        for (int bit : {0, 7}) {
            QByteArray bad = box;
            bad[flip.at] = char(bad[flip.at] ^ (1 << bit));
            EXPECT_EQ(openFailure(lock, bad), LockKind::notAuthentic) << flip.where << " bit " << bit;
        }
    }
}

// A box opened while it arrives, in runs of any length (the network's reads),
// gives what opening it whole gives; one that does not open is refused only
// at its end, and every byte opened on the way is wiped then.
TEST(HandoffLockSealing, ABoxOpenedAsItArrivesInAnyRunsOpensAsAWhole) {
    const HandoffLock lock(HandoffKey::make());
    QByteArray plain(300 * 1000 + 3, Qt::Uninitialized);
    for (qsizetype i = 0; i < plain.size(); ++i) plain[i] = char(i * 13 + i / 999);
    const QByteArray box = lock.seal(plain);
    QByteArray turned = box;
    turned[box.size() / 3] = char(turned[box.size() / 3] ^ 0x10);
    // A run of 1 stops at every count, 11 first ends inside the nonce, 16 is one cipher block, and
    // a run as long as the box never calls advance, so finish does all the work.
    for (const qsizetype run : {qsizetype(1), qsizetype(11), qsizetype(16), qsizetype(4096), qsizetype(65537), box.size()}) {
        SCOPED_TRACE(run);
        QByteArray arriving = box;
        HandoffOpening opening = lock.opening();
        for (qsizetype at = run; at < box.size(); at += run) {
            opening.advance(arriving.data(), at);
            // The last 16 bytes here could be the tag until the end is known, so they are held
            // back. In runs of 16, opened is 0, then 32 - 28 = 4, then 20.
            EXPECT_EQ(opening.opened(), std::max<qsizetype>(0, at - HandoffLock::kOverhead));
        }
        opening.finish(arriving.data(), arriving.size());
        EXPECT_EQ(HandoffOpening::plainOf(std::move(arriving)), plain);

        QByteArray bad = turned;
        HandoffOpening failing = lock.opening();
        // The turned bit lies a third of the way in, but GCM can tell only by the tag, so advance
        // goes past it without failing.
        for (qsizetype at = run; at < bad.size(); at += run) failing.advance(bad.data(), at);
        EXPECT_THROW(failing.finish(bad.data(), bad.size()), HandoffLock::Problem);
        EXPECT_EQ(bad.mid(HandoffLock::kNonceBytes, plain.size()), QByteArray(plain.size(), '\0'))
            << "nothing opened from a box that failed is left readable";
    }
    HandoffOpening shortBox = lock.opening();
    QByteArray tiny(HandoffLock::kOverhead - 1, 'x');
    try {
        shortBox.finish(tiny.data(), tiny.size());
        ADD_FAILURE() << "a box shorter than its seal opened";
    } catch (const HandoffLock::Problem& p) {
        EXPECT_EQ(p.kind(), LockKind::tooShort);
    }
}

TEST(HandoffKeyText, OnlyAMadeKeyIsTaken) {
    const QString made = HandoffKey::make();
    // 43 characters of 6 bits hold 258 bits, of which a 32-byte key uses 256.
    ASSERT_EQ(made.size(), 43);
    EXPECT_EQ(HandoffKey::fromPasted(made), made);
    QString spread = made;
    spread.insert(30, QStringLiteral("\r\n"));
    spread.insert(10, QStringLiteral("  \t"));
    // White space is dropped wherever it stands, then length and alphabet must fit. The phrase has
    // 43 characters as typed but 36 without its spaces.
    const struct {
        QString pasted;
        std::optional<QString> key;
    } cases[] = {
        {QStringLiteral("  ") + spread + QStringLiteral("\n"), made},
        {made.left(42), std::nullopt},
        {made + QStringLiteral("A"), std::nullopt},
        {QString(made).replace(5, 1, u'+'), std::nullopt},
        {QString(made).replace(5, 1, u'/'), std::nullopt},
        {made.left(42) + QStringLiteral("="), std::nullopt},
        {QStringLiteral("correct horse battery staple on a sunny day"), std::nullopt},
        {QString(made).replace(7, 1, QChar(0x00e9)), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(HandoffKey::fromPasted(c.pasted), c.key) << c.pasted.toStdString();
    // The last character carries two unused bits: only the text the key writes back to is taken.
    QString loose = made;
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
    // Sets the lower of the two unused bits: E (4) would become F (5), another spelling of the
    // same 32 bytes.
    loose[42] = alphabet[(alphabet.indexOf(made[42]) | 1)];
    EXPECT_EQ(HandoffKey::fromPasted(loose), std::nullopt);
}

TEST_F(HandoffKeyHome, WithoutAKeyringTheKeyIsAPrivateFileThatForgetRemoves) {
    EXPECT_EQ(HandoffKey::kept(), std::nullopt);
    EXPECT_FALSE(HandoffLock::current());
    const QString key = HandoffKey::make();
    ASSERT_TRUE(HandoffKey::keep(key));
    EXPECT_EQ(modeOf(keyFile()), 0600);
    EXPECT_EQ(HandoffKey::kept(), key);
    ASSERT_TRUE(HandoffLock::current());
    // current() builds its lock from the kept key, so what it seals opens under a lock made from
    // the key's text.
    const QByteArray box = HandoffLock::current()->seal("plan");
    EXPECT_EQ(HandoffLock(key).open(box), "plan");

    const QString next = HandoffKey::make();
    ASSERT_TRUE(HandoffKey::keep(next));  // in place of the first
    EXPECT_EQ(HandoffKey::kept(), next);
    // No part-written file left; the mark says a keyring's key, if one ever answers, is older.
    EXPECT_EQ(QDir(QFileInfo(keyFile()).path()).entryList(QDir::Files),
              (QStringList{"wendle-handoff.key", "wendle-handoff.key.keyring-stale"}));

    // A refused text must not cost the user the key already kept.
    EXPECT_FALSE(HandoffKey::keep(QStringLiteral("my passphrase")));
    EXPECT_EQ(HandoffKey::kept(), next);
    EXPECT_TRUE(HandoffKey::forget());
    EXPECT_FALSE(QFile::exists(keyFile()));
    EXPECT_EQ(HandoffKey::kept(), std::nullopt);
    EXPECT_FALSE(HandoffLock::current());
}

// A damaged key file gives no key, and no lock: the lock says the file
// could not be read rather than that there is no key, so a move says so too.
TEST_F(HandoffKeyHome, ADamagedKeyFileIsNoKey) {
    // keep() has not run in this test, so the file's folder has to be made first.
    QDir().mkpath(QFileInfo(keyFile()).path());
    QFile f(keyFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a key\n");
    // Closing writes out the buffered text; until then a reader could find the file empty.
    f.close();
    // kept() gives the same nullopt as when there is no key; look() tells the two apart.
    EXPECT_EQ(HandoffKey::kept(), std::nullopt);
    EXPECT_TRUE(HandoffKey::look().unreadable);
    EXPECT_THROW(HandoffLock::current(), HandoffKey::Unreadable);
}
