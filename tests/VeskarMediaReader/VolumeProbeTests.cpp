// The media reader's probe of a volume's superblock, in this process, on
// file-system images made by the test (libblkid reads an image as it reads a device).
#include "VeskarMediaReader/MediaProbe.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An ext4 image of a few mebibytes with this label and UUID; empty when mkfs failed.
QString ext4Image(const QTemporaryDir& dir, const QByteArray& label, const QString& uuid) {
    const QString path = dir.filePath("volume.img");
    QFile img(path);
    if (!img.open(QIODevice::WriteOnly) || !img.resize(qint64(8) << 20)) return {};
    img.close();
    QProcess mkfs;
    mkfs.start("mkfs.ext4", {"-q", "-F", "-L", QString::fromUtf8(label), "-U", uuid, path});
    if (!mkfs.waitForFinished(60000) || mkfs.exitStatus() != QProcess::NormalExit || mkfs.exitCode() != 0) return {};
    return path;
}

}  // namespace

TEST(VolumeProbe, SaysWhatTheSuperblockSaysWithoutControlCharacters) {
    const struct Case {
        QByteArray label;
        QString said;
    } cases[] = {
        {"CARD_01", "CARD_01"},
        {"A\aB\tC", "ABC"},  // a bell and a tab in a damaged or hostile card's label
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        const QTemporaryDir dir;
        const QString image = ext4Image(dir, c.label, "0f0e0d0c-0b0a-4909-8807-0605040302aa");
        ASSERT_FALSE(image.isEmpty()) << "mkfs.ext4 could not make the image";
        const VolumeProbeLine::Answer answer = MediaProbe::volume(image);
        EXPECT_TRUE(answer.opened);
        EXPECT_EQ(answer.label, c.said);
        EXPECT_EQ(answer.uuid, "0f0e0d0c-0b0a-4909-8807-0605040302aa");
        EXPECT_EQ(answer.type, "ext4");
        // What the program takes from the helper.
        EXPECT_EQ(VolumeProbeLine::parseAnswer(VolumeProbeLine::answerLine(answer).chopped(1)), answer);
    }
}

TEST(VolumeProbe, ADeviceThatCannotBeOpenedIsSaidSo) {
    const QTemporaryDir dir;
    const VolumeProbeLine::Answer answer = MediaProbe::volume(dir.filePath("gone"));
    EXPECT_FALSE(answer.opened);
    EXPECT_EQ(answer, VolumeProbeLine::Answer());
}
