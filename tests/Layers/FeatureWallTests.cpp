// The planning model's documents and feature objects reach the model through
// the narrow host it gives them, never through its header: a folder below
// WendleModel/ that includes WendleModel.h is named.
#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Layers/SourceTreeFile.h"

#ifndef VESKAR_SOURCE_DIR
#error "VESKAR_SOURCE_DIR must name the top of the source tree"
#endif

namespace {

// Each include of the model's header from a file in a subfolder of WendleModel/.
QStringList featureWallProblems(const QString& root) {
    static const QRegularExpression modelInclude(QString::fromLatin1(R"re(^\s*#\s*include\s*"WendleModel/WendleModel\.h")re"));
    const QDir top(root);
    QStringList problems;
    const QDir model(top.filePath(QStringLiteral("WendleModel")));
    for (const QString& folder : model.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        forEachSourceLine(top, QStringLiteral("WendleModel/") + folder, problems,
                          [&](const QString& file, int number, const QString& line) {
                              if (modelInclude.match(line).hasMatch())
                                  problems << QStringLiteral("%1:%2 includes the model's header").arg(file).arg(number);
                          });
    return problems;
}

}  // namespace

TEST(FeatureWall, NoFeatureObjectIncludesTheModelsHeader) {
    const QStringList problems = featureWallProblems(QStringLiteral(VESKAR_SOURCE_DIR));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// On a small tree: the model's own files may include it; a feature's may not,
// also deeper down, while a feature's other includes pass.
TEST(FeatureWall, NamesAFeatureThatIncludesTheModelsHeader) {
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const QString root = tree.path();
    writeSourceFile(root + "/WendleModel/WendleModel.h", "#pragma once\n#include \"WendleModel/Trash/BoardTrash.h\"\n");
    writeSourceFile(root + "/WendleModel/Saving.cpp", "#include \"WendleModel/WendleModel.h\"\n");
    writeSourceFile(root + "/WendleModel/Trash/BoardTrash.cpp",
                    "#include \"WendleModel/FeatureHost.h\"\n// #include \"WendleModel/WendleModel.h\"\n"
                    "  #  include \"WendleModel/WendleModel.h\"\n");
    writeSourceFile(root + "/WendleModel/Search/Parts/Hits.h", "#include \"WendleModel/WendleModel.h\"\n");
    EXPECT_EQ(featureWallProblems(root), (QStringList{"WendleModel/Search/Parts/Hits.h:1 includes the model's header",
                                                      "WendleModel/Trash/BoardTrash.cpp:3 includes the model's header"}));
}
