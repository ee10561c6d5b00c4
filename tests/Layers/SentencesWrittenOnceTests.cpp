// A sentence a side tells the user is written in one place: on the planning
// side the views, the model, the sync layer, the writer and the values below
// them, on the offload side the engine, the model, the views and the program
// around them, each say it through the one function that holds it, never with
// a copy of its text that could drift from the original.
#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Layers/SourceTreeFile.h"

#ifndef VESKAR_SOURCE_DIR
#error "VESKAR_SOURCE_DIR must name the top of the source tree"
#endif

namespace {

const QStringList kPlanningFolders{QStringLiteral("WendleCore"), QStringLiteral("WendleSync"), QStringLiteral("WendleWriting"),
                                   QStringLiteral("WendleModel"), QStringLiteral("WendleUI")};
const QStringList kOffloadFolders{QStringLiteral("VeskarCore"), QStringLiteral("VeskarModel"), QStringLiteral("VeskarUI"),
                                  QStringLiteral("VeskarApp")};

// `line` without a comment at its end; a "//" inside a text is no comment.
QString codeOf(const QString& line) {
    bool inText = false;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        if (inText && line[i] == u'\\') ++i;
        else if (line[i] == u'"') inText = !inText;
        else if (!inText && line[i] == u'/' && line[i + 1] == u'/') return line.left(i);
    }
    return line;
}

// Each sentence (a text opening with a capital, with words and an end mark,
// or a colon before a reason) written in more than one file under `root`'s
// `folders`, as "\"text\" in file, file"; comments are not code.
QStringList sentencesWrittenTwice(const QString& root, const QStringList& folders) {
    static const QRegularExpression text(QString::fromLatin1(R"re("((?:[^"\\]|\\.)*)")re"));
    static const QRegularExpression sentence(QString::fromLatin1(R"re(^[A-Z]\S* .*[a-z].*[.:?!] ?$)re"));
    QStringList problems;
    std::map<QString, std::set<QString>> filesOf;
    for (const QString& folder : folders) {
        forEachSourceLine(QDir(root), folder, problems, [&](const QString& file, int, const QString& line) {
            for (auto it = text.globalMatch(codeOf(line)); it.hasNext();) {
                const QString said = it.next().captured(1);
                if (sentence.match(said).hasMatch()) filesOf[said].insert(file);
            }
        });
    }
    for (const auto& [said, files] : filesOf) {
        if (files.size() < 2) continue;
        const QString where = QStringList(files.begin(), files.end()).join(QStringLiteral(", "));
        problems << QStringLiteral("\"%1\" in %2").arg(said, where);
    }
    return problems;
}

}  // namespace

TEST(SentencesWrittenOnce, ThePlanningSideWritesEachSentenceOnce) {
    const QStringList problems = sentencesWrittenTwice(QStringLiteral(VESKAR_SOURCE_DIR), kPlanningFolders);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(SentencesWrittenOnce, TheOffloadSideWritesEachSentenceOnce) {
    const QStringList problems = sentencesWrittenTwice(QStringLiteral(VESKAR_SOURCE_DIR), kOffloadFolders);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// The check itself, on a small tree: it names a sentence written in two
// files of one side, and passes one file saying it twice, comments, texts that
// are no sentences (keys, paths, words without an end mark) and a sentence each
// side writes once.
TEST(SentencesWrittenOnce, NamesEachSentenceWrittenInTwoFiles) {
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    writeSourceFile(tree.path() + "/WendleModel/Words.cpp",
                    "QString a() { return QStringLiteral(\"Couldn't save: \") + why; }\n"
                    "QString b() { return QStringLiteral(\"Try again.\"); }\n"
                    "QString c() { return QStringLiteral(\"Try again.\"); }\n"
                    "const char* key = \"share.server\";\n");
    writeSourceFile(tree.path() + "/WendleSync/List.cpp",
                    "QString d() { return QStringLiteral(\"Couldn't save: \") + why; }\n"
                    "// \"Try again.\" is the model's\n"
                    "QString e() { return QStringLiteral(\"Sharing\"); }\n"
                    "QString h();  // \"Try again.\"\n"
                    "const char* url = \"https://example.org\"; QString i() { return \"Couldn't save: \"; }\n");
    writeSourceFile(tree.path() + "/VeskarUI/Sheet.cpp", "QString f() { return QStringLiteral(\"Try again.\"); }\n");
    writeSourceFile(tree.path() + "/WendleCore/Page.cpp", "QString g() { return QStringLiteral(\"Sharing\"); }\n");
    EXPECT_EQ(sentencesWrittenTwice(tree.path(), kPlanningFolders),
              (QStringList{"\"Couldn't save: \" in WendleModel/Words.cpp, WendleSync/List.cpp"}));
    EXPECT_EQ(sentencesWrittenTwice(tree.path(), kOffloadFolders), QStringList{});
    writeSourceFile(tree.path() + "/VeskarModel/Note.cpp", "QString j() { return QStringLiteral(\"Try again.\"); }\n");
    EXPECT_EQ(sentencesWrittenTwice(tree.path(), kOffloadFolders),
              (QStringList{"\"Try again.\" in VeskarModel/Note.cpp, VeskarUI/Sheet.cpp"}));
}
