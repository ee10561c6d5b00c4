/*
 * Checks which address texts count as being on this computer and how the chosen one is kept in a
 * file. judge sorts a text into unset, here or elsewhere and gives a tidied base for the accepted
 * ones, to which at() adds a request path. WriterSetting stores and returns the text, and a write
 * that fails must leave it unchanged.
 */
#include "WendleWriting/WriterAddress.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using wendle::WriterAddress;
using Kind = wendle::WriterAddress::Kind;

namespace {

TEST(WriterAddressTest, OnlyAnAddressOnThisComputerIsUsed) {
    const struct {
        const char* text;
        Kind kind;
        const char* base;
    } cases[] = {
        {"", Kind::unset, ""},
        {"   ", Kind::unset, ""},
        {"http://127.0.0.1:8080", Kind::here, "http://127.0.0.1:8080"},
        {" http://127.9.9.9:1/ ", Kind::here, "http://127.9.9.9:1"},
        {"https://[::1]:8443/", Kind::here, "https://[::1]:8443"},
        {"http://localhost:8080", Kind::here, "http://127.0.0.1:8080"},
        {"http://LOCALHOST/llm//", Kind::here, "http://127.0.0.1/llm"},
        {"http://10.1.2.3:8080", Kind::elsewhere, ""},
        {"http://example.com", Kind::elsewhere, ""},
        {"http://user:pw@127.0.0.1:8080", Kind::elsewhere, ""},
        {"http://user@localhost:8080", Kind::elsewhere, ""},
        {"http://@127.0.0.1:8080", Kind::elsewhere, ""},
        {"http://127.0.0.1:8080/?key=1", Kind::elsewhere, ""},
        {"http://127.0.0.1:8080/#top", Kind::elsewhere, ""},
        {"ftp://127.0.0.1", Kind::elsewhere, ""},
        {"127.0.0.1:8080", Kind::elsewhere, ""},
        {"http://0.0.0.0:8080", Kind::elsewhere, ""},
        {"http://localhost.example.com", Kind::elsewhere, ""},
        {"http://127.0.0.1.nip.io", Kind::elsewhere, ""},
        {"http://[::ffff:10.0.0.1]", Kind::elsewhere, ""},
        {"http://", Kind::elsewhere, ""},
    };
    for (const auto& c : cases) {
        const WriterAddress a = WriterAddress::judge(QString::fromUtf8(c.text));
        EXPECT_EQ(a.kind, c.kind) << c.text;
        // The base is compared for accepted addresses only; the empty strings in the other rows
        // are not checked.
        if (c.kind == Kind::here) {
            EXPECT_EQ(a.base.toString(), QString::fromUtf8(c.base)) << c.text;
        }
    }
    // The base's trailing slash is dropped before the path is added, so the joined address has no
    // double slash.
    EXPECT_EQ(WriterAddress::judge(QStringLiteral("http://localhost:8080/base/")).at(QStringLiteral("/v1/models")).toString(),
              QStringLiteral("http://127.0.0.1:8080/base/v1/models"));
}

TEST(WriterAddressTest, TheSettingIsKeptUnderItsKeyAndClearedWhenEmpty) {
    QTemporaryDir dir;
    const wendle::WriterSetting setting(dir.filePath(QStringLiteral("s.ini")));
    EXPECT_EQ(setting.read(), QString());
    setting.write(QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(setting.read(), QStringLiteral("http://127.0.0.1:8080"));
    // Writing an empty text is how the address is cleared; reading then gives the same empty
    // result as before the first write.
    setting.write(QString());
    EXPECT_EQ(setting.read(), QString());
}

// A folder where the settings file would be: nothing can be written there, and
// the address that failed is not taken for this run either.
TEST(WriterAddressTest, ASettingThatCannotBeWrittenStaysAsItWas) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.ini"));
    // Takes the settings file's own name for a folder, which makes the write fail without relying
    // on file permissions.
    ASSERT_TRUE(QDir().mkpath(file));
    const wendle::WriterSetting setting(file);
    EXPECT_FALSE(setting.write(QStringLiteral("http://127.0.0.1:8080")));
    EXPECT_EQ(setting.read(), QString());
    // A second object on the same path shows that the failed address isn't handed on to later
    // readers either.
    EXPECT_EQ(wendle::WriterSetting(file).read(), QString());
}

}  // namespace
