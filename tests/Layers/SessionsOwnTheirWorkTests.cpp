// A card's and a drive's work reaches the rest of the program only through the
// narrow services its session is handed, and its long work is written as
// Flows: no file under VeskarModel/Cards/ or VeskarModel/Drives/ includes the
// model's own headers (its face or its core) or chains a landing by hand
// (whenFinished, afterDone).
// The other objects the model owns (the sort and the Downloads watch under
// VeskarModel/Sorting/, the set-up window's folder set-up, intro and
// computer-folder form under VeskarModel/Setup/, the switch that turns checks
// off, the history, the summaries of the cards, the windows side by side, the
// copy targets and the job chain) reach it through their hosts and services
// too, never its header. The settings objects under VeskarModel/Settings/ keep
// both rules, as the sessions do.
#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>
#include <gtest/gtest.h>

#include "Layers/SourceTreeFile.h"

#ifndef VESKAR_SOURCE_DIR
#error "VESKAR_SOURCE_DIR must name the top of the source tree"
#endif

namespace {

const QStringList kSessionFolders{QStringLiteral("VeskarModel/Cards"), QStringLiteral("VeskarModel/Drives"),
                                   QStringLiteral("VeskarModel/Settings")};
// The shoot forms and the sheets' facts hold to the sessions' rules.
const QString kShootsFolder = QStringLiteral("VeskarModel/Shoots");
// Where the header rule alone holds: folders, and single files of the model's own folder.
const QStringList kHostedFolders{QStringLiteral("VeskarModel/Sorting"), QStringLiteral("VeskarModel/Setup")};
const QStringList kHostedFiles{QStringLiteral("VeskarModel/ChecksOff.cpp"), QStringLiteral("VeskarModel/ChecksOff.h"),
                               QStringLiteral("VeskarModel/Navigation.cpp"), QStringLiteral("VeskarModel/Navigation.h"),
                               QStringLiteral("VeskarModel/CardSummary.cpp"), QStringLiteral("VeskarModel/CardSummary.h"),
                               QStringLiteral("VeskarModel/SideBySideWindows.cpp"),
                               QStringLiteral("VeskarModel/SideBySideWindows.h"),
                               QStringLiteral("VeskarModel/SideBySideWindowsHost.h"),
                               QStringLiteral("VeskarModel/CopyTargets.cpp"), QStringLiteral("VeskarModel/CopyTargets.h"),
                               QStringLiteral("VeskarModel/JobChain.cpp"), QStringLiteral("VeskarModel/JobChain.h")};

// What session code never does, and why it is named.
struct SessionWallRule {
    QRegularExpression code;
    QString why;
    bool sessionsOnly = false;  // holds in the sessions' folders, not in the hosted objects'
};

const std::vector<SessionWallRule>& sessionWallRules() {
    static const std::vector<SessionWallRule> rules{
        {QRegularExpression(QString::fromLatin1(R"re(^\s*#\s*include\s*"VeskarModel/(AppModel|ModelCore)\.h")re")),
         QStringLiteral("includes the model's header")},
        {QRegularExpression(QString::fromLatin1(R"re(\b(whenFinished|afterDone)\s*[<(])re")),
         QStringLiteral("chains a landing by hand; a Flow runs it"), true},
    };
    return rules;
}

// Each line under `root`'s session folders that breaks a rule, as
// "file:line: why"; comments are not code.
QStringList sessionWallProblems(const QString& root) {
    QStringList problems;
    const auto check = [&](const QString& folder, bool session, const QStringList& only) {
        forEachSourceLine(QDir(root), folder, problems, [&](const QString& file, int number, const QString& line) {
            if (!only.isEmpty() && !only.contains(file)) return;
            const QString code = line.section(QStringLiteral("//"), 0, 0);
            for (const SessionWallRule& rule : sessionWallRules()) {
                if (rule.sessionsOnly && !session) continue;
                if (rule.code.match(code).hasMatch()) problems << QStringLiteral("%1:%2: %3").arg(file).arg(number).arg(rule.why);
            }
        });
    };
    for (const QString& folder : kSessionFolders) check(folder, true, {});
    check(kShootsFolder, true, {});
    for (const QString& folder : kHostedFolders) check(folder, false, {});
    check(QStringLiteral("VeskarModel"), false, kHostedFiles);
    return problems;
}

}  // namespace

TEST(SessionsOwnTheirWork, NoCardOrDriveFileReachesIntoTheModel) {
    const QStringList problems = sessionWallProblems(QStringLiteral(VESKAR_SOURCE_DIR));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// The check itself, on a small tree: it names each line that breaks a rule,
// in the cards' and the drives' folders only, and passes comments and headers
// of the same name elsewhere.
TEST(SessionsOwnTheirWork, NamesEachLineThatBreaksTheWall) {
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    writeSourceFile(tree.path() + "/VeskarModel/Cards/CardCheck.cpp",
                    "#include \"VeskarModel/Cards/CardServices.h\"\n"
                    "// not #include \"VeskarModel/AppModel.h\"\n"
                    "#include \"VeskarModel/AppModel.h\"\n");
    writeSourceFile(tree.path() + "/VeskarModel/Drives/Watch.cpp",
                    "  #  include \"VeskarModel/AppModel.h\"\n"
                    "// Tasks::afterDone(this, job, step) would land it by hand\n"
                    "Tasks::whenFinished<int>(this, read, [](const QFuture<int>&) {});\n"
                    "    Tasks::afterDone (this, job, [] {});\n"
                    "bool whenFinishedAll = true;\n");
    writeSourceFile(tree.path() + "/VeskarModel/Refresh.cpp",
                    "#include \"VeskarModel/AppModel.h\"\nTasks::afterDone(this, job, [] {});\n");
    writeSourceFile(tree.path() + "/VeskarModel/Cards/Other.h", "#include \"Other/AppModel.h\"\n");
    writeSourceFile(tree.path() + "/VeskarModel/Sorting/SortCopy.cpp",
                    "#include \"VeskarModel/AppModel.h\"\nTasks::afterDone(this, job, [] {});\n");
    writeSourceFile(tree.path() + "/VeskarModel/ChecksOff.cpp", "#include \"VeskarModel/ModelCore.h\"\n");
    writeSourceFile(tree.path() + "/VeskarModel/Setup/IntroFlow.cpp",
                    "#include \"VeskarModel/AppModel.h\"\nTasks::afterDone(this, job, [] {});\n");
    EXPECT_EQ(sessionWallProblems(tree.path()),
              (QStringList{"VeskarModel/Cards/CardCheck.cpp:3: includes the model's header",
                           "VeskarModel/Drives/Watch.cpp:1: includes the model's header",
                           "VeskarModel/Drives/Watch.cpp:3: chains a landing by hand; a Flow runs it",
                           "VeskarModel/Drives/Watch.cpp:4: chains a landing by hand; a Flow runs it",
                           "VeskarModel/Sorting/SortCopy.cpp:1: includes the model's header",
                           "VeskarModel/Setup/IntroFlow.cpp:1: includes the model's header",
                           "VeskarModel/ChecksOff.cpp:1: includes the model's header"}));
}
