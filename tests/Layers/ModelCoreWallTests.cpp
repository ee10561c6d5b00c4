// The offload model's core (VeskarModel/ModelCore.h: the objects it owns, the
// hosts it implements) is the model's own: views, the shell, tests and
// benchmarks reach the model through its face (AppModel.h) alone, so no file
// outside VeskarModel/ includes the core's header.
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

// Each line of a top folder of `root` other than VeskarModel/ (and the build
// and hidden folders) that includes the core's header, as "file:line";
// comments are not code.
QStringList modelCoreWallProblems(const QString& root) {
    static const QRegularExpression coreInclude(
        QString::fromLatin1(R"re(^\s*#\s*include\s*"VeskarModel/ModelCore\.h")re"));
    QStringList problems;
    const QDir top(root);
    for (const QString& folder : top.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const bool skipped = folder == QStringLiteral("VeskarModel") || folder.startsWith(u'.') ||
                             folder.startsWith(QStringLiteral("build"));
        if (skipped) continue;
        forEachSourceLine(top, folder, problems, [&](const QString& file, int number, const QString& line) {
            if (coreInclude.match(line.section(QStringLiteral("//"), 0, 0)).hasMatch())
                problems << QStringLiteral("%1:%2").arg(file).arg(number);
        });
    }
    return problems;
}

}  // namespace

TEST(ModelCoreWall, NoFileOutsideTheModelIncludesItsCore) {
    const QStringList problems = modelCoreWallProblems(QStringLiteral(VESKAR_SOURCE_DIR));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// The check itself, on a small tree: it names the includes of views, tests and
// deeper folders, and passes the model's own files, comments, the face and the
// build folder.
TEST(ModelCoreWall, NamesEachIncludeOfTheCoreOutsideTheModel) {
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    writeSourceFile(tree.path() + "/VeskarModel/StartUp.cpp", "#include \"VeskarModel/ModelCore.h\"\n");
    writeSourceFile(tree.path() + "/VeskarModel/Backups/BackupRunner.cpp", "#include \"VeskarModel/ModelCore.h\"\n");
    writeSourceFile(tree.path() + "/VeskarUI/Cards/CardPage.cpp",
                    "#include \"VeskarModel/AppModel.h\"\n"
                    "// not #include \"VeskarModel/ModelCore.h\"\n"
                    "  #  include \"VeskarModel/ModelCore.h\"\n");
    writeSourceFile(tree.path() + "/tests/ModelSupport/Harness.h", "#include \"VeskarModel/ModelCore.h\"\n");
    writeSourceFile(tree.path() + "/build/debug/Generated.cpp", "#include \"VeskarModel/ModelCore.h\"\n");
    EXPECT_EQ(modelCoreWallProblems(tree.path()),
              (QStringList{"VeskarUI/Cards/CardPage.cpp:3", "tests/ModelSupport/Harness.h:1"}));
}
