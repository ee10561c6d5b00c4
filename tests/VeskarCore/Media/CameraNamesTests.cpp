#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Media/CameraNames.h"
#include "VeskarCore/Media/CardMedia.h"

#include "Support/Printers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

CardMedia::Camera body(const QString& model, std::optional<QString> serial = std::nullopt) {
    return CardMedia::Camera{CameraBody{model, std::move(serial)}, {}, {}, {}};
}

}  // namespace

TEST(CameraNames, ShortNames) {
    const QHash<QString, QString> overrides{{"FX3", "  Main cam "}, {"FX6", "   "}, {"Odd/Model", "\t"}};
    struct Case { const char* model; const char* name; };
    const Case cases[] = {
        {"FX3", "Main cam"},
        {"FX6", "FX6"},                        // blank override: the built-in name
        {"Canon EOS R5", "R5"},
        {"A7S III", "Siii"},
        {"Odd/Model", "Odd-Model"},            // no name at all: the model made fit for a folder
        {"HERO12 Black", "HERO12 Black"},
        {"Cam\x01One/Two", "Cam-One-Two"},     // control characters from card metadata never reach a folder name
        {"Cam\u2028One\u2029Two", "Cam-One-Two"},  // nor line and paragraph separators, which break a listing's lines
        {"Unknown camera", "Unknown camera"},
    };
    for (const Case& c : cases) EXPECT_EQ(CameraNames::shortName(c.model, overrides), c.name) << c.model;
    EXPECT_EQ(CameraNames::defaults().value("Drone"), "Drone");
}

TEST(CameraNames, FoldersOfACardsBodies) {
    CardMedia media;
    media.cameras = {body("FX3", "1"), body("FX3", "2"), body("FX6")};
    EXPECT_EQ(media.newShootFolders(), (QStringList{"FX3 A", "FX3 B", "FX6"}));

    // Letters are counted per model, so two models with one short name share it.
    media.cameras = {body("FX3"), body("FX6")};
    EXPECT_EQ(media.newShootFolders({{"FX6", "FX3"}}), (QStringList{"FX3", "FX3"}));

    media.cameras.clear();
    for (int i = 0; i < 27; ++i) media.cameras.push_back(body("FX3", QString::number(i)));
    const QStringList names = media.newShootFolders();
    EXPECT_EQ(names.first(), "FX3 A");
    EXPECT_EQ(names[24], "FX3 Y");
    EXPECT_EQ(names[25], "FX3 Z");
    EXPECT_EQ(names[26], "FX3 Z");

    // Video and photo bodies are numbered separately.
    media.cameras = {body("FX3", "1"), body("FX3", "2")};
    media.photoCameras = {body("FX3", "2"), body("Canon EOS R5")};
    EXPECT_EQ(media.newShootFolders(), (QStringList{"FX3 A", "FX3 B"}));
    EXPECT_EQ(media.newShootPhotoFolders({}), (QStringList{"FX3", "R5"}));
}

TEST(CameraNames, ModelOfAFolderAndBodyLetters) {
    struct Case { const char* folder; std::optional<QString> model; };
    const Case cases[] = {
        {"FX3 B", QString("FX3")},
        {"fx3", QString("FX3")},
        {"fx3 a", std::nullopt},     // a small letter is no body letter
        {"A7", std::nullopt},
        {"FX3 \u00C4", std::nullopt},  // not an ASCII letter
        {"Siii", QString("A7S III")},
        {"5d iv C", QString("Canon EOS 5D Mark IV")},
        {"Nothing", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CameraNames::modelOfFolder(QString::fromUtf8(c.folder), {}), c.model) << c.folder;

    const QHash<QString, QString> mine{{"HERO12 Black", "GoPro"}, {"Canon EOS R5", "Stills"}};
    EXPECT_EQ(CameraNames::modelOfFolder("gopro B", mine), "HERO12 Black");
    EXPECT_EQ(CameraNames::modelOfFolder("Stills", mine), "Canon EOS R5");
    EXPECT_EQ(CameraNames::modelOfFolder("R5", mine), std::nullopt);  // the override replaced the built-in name
    // A folder is known by the name it was given: an override as short() uses it,
    // trimmed, and a blank override, which never names a folder, hides no built-in name.
    const QHash<QString, QString> spaced{{"FX3", " Main "}, {"FX6", "  "}};
    EXPECT_EQ(CameraNames::modelOfFolder(CameraNames::shortName("FX3", spaced) + " B", spaced), "FX3");
    EXPECT_EQ(CameraNames::modelOfFolder(CameraNames::shortName("FX6", spaced), spaced), "FX6");

    for (const char* yes : {"FX3 B", "A B"}) EXPECT_EQ(CameraNames::letterSuffix(yes), "B") << yes;
    for (const char* no : {"FX3 b", "FX3B", "FX3 BB", "B", " B"}) {
        EXPECT_EQ(CameraNames::letterSuffix(no), std::nullopt) << no;
    }
}

TEST(CameraNames, OverridesInTheCatalog) {
    QTemporaryDir dir;
    Catalog catalog(dir.filePath("catalog.sqlite"));
    EXPECT_TRUE(CameraNames::overrides(catalog).isEmpty());

    CameraNames::setOverrides({{"FX3", " Main "}, {"FX6", "  "}, {"A7 IV", "B cam"}}, catalog);
    const QHash<QString, QString> want{{"FX3", " Main "}, {"A7 IV", "B cam"}};  // stored untrimmed, blanks dropped
    EXPECT_EQ(CameraNames::overrides(catalog), want);
    // Member order is free: compare as an unordered object.
    EXPECT_EQ(nlohmann::json::parse(catalog.setting("cameraNames")->toStdString()),
              nlohmann::json::parse(R"({"FX3":" Main ","A7 IV":"B cam"})"));

    for (const QHash<QString, QString>& nothing : {QHash<QString, QString>{}, QHash<QString, QString>{{"FX3", " "}}}) {
        CameraNames::setOverrides(nothing, catalog);
        EXPECT_EQ(catalog.setting("cameraNames"), "{}");
    }

    for (const char* bad : {R"(["FX3"])", "not json", R"({"FX3": 3})"}) {
        catalog.setSetting("cameraNames", QString(bad));
        EXPECT_TRUE(CameraNames::overrides(catalog).isEmpty()) << bad;
    }

    // A catalog that cannot answer reads as no names; storing passes its error on.
    catalog.exec("DROP TABLE settings");
    EXPECT_TRUE(CameraNames::overrides(catalog).isEmpty());
    EXPECT_THROW(CameraNames::setOverrides({{"FX3", "A"}}, catalog), Catalog::CatalogError);
}
