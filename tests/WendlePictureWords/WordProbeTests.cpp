// The models the picture-words helper loads, chosen from a models folder made
// by the test: English always, then every installed model of the user's
// language; and what it reads words in.
#include "WendlePictureWords/WordProbe.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray pictureOfWords(const QString& words) {
    QImage image(900, 220, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(72);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(image.rect(), Qt::AlignCenter, words);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The bytes come from a board, so a drawing among them is no picture of its
// own: one naming a file of this computer never has that file read.
TEST(WordProbeReading, ReadsAPicturesWordsButNeverAFileADrawingNames) {
    ASSERT_TRUE(WordProbe::setUp());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray png = pictureOfWords(QStringLiteral("INVOICE 2025"));
    QFile file(dir.filePath(QStringLiteral("words.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(png), png.size());
    file.close();

    EXPECT_TRUE(WordProbe::read(png).contains(QLatin1String("INVOICE")));
    const QByteArray named = QFile::encodeName(file.fileName());
    const QByteArray drawing = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                               "width=\"900\" height=\"220\"><image x=\"0\" y=\"0\" width=\"900\" height=\"220\" xlink:href=\"" +
                               named + "\"/></svg>";
    EXPECT_EQ(WordProbe::read(drawing), QString());
}

TEST(WordProbeLanguages, EnglishThenEveryModelOfTheUsersLanguage) {
    QTemporaryDir models;
    ASSERT_TRUE(models.isValid());
    for (const char* name : {"eng", "deu", "deu_latf", "chi_sim", "chi_tra", "chi_sim_vert", "frk", "deutsch", "ita_old"}) {
        QFile file(models.filePath(QString::fromLatin1(name) + QStringLiteral(".traineddata")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
    }
    QFile notAModel(models.filePath(QStringLiteral("deu_old.traineddata.bak")));
    ASSERT_TRUE(notAModel.open(QIODevice::WriteOnly));

    struct Case {
        QLocale locale;
        const char* models;
    };
    const Case cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "eng+deu+deu_latf"},
        // Tesseract's Chinese models carry the bibliographic code, and have no plain one.
        {QLocale(QLocale::Chinese, QLocale::China), "eng+chi_sim+chi_sim_vert+chi_tra"},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "eng+chi_sim+chi_sim_vert+chi_tra"},
        // Only split models installed for the language.
        {QLocale(QLocale::Italian, QLocale::Italy), "eng+ita_old"},
        {QLocale(QLocale::French, QLocale::France), "eng"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "eng"},
        {QLocale::c(), "eng"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordProbe::languages(models.path(), c.locale), QByteArray(c.models)) << c.locale.name().toStdString();
    EXPECT_EQ(WordProbe::languages(models.filePath(QStringLiteral("missing")), QLocale(QLocale::German)), "eng");
}

}  // namespace
