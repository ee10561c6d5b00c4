// The document reader's text and page readers, in process, on documents the
// test makes: each gives its exact text, a PDF its page sizes and web links.
#include "Support/Documents/DocumentFixtures.h"
#include "WendleDocumentReader/AntiwordText.h"
#include "WendleDocumentReader/DocumentProbe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace DocumentFixtures;

// Gives each test a temporary folder of its own, deleted with the fixture, so files of the same
// name in different tests do not meet.
class DocumentReading : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder_.filePath(name); }
    QTemporaryDir folder_;
};

TEST_F(DocumentReading, EachKindGivesItsExactText) {
    ASSERT_TRUE(folder_.isValid());
    writeThreePagePdf(path("brief.pdf"));
    // The capital extension checks that case does not matter. A paragraph end and a break each
    // become a line break and a tab stays a tab. The preserved blank after "one" must survive, and
    // the field instruction HYPERLINK must not show up as text.
    writeZip(path("call sheet.DOCX"), "word/document.xml",
             R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
             R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)"
             R"(<w:p><w:r><w:t>Call sheet</w:t></w:r></w:p>)"
             R"(<w:p><w:r><w:t>Day</w:t><w:tab/><w:t xml:space="preserve">one </w:t><w:br/><w:t>Crew at 7</w:t></w:r>)"
             R"(<w:r><w:instrText>HYPERLINK</w:instrText></w:r></w:p></w:body></w:document>)");
    // The space element with a count of 2 must give two blanks, as in "Shoot  Monday", and the
    // span's text joins its line with nothing added.
    writeZip(path("notes.odt"), "content.xml",
             R"(<?xml version="1.0" encoding="UTF-8"?>)"
             R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
             R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:text>)"
             R"(<text:h>Brief</text:h><text:p>Client<text:tab/>Acme<text:line-break/>Shoot<text:s text:c="2"/>)"
             R"(<text:span>Monday</text:span></text:p></office:text></office:body></office:document-content>)");
    // The font, colour and generator groups hold no document text and must leave none. The escaped
    // byte e9 is an accented e in code page 1252, and the question mark after the 8212 escape is
    // the substitute for readers without Unicode, so it must vanish once the dash is read.
    writeFile(path("letter.rtf"), R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fswiss Helvetica;}}{\colortbl;\red0\green0\blue0;})"
                                  R"({\*\generator Writer 1.0;}\f0 Caf\'e9 brief \u8212? today\par Second\tab line\line end})");
    // This kind of document is a folder, and its text is read from the TXT.rtf inside.
    ASSERT_TRUE(QDir(folder_.path()).mkdir("kept.rtfd"));
    writeFile(path("kept.rtfd/TXT.rtf"), R"({\rtf1\ansi {\b Folder} text})");

    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"brief.pdf", QStringLiteral("%1\n%2\n%3").arg(kPdfPageTexts[0], kPdfPageTexts[1], kPdfPageTexts[2])},
        {"call sheet.DOCX", QStringLiteral("Call sheet\nDay\tone \nCrew at 7")},
        {"notes.odt", QStringLiteral("Brief\nClient\tAcme\nShoot  Monday")},
        {"letter.rtf", QStringLiteral("Caf\u00e9 brief \u2014 today\nSecond\tline\nend")},
        {"kept.rtfd", QStringLiteral("Folder text")},
    };
    for (const auto& c : cases) {
        const auto text = DocumentProbe::text(path(c.name));
        ASSERT_TRUE(text) << c.name;
        EXPECT_EQ(text->toStdString(), c.text.toStdString()) << c.name;
    }
    // Another extension is not read at all; nor is a text file by this reader.
    writeFile(path("brief.pages"), "{\\rtf1 not read}");
    // The file starts like RTF, so getting nothing shows that the extension decides and not the
    // content.
    EXPECT_FALSE(DocumentProbe::text(path("brief.pages")));
}

TEST_F(DocumentReading, APdfGivesItsPageSizesItsWebLinksAndItsPagesDrawn) {
    ASSERT_TRUE(folder_.isValid());
    writeThreePagePdf(path("brief.pdf"));
    const auto pages = DocumentProbe::pages(path("brief.pdf"));
    ASSERT_TRUE(pages);
    // Stops the test here if the count is wrong, as the loop below indexes three pages.
    ASSERT_EQ(pages->size(), 3u);
    const QSizeF sizes[] = {{595.3, 841.9}, {595.3, 419.5}, {612, 792}};
    for (std::size_t i = 0; i < 3; ++i) {
        // The sizes may differ by up to 1.5, so a reader that gives whole numbers still passes.
        EXPECT_NEAR((*pages)[i].size.width(), sizes[i].width(), 1.5) << i;
        EXPECT_NEAR((*pages)[i].size.height(), sizes[i].height(), 1.5) << i;
        EXPECT_TRUE((*pages)[i].links.empty());
    }

    writeFile(path("links.pdf"), pdfWithTwoLinks());
    const auto linked = DocumentProbe::pages(path("links.pdf"));
    ASSERT_TRUE(linked);
    ASSERT_EQ(linked->size(), 1u);
    EXPECT_EQ(linked->front().size, QSizeF(300, 400));
    const std::vector<DocumentReaderLine::PageLink> links{
        {QRectF(10, 20, 100, 30), QStringLiteral("https://example.com/brief")},
        {QRectF(10, 100, 80, 20), QStringLiteral("mailto:client@example.com")},
    };
    ASSERT_EQ(linked->front().links.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& got = linked->front().links[i];
        EXPECT_EQ(got.address, links[i].address);
        EXPECT_NEAR(got.area.x(), links[i].area.x(), 0.01);
        EXPECT_NEAR(got.area.y(), links[i].area.y(), 0.01);
        EXPECT_NEAR(got.area.width(), links[i].area.width(), 0.01);
        EXPECT_NEAR(got.area.height(), links[i].area.height(), 0.01);
    }

    // Pages count from 0 and the last argument is the width wanted. The page is 300 by 400, so a
    // width of 600 doubles it and the height follows to 800.
    const auto drawn = DocumentProbe::page(path("links.pdf"), 0, 600);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->size(), QSize(600, 800));
    EXPECT_FALSE(DocumentProbe::page(path("links.pdf"), 1, 600)) << "there is no second page";
}

// A few kilobytes naming one long link thousands of times on each page give
// their pages, with no more links than an answer carries.
TEST_F(DocumentReading, ALinkNamedThousandsOfTimesGivesThePagesWithinTheBound) {
    writeFile(path("repeated.pdf"), pdfOfRepeatedLink(4, 1000, 4000));
    const auto pages = DocumentProbe::pages(path("repeated.pdf"));
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 4u);
    // Added up over all four pages, because the bound is on the whole answer and not on one page.
    qsizetype characters = 0;
    for (const DocumentReaderLine::PageFacts& page : *pages) {
        EXPECT_EQ(page.size, QSizeF(300, 400));
        for (const DocumentReaderLine::PageLink& link : page.links) characters += link.address.size();
    }
    // An answer without links would also meet the bound below, so the first page has to keep some.
    EXPECT_FALSE(pages->front().links.empty()) << "the links within the bound are kept";
    EXPECT_LE(characters, DocumentReaderLine::kMostLinkCharacters);
}

// A stand-in for antiword: a script the test's setting names.
class Antiword : public DocumentReading {
protected:
    // Writes the script into the test's folder, makes it executable and points the setting at it.
    // A second call in the same test replaces the script, so each step can have its own behaviour.
    void use(const QByteArray& script) {
        const QString program = path("antiword");
        writeFile(program, "#!/bin/sh\n" + script + "\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ::setenv("VESKAR_ANTIWORD", QFile::encodeName(program).constData(), 1);
    }
    // The setting belongs to the whole process, so it is removed even after a failed test, or
    // later tests would look for a program in a deleted folder.
    void TearDown() override { ::unsetenv("VESKAR_ANTIWORD"); }
};

// The document reaches antiword as a file of its own, its name none of the
// document's: whatever the document is called, antiword reads its bytes.
TEST_F(Antiword, ItsTextIsTakenAndTheDocumentReachesItAsAFileOfItsOwn) {
    ASSERT_TRUE(folder_.isValid());
    // The quotes, dollar sign and backticks would be changed or expanded if the name ever passed
    // through a shell unquoted.
    const QString name = path(QStringLiteral("client's \"brief\" $HOME `x`.doc"));
    writeFile(name, "old word bytes");
    // The empty loop leaves the last argument in its variable. The script then prints a line, the
    // number of arguments and that file's bytes, so the expected text proves both the call with
    // three arguments and the content handed over.
    use(R"(for last; do :; done; printf 'Shoot brief\n'; printf 'args %s\n' "$#"; cat "$last")");
    EXPECT_EQ(DocumentProbe::text(name), QStringLiteral("Shoot brief\nargs 3\nold word bytes"));

    use("echo broken >&2; exit 1");
    EXPECT_FALSE(DocumentProbe::text(name)) << "a failed run gives none";
    // Not a regular file: the program is never asked.
    ASSERT_TRUE(QDir(folder_.path()).mkdir("folder.doc"));
    // The script would succeed and print "asked", so getting no text shows that it was not run.
    use("echo asked");
    EXPECT_FALSE(DocumentProbe::text(path("folder.doc")));
}

TEST_F(Antiword, OutputIsCutAt8MBAndAHangIsEndedAt10Seconds) {
    ASSERT_TRUE(folder_.isValid());
    // Twenty million letters go well past the limit. Too much output is not a failure: the text
    // comes back cut to exactly the longest length allowed.
    use("exec head -c 20000000 /dev/zero | tr '\\0' 'a'");
    const auto cut = AntiwordText::read("old word bytes");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size(), AntiwordText::kLongestOutput);

    // With exec the sleep takes the shell's place, so ending the program ends the sleep too and
    // leaves no child holding the output open. What was printed before the hang is not returned.
    use("printf 'partial'; exec sleep 60");
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(AntiwordText::read("old word bytes"));
    // The lower bound shows that the reader waited out its limit, less 50 ms for timer
    // differences. The upper one leaves 5 seconds for ending the program, still far short of the
    // 60 it would sleep.
    EXPECT_GE(clock.elapsed(), AntiwordText::kTimeLimitSeconds * 1000 - 50);
    EXPECT_LT(clock.elapsed(), AntiwordText::kTimeLimitSeconds * 1000 + 5000);
}

}  // namespace
