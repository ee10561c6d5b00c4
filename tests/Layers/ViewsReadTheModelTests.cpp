// The views and the shell read only the model: no file under VeskarUI/,
// WendleUI/ or VeskarApp/ calls the model's catalog() or looks at a volume
// through ReadOnlyFile. What they show of the catalog and the disk, the model
// reads off the GUI thread and publishes.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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

// The folders whose code runs on the GUI thread and reads only the model: the
// offload views, the planning views and the application shell.
const QStringList kGuiThreadFolders{QStringLiteral("VeskarUI"), QStringLiteral("WendleUI"), QStringLiteral("VeskarApp")};

// Each line under `root`'s GUI-thread folders that reaches past the model, as
// "file:line: text"; comments are not code.
QStringList reachesPastTheModel(const QString& root) {
    static const QRegularExpression reach(QString::fromLatin1(R"re(\bcatalog\s*\(\s*\)|\bReadOnlyFile::)re"));
    QStringList problems;
    for (const QString& folder : kGuiThreadFolders) {
        forEachSourceLine(QDir(root), folder, problems, [&](const QString& file, int number, const QString& line) {
            const QString code = line.section(QStringLiteral("//"), 0, 0);
            if (reach.match(code).hasMatch())
                problems << QStringLiteral("%1:%2: %3").arg(file).arg(number).arg(line.trimmed());
        });
    }
    return problems;
}

}  // namespace

TEST(ViewsReadTheModel, NoViewOrShellCallsTheCatalogOrReadsAVolume) {
    const QStringList problems = reachesPastTheModel(QStringLiteral(VESKAR_SOURCE_DIR));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// The check itself, on a small tree: it names each line that calls the
// catalog or reads a volume, and passes comments and the model's own getters.
TEST(ViewsReadTheModel, NamesEachLineThatReachesPastTheModel) {
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    writeSourceFile(tree.path() + "/VeskarUI/Page.cpp",
          "// the model reads catalog() off the GUI thread\n"
          "int a = model.cataloguedFiles(card);\n"
          "auto l = FolderTemplate::forDrive(id, model.catalog());\n"
          "auto v = ReadOnlyFile::volumeInfo(mount);  // free space\n");
    writeSourceFile(tree.path() + "/VeskarModel/Model.cpp", "Catalog& c = catalog();\n");
    writeSourceFile(tree.path() + "/WendleUI/Board/Strip.cpp", "auto n = app.catalog ().count();\n");
    writeSourceFile(tree.path() + "/VeskarApp/Shell.cpp",
          "// the shell hands the model the catalog's place\n"
          "bool ok = ReadOnlyFile::exists(path);\n");
    EXPECT_EQ(reachesPastTheModel(tree.path()),
              (QStringList{"VeskarUI/Page.cpp:3: auto l = FolderTemplate::forDrive(id, model.catalog());",
                           "VeskarUI/Page.cpp:4: auto v = ReadOnlyFile::volumeInfo(mount);  // free space",
                           "WendleUI/Board/Strip.cpp:1: auto n = app.catalog ().count();",
                           "VeskarApp/Shell.cpp:2: bool ok = ReadOnlyFile::exists(path);"}));
}
