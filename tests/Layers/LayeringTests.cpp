#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include "Layers/SourceTreeFile.h"

#ifndef VESKAR_SOURCE_DIR
#error "VESKAR_SOURCE_DIR must name the top of the source tree"
#endif

namespace {

// The program's folders from the bottom layer up. A folder may include its own
// headers and those of the folders below it, never those of a folder above it;
// so the include graph between folders has no cycle (any cycle needs at least
// one include that goes up, and that include is named). docs/layers.md says
// what each layer holds; the README draws the same order.
const QStringList layers{
    "Common",
    "Platform",
    "VeskarCore/Files",
    "VeskarCore/Catalog",
    "VeskarCore/Media",
    "VeskarCore/Folders",
    "VeskarCore/Drives",
    "VeskarCore/Shoots",
    "VeskarCore/Checks",
    "VeskarCore/Copy",
    "VeskarCore/Browse",
    "VeskarCore/Status",
    "VeskarMediaReader",
    "WendleCore",
    "WendleSync",
    "WendleWriting",
    "WendleMedia",
    "WendlePictureWords",
    "WendleDocumentReader",
    "VeskarModel",
    "WendleModel",
    "VeskarUI",
    "WendleUI",
    "VeskarApp",
};

// The layer a path relative to the top of the tree belongs to, or -1.
int layerOf(const QString& path) {
    for (int i = 0; i < layers.size(); ++i)
        if (path.startsWith(layers[i] + u'/')) return i;
    return -1;
}

// Every problem of the tree at `root`, one line each: an include of a folder
// above the including one ("file:line includes "x": Shoots sits above Drives"),
// and an engine folder that has no layer.
QStringList layeringProblems(const QString& root) {
    static const QRegularExpression include(QString::fromLatin1(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    const QDir top(root);
    QStringList problems;

    const QDir engine(top.filePath(QStringLiteral("VeskarCore")));
    for (const QString& folder : engine.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString name = QStringLiteral("VeskarCore/") + folder;
        if (!layers.contains(name)) problems << name + QStringLiteral(" has no layer");
    }

    for (int own = 0; own < layers.size(); ++own) {
        forEachSourceLine(top, layers[own], problems, [&](const QString& file, int number, const QString& line) {
            const QRegularExpressionMatch m = include.match(line);
            if (!m.hasMatch()) return;
            const QString target = m.captured(1);
            const int layer = layerOf(target);
            if (layer <= own) return;  // its own folder, one below, or outside the program
            problems << QStringLiteral("%1:%2 includes \"%3\": %4 sits above %5")
                            .arg(file)
                            .arg(number)
                            .arg(target, layers[layer], layers[own]);
        });
    }
    return problems;
}

}  // namespace

TEST(Layering, EveryFolderIncludesOnlyItsOwnLayerAndThoseBelow) {
    const QStringList problems = layeringProblems(QStringLiteral(VESKAR_SOURCE_DIR));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// The check itself, on a small tree of its own: it must name the include that
// goes up (with its file and line) and an engine folder left out of the order,
// and let pass includes that go down, stay in the folder, or leave the program.
TEST(Layering, NamesTheIncludeThatGoesUpAndAFolderWithoutALayer) {
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const QString root = tree.path();
    writeSourceFile(root + "/Common/Text.h", "#pragma once\n#include <QString>\n#include \"Common/Date.h\"\n");
    writeSourceFile(root + "/VeskarCore/Files/ReadOnlyFile.h", "#pragma once\n#include \"Common/Text.h\"\n");
    writeSourceFile(root + "/VeskarCore/Catalog/Catalog.cpp",
          "#include \"VeskarCore/Files/ReadOnlyFile.h\"\n"
          "// #include \"VeskarCore/Copy/Commented.h\"\n"
          "  #  include \"VeskarCore/Drives/Scanner.h\"\n");
    writeSourceFile(root + "/VeskarCore/Drives/Scanner.h", "#include \"VeskarCore/Catalog/Catalog.h\"\n#include \"Local.h\"\n");
    writeSourceFile(root + "/VeskarCore/Elsewhere/Thing.h", "#pragma once\n");

    EXPECT_EQ(layeringProblems(root),
              (QStringList{"VeskarCore/Elsewhere has no layer",
                           "VeskarCore/Catalog/Catalog.cpp:3 includes \"VeskarCore/Drives/Scanner.h\": "
                           "VeskarCore/Drives sits above VeskarCore/Catalog"}));
}
