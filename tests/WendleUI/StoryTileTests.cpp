// The storyboard's tiles with long words of the user's in them, laid out in a
// real offscreen window as the tab is narrowed and widened.
#include "ShotListTabTest.h"

#include <QRegularExpression>

using namespace wendle;
using namespace PlanningFixture;

// A talent given as a link or a long handle has no space to break at: it
// wraps inside the tile, every letter of it shown, and the tile is as tall as
// its lines, at any width of the tab.
TEST_F(ShotListTabTest, ALongTalentWrapsInsideItsTile) {
    const QString link = QStringLiteral("https://www.instagram.com/maya.lind.the.lead.actor.on.set.for.the.harbour.film/");
    Board b = plannedBoard(1, QStringLiteral("Pier"), {3});
    b.scenes[0].shots[0].talent = QStringLiteral("Maya Lind ") + link + QStringLiteral(" and crew");
    makeModel({b});
    QSettings().setValue(QLatin1String(ShotListView::kViewKey), true);
    const Shot shot = model->board(id(1))->scenes.at(0).shots.at(0);
    open(1, {1400, 900});
    for (const int width : {1400, 900, 1900}) {
        SCOPED_TRACE(width);
        view->resize(width, 900);
        settle();
        StoryTile* tile = scene(0)->tile(shot.id);
        ASSERT_NE(tile, nullptr);
        const QLabel* talent = tile->talent();
        // The label breaks lines between words: none of them may be wider than it.
        const QStringList words = talent->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        QString wanted = shot.talent;
        EXPECT_EQ(words.join(QString()), wanted.remove(u' ')) << "every letter shown, in order";
        for (const QString& word : words)
            EXPECT_LE(talent->fontMetrics().horizontalAdvance(word), talent->contentsRect().width()) << word.toStdString();
        EXPECT_LE(talent->geometry().right(), tile->width() - 8);
        EXPECT_GE(talent->height(), talent->heightForWidth(talent->width())) << "no line cut off below";
        EXPECT_LE(talent->geometry().bottom(), tile->height() - 8) << "the tile as tall as the lines";
    }
}
