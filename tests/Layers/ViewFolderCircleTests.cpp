// The planning views' subfolders form no circle: an include from one subfolder
// of WendleUI/ into another whose own includes lead back to the first is named,
// with the way back, so the line to change is plain. And the board screen meets
// the canvas through the canvas alone: Board/ includes no other header of
// Canvas/, and Canvas/ includes nothing of Board/.
#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <queue>

#include "Layers/SourceTreeFile.h"

#ifndef VESKAR_SOURCE_DIR
#error "VESKAR_SOURCE_DIR must name the top of the source tree"
#endif

namespace {

// subfolder -> the subfolders it includes -> the include lines, "file:line includes "x"".
using ViewFolderReach = std::map<QString, std::map<QString, QStringList>>;

ViewFolderReach viewFolderReach(const QDir& top, QStringList& problems) {
    static const QRegularExpression viewInclude(QString::fromLatin1(R"re(^\s*#\s*include\s*"WendleUI/([^/"]+)/[^"]*")re"));
    ViewFolderReach reach;
    forEachSourceLine(top, QStringLiteral("WendleUI"), problems, [&](const QString& file, int number, const QString& line) {
        const QStringList parts = file.split(u'/');
        if (parts.size() < 3) return;  // a file of WendleUI/ itself belongs to no subfolder
        const QRegularExpressionMatch m = viewInclude.match(line);
        if (!m.hasMatch() || m.captured(1) == parts[1]) return;
        reach[parts[1]][m.captured(1)] << QStringLiteral("%1:%2 includes \"%3\"")
                                              .arg(file)
                                              .arg(number)
                                              .arg(line.trimmed().section(u'"', 1, 1));
    });
    return reach;
}

// The shortest way from one subfolder to another through the includes, both
// ends named; empty when there is none.
QStringList viewFolderWay(const ViewFolderReach& reach, const QString& from, const QString& to) {
    std::map<QString, QString> cameFrom{{from, QString()}};
    std::queue<QString> next;
    next.push(from);
    while (!next.empty()) {
        const QString at = next.front();
        next.pop();
        if (at == to) {
            QStringList way{to};
            for (QString back = cameFrom[to]; !back.isEmpty(); back = cameFrom[back]) way.prepend(back);
            return way;
        }
        const auto out = reach.find(at);
        if (out == reach.end()) continue;
        for (const auto& [target, lines] : out->second)
            if (cameFrom.emplace(target, at).second) next.push(target);
    }
    return {};
}

// Every include line that closes a circle between WendleUI's subfolders: its
// target leads back to its own subfolder. "file:line includes "x": Board -> Canvas -> Board".
QStringList viewFolderCircles(const QString& root) {
    const QDir top(root);
    QStringList problems;
    const ViewFolderReach reach = viewFolderReach(top, problems);
    for (const auto& [from, targets] : reach)
        for (const auto& [to, lines] : targets) {
            const QStringList back = viewFolderWay(reach, to, from);
            if (back.isEmpty()) continue;
            const QString circle = from + QStringLiteral(" -> ") + back.join(QStringLiteral(" -> "));
            for (const QString& line : lines) problems << line + QStringLiteral(": ") + circle;
        }
    return problems;
}

// Every include between Board/ and Canvas/ other than the board screen's of the canvas itself.
QStringList boardCanvasMeetings(const QString& root) {
    const QDir top(root);
    QStringList problems;
    const ViewFolderReach reach = viewFolderReach(top, problems);
    const QString canvas = QStringLiteral("\"WendleUI/Canvas/BoardCanvas.h\"");
    for (const auto& [from, to] : {std::pair{QStringLiteral("Board"), QStringLiteral("Canvas")},
                                   std::pair{QStringLiteral("Canvas"), QStringLiteral("Board")}}) {
        const auto out = reach.find(from);
        if (out == reach.end() || !out->second.count(to)) continue;
        for (const QString& line : out->second.at(to))
            if (from == QLatin1String("Canvas") || !line.endsWith(canvas))
                problems << line + QStringLiteral(": Board/ and Canvas/ meet through the canvas alone");
    }
    return problems;
}

}  // namespace

TEST(ViewFolderCircles, WendleUIsSubfoldersFormNoCircle) {
    const QStringList problems = viewFolderCircles(QStringLiteral(VESKAR_SOURCE_DIR));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// On a small tree: a circle of two and one of three are named at each include
// that closes them, with the way back; includes that only go down, stay in
// their subfolder, are commented out or leave WendleUI pass.
TEST(ViewFolderCircles, NamesEveryIncludeThatClosesACircle) {
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const QString root = tree.path();
    writeSourceFile(root + "/WendleUI/Colours/Palette.h", "#pragma once\n#include <QColor>\n");
    writeSourceFile(root + "/WendleUI/Small/Label.h", "#pragma once\n#include \"WendleUI/Colours/Palette.h\"\n");
    writeSourceFile(root + "/WendleUI/Board/BoardView.cpp",
                    "#include \"WendleUI/Board/BoardView.h\"\n#include \"WendleUI/Canvas/BoardCanvas.h\"\n"
                    "#include \"WendleUI/Small/Label.h\"\n");
    writeSourceFile(root + "/WendleUI/Canvas/BoardCanvas.cpp",
                    "#include \"WendleModel/WendleModel.h\"\n// #include \"WendleUI/RootView/Presenter.h\"\n"
                    "  #  include \"WendleUI/Board/KeyBindings.h\"\n");
    writeSourceFile(root + "/WendleUI/RootView/Presenter.cpp", "#include \"WendleUI/Video/VideoSheet.h\"\n");
    writeSourceFile(root + "/WendleUI/Video/VideoSheet.h", "#include \"WendleUI/Pictures/Crop.h\"\n");
    writeSourceFile(root + "/WendleUI/Pictures/Crop.h", "#include \"WendleUI/RootView/Presenter.h\"\n");
    writeSourceFile(root + "/WendleUI/Menus/Menus.cpp", "#include \"WendleUI/Board/BoardView.h\"\n");

    EXPECT_EQ(viewFolderCircles(root),
              (QStringList{
                  "WendleUI/Board/BoardView.cpp:2 includes \"WendleUI/Canvas/BoardCanvas.h\": Board -> Canvas -> Board",
                  "WendleUI/Canvas/BoardCanvas.cpp:3 includes \"WendleUI/Board/KeyBindings.h\": Canvas -> Board -> Canvas",
                  "WendleUI/Pictures/Crop.h:1 includes \"WendleUI/RootView/Presenter.h\": "
                  "Pictures -> RootView -> Video -> Pictures",
                  "WendleUI/RootView/Presenter.cpp:1 includes \"WendleUI/Video/VideoSheet.h\": "
                  "RootView -> Video -> Pictures -> RootView",
                  "WendleUI/Video/VideoSheet.h:1 includes \"WendleUI/Pictures/Crop.h\": "
                  "Video -> Pictures -> RootView -> Video",
              }));
}

TEST(ViewFolderCircles, TheBoardScreenMeetsTheCanvasThroughTheCanvasAlone) {
    EXPECT_EQ(boardCanvasMeetings(QStringLiteral(VESKAR_SOURCE_DIR)), QStringList());

    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const QString root = tree.path();
    writeSourceFile(root + "/WendleUI/Board/BoardView.cpp",
                    "#include \"WendleUI/Canvas/BoardCanvas.h\"\n#include \"WendleUI/Canvas/BoardScene.h\"\n");
    writeSourceFile(root + "/WendleUI/Canvas/DropReader.cpp", "#include \"WendleUI/Board/ToolUse.h\"\n");
    EXPECT_EQ(boardCanvasMeetings(root),
              (QStringList{"WendleUI/Board/BoardView.cpp:2 includes \"WendleUI/Canvas/BoardScene.h\": "
                           "Board/ and Canvas/ meet through the canvas alone",
                           "WendleUI/Canvas/DropReader.cpp:1 includes \"WendleUI/Board/ToolUse.h\": "
                           "Board/ and Canvas/ meet through the canvas alone"}));
}
