// Tooltips that show what the user wrote: a board's name, a shot's detail
// line and a picture's caption show as written, never read as markup.
#include "ShotListTabTest.h"

#include "WendleUI/Small/CrumbTitle.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/ShotGrid/ShotImagePickSheet.h"

#include <QListView>

using namespace wendle;
using namespace PlanningFixture;

// Gathers tooltips from two views over one model: the shot's tile from the view open() shows, the
// board's name and the picture's caption from a root view made afterwards.
TEST_F(ShotListTabTest, TooltipsShowTheUsersTextAsWritten) {
    const QString markup = QStringLiteral("<b>x</b> <img src=\"y\">");
    // Long enough that the tile cuts its detail line short and the tooltip carries it whole.
    const QString lens = markup + QStringLiteral(" anamorphic with a diffusion filter, a matte box and a follow focus");
    Board b = plannedBoard(1, markup, {1});
    b.scenes[0].shots[0].lens = lens;
    BoardSection mood(id(51), SectionKind::moodboard, QStringLiteral("Moodboard"));
    // Nothing here stores a file of this name; the test needs only the caption, so the picture has
    // to be listed without its image.
    MediaItem picture(id(61), QStringLiteral("missing-a.jpg"), 1.5, std::nullopt, false);
    picture.caption = markup;
    mood.items = {picture};
    b.sections.push_back(mood);
    makeModel({b});
    // Set before open(), so the choice is already in place when the shot list is shown.
    QSettings().setValue(QLatin1String(ShotListView::kViewKey), true);
    open(1, {700, 900});
    const QUuid shot = model->board(id(1))->scenes.at(0).shots.at(0).id;
    StoryTile* tile = scene(0)->tile(shot);
    ASSERT_NE(tile, nullptr);
    const QString detail = QStringLiteral("Medium \u00B7 Handheld \u00B7 ") + lens;
    // If the whole line fitted, the tooltip would not be the only place that shows it in full.
    ASSERT_NE(tile->detail()->text(), detail) << "cut short: the tooltip is what shows it whole";

    WendleRootView root(*model);
    showAt(root, {1100, 760});
    settle();
    auto* crumb = root.findChild<CrumbTitle*>();
    ASSERT_NE(crumb, nullptr);
    model->shots().setShotImagePick(ShotImagePick(id(1), shot, 4.0 / 3.0));
    ShotImagePickSheet* sheet = nullptr;
    // The sheet comes up in answer to the pick, so it is looked for again at each try until it is
    // visible.
    ASSERT_TRUE(waitFor([&] {
        sheet = root.findChild<ShotImagePickSheet*>();
        return sheet && sheet->isVisible();
    }));
    // Without a row, index(0, 0) below would be invalid and its tooltip an empty string.
    ASSERT_EQ(sheet->pictures()->model()->rowCount(), 1);

    const struct {
        const char* what;
        QString tip;
        QString written;
    } cases[] = {
        {"board name", crumb->toolTip(), markup},
        {"shot detail", tile->detail()->toolTip(), detail},
        {"picture caption", sheet->pictures()->model()->index(0, 0).data(Qt::ToolTipRole).toString(), markup},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Compares the text as the tooltip shows it, not the raw string, which may differ from
        // what the user wrote.
        EXPECT_EQ(tipAsShown(c.tip), c.written);
    }
}
