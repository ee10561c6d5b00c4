// No code of the program follows a future with QFuture::then. On Qt 6.4 a
// continuation attached while its future finishes on another thread (the
// worker has marked it finished and not yet run what follows) runs twice, and
// the second run crashes the program, as a card's check run again once a
// working drive went did under load. What follows work runs in the same job,
// lands through a Flow or a watcher its owner holds (Common/Tasks.h,
// Common/FollowedFuture.h).
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Layers/SourceTreeFile.h"

#ifndef VESKAR_SOURCE_DIR
#error "VESKAR_SOURCE_DIR must name the top of the source tree"
#endif

namespace {

// Every folder of sources under the top (each has its own CMakeLists.txt) but
// the tests, whose checks write continuations to try themselves on.
QStringList sourceFolders(const QString& root) {
    QStringList folders;
    for (const QString& folder : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (folder != u"tests" && QFileInfo::exists(root + u'/' + folder + QStringLiteral("/CMakeLists.txt")))
            folders << folder;
    return folders;
}

// A continuation: `.then(` (or `->then(`) on a call's result, opening a line
// that goes on from the one before, or handed a launch policy, a context, a
// pool or a lambda.
// Members of our own called `then` (a refresh's, an ask's) are none of these.
const QRegularExpression kFutureContinuation(
    QString::fromLatin1(R"re(\)\s*(\.|->)then\s*\(|^\s*\.then\s*\(|(\.|->)then\s*\(\s*(QtFuture::|this\b|&|\[))re"));

// Each line under `root`'s source folders that follows a future, as "file:line"; comments are not code.
QStringList futureContinuations(const QString& root) {
    QStringList found;
    for (const QString& folder : sourceFolders(root)) {
        forEachSourceLine(QDir(root), folder, found, [&](const QString& file, int number, const QString& line) {
            if (kFutureContinuation.match(line.section(QStringLiteral("//"), 0, 0)).hasMatch())
                found << QStringLiteral("%1:%2").arg(file).arg(number);
        });
    }
    return found;
}

}  // namespace

TEST(NoFutureContinuations, NoCodeFollowsAFutureWithThen) {
    const QStringList found = futureContinuations(QStringLiteral(VESKAR_SOURCE_DIR));
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

// The check itself, on a small tree: each form a continuation is written in is
// named, on either side; our own members called `then`, comments, the tests and
// a folder that builds nothing are not.
TEST(NoFutureContinuations, NamesEachContinuationAndNothingElse) {
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    writeSourceFile(tree.path() + "/VeskarModel/Cards/Read.cpp",
                    "return QtConcurrent::run(pool, work)\n"
                    "    .then(this, [](int n) { return n; });\n"
                    "QFuture<void>(after).then(&pool, [] {});\n"
                    "read.then(QtFuture::Launch::Inherit, [](int n) { return n; });\n"
                    "drawn.then([](const Paper& p) { return p.bytes; });\n"
                    "return writing->then(&pool, std::move(read));\n"
                    "// read().then(this, ...) would follow it\n"
                    "if (ask.then) ask.then();\n"
                    "return refresh_.then(std::move(then));\n");
    writeSourceFile(tree.path() + "/WendleUI/Paper.cpp", "return drawn.then([](const Paper& p) { return p.bytes; });\n");
    writeSourceFile(tree.path() + "/tests/Layers/Try.cpp", "read.then(this, [] {});\n");
    writeSourceFile(tree.path() + "/docs/Example.cpp", "read.then(this, [] {});\n");
    for (const char* folder : {"VeskarModel", "WendleUI", "tests"})
        writeSourceFile(tree.path() + "/" + folder + "/CMakeLists.txt", "");
    EXPECT_EQ(futureContinuations(tree.path()),
              (QStringList{"VeskarModel/Cards/Read.cpp:2", "VeskarModel/Cards/Read.cpp:3", "VeskarModel/Cards/Read.cpp:4",
                           "VeskarModel/Cards/Read.cpp:5", "VeskarModel/Cards/Read.cpp:6", "WendleUI/Paper.cpp:1"}));
}
