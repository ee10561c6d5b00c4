// The models the picture-words helper loads, chosen from a models folder made
// by the test: English always, then every installed model of the user's language.
#include "WendlePictureWords/WordProbe.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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
