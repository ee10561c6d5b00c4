#include "StoreFixture.h"
#include "Support/TestVolumes.h"

#include "WendleCore/Store/UserExport.h"

#include <QUrl>

using namespace wendle;
using namespace StoreFiles;
using ExportProblemKind = UserExport::Problem::Kind;

namespace {

std::optional<ExportProblemKind> exportProblemOf(const QByteArray& bytes, const QUrl& target) {
    try {
        UserExport::savePDF(bytes, target);
    } catch (const UserExport::Problem& p) {
        return p.kind;
    }
    return std::nullopt;
}

}  // namespace

TEST(UserExport, WritesANewPdfOnly) {
    QTemporaryDir dir;
    const auto file = [&](const QString& name) { return QUrl::fromLocalFile(dir.path() + u'/' + name); };
    EXPECT_EQ(exportProblemOf("%PDF-1.7 a", file("Board.PDF")), std::nullopt);
    EXPECT_EQ(read(dir.path() + "/Board.PDF"), "%PDF-1.7 a");
    EXPECT_EQ(exportProblemOf("b", file("Board.Pdf")), std::nullopt);

    EXPECT_EQ(exportProblemOf("x", file("Board.pdf.txt")), ExportProblemKind::notAPDF);
    EXPECT_EQ(exportProblemOf("x", file("Board")), ExportProblemKind::notAPDF);
    EXPECT_EQ(exportProblemOf("x", QUrl("https://example.com/Board.pdf")), ExportProblemKind::notAPDF);
    EXPECT_EQ(exportProblemOf("new", file("Board.PDF")), ExportProblemKind::alreadyThere);
    EXPECT_EQ(read(dir.path() + "/Board.PDF"), "%PDF-1.7 a");
    EXPECT_EQ(names(dir.path()), (QStringList{"Board.PDF", "Board.Pdf"}));

    EXPECT_THROW(UserExport::savePDF("x", file("missing/Board.pdf")), std::system_error);
}

// A name as long as a file's name may be (255 bytes) is written as it is.
TEST(UserExport, WritesUnderTheLongestName) {
    QTemporaryDir dir;
    const QString longest = QString(251, u'a') + ".pdf";
    EXPECT_NO_THROW(UserExport::savePDF("%PDF-1.7 a", QUrl::fromLocalFile(dir.path() + u'/' + longest)));
    EXPECT_EQ(read(dir.path() + u'/' + longest), "%PDF-1.7 a");
    EXPECT_EQ(names(dir.path()), QStringList{longest});
}

// A drive that can neither rename without replacing nor link (exFAT through
// FUSE, as USB sticks often are) still takes the PDF, and still never over a
// file that stands there.
TEST(UserExport, WritesToADriveWithoutSafeRenames) {
    const QString stick = TestVolumes::privateFolder(TestVolumes::exfat);
    if (stick.isEmpty()) GTEST_SKIP() << TestVolumes::skipReason(TestVolumes::exfat);
    const QUrl board = QUrl::fromLocalFile(stick + "/Board.pdf");
    EXPECT_NO_THROW(UserExport::savePDF("%PDF-1.7 a", board));
    EXPECT_EQ(read(stick + "/Board.pdf"), "%PDF-1.7 a");
    EXPECT_EQ(exportProblemOf("new", board), ExportProblemKind::alreadyThere);
    EXPECT_EQ(read(stick + "/Board.pdf"), "%PDF-1.7 a");
    EXPECT_EQ(names(stick), QStringList{"Board.pdf"});
}
