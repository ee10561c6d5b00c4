/*
 * Checks how the model's focus fields (selection, editing, marked cards, active box, picked shot
 * and picked section) clear one another and when they are let go. The first test is a table: each
 * case prepares a fresh model, then listens while one step assigns, and compares both what is left
 * set and the order of the announcements. The other two tests run on stored boards and check that
 * undo and a change of screen drop picks the board in front does not hold. The three tests compare
 * the state through the short string from focusOf().
 */
#include "Harness.h"
#include "WendleModel/Picking/BoardPicking.h"

#include <QMetaEnum>

using namespace wendle;
using namespace WendleHarness;

namespace {

using Field = WendleModel::Field;

// Joins the enum keys with spaces, so an expected order of announcements reads as text: selection,
// then pickedShot, gives "selection pickedShot". A field announced twice appears twice, so a
// repeated announcement fails the comparison.
QString names(const std::vector<Field>& fields) {
    const QMetaEnum e = QMetaEnum::fromType<Field>();
    QStringList out;
    for (Field f : fields) out << QString::fromLatin1(e.valueToKey(static_cast<int>(f)));
    return out.join(u' ');
}

// Which focus fields hold a value, as letters: s selection, e editing, b box,
// h shot, c section, then the number of marked cards.
QString focusOf(const WendleModel& m) {
    QString out;
    if (m.selection()) out += u's';
    if (m.editing()) out += u'e';
    if (m.activeBox()) out += u'b';
    if (m.pickedShot()) out += u'h';
    if (m.pickedSection()) out += u'c';
    return out + QString::number(m.marked().size());
}

// The box and the marks are shared by several cases. Their ids differ from the card (20), shot
// (30) and section (50) the cases pick, so no case passes by two picks having the same id.
const ActiveBox box{id(40), QStringLiteral("brief"), true};
const std::set<QUuid> threeCards{id(21), id(22), id(23)};

// `before` prepares the state unheard and `assign` is the step under test. `focusAfter` has the
// form focusOf() returns: "bc0" means a box and a section are set and no card is marked.
struct FocusCase {
    const char* name;
    std::function<void(WendleModel&)> before;
    std::function<void(WendleModel&)> assign;
    const char* focusAfter;
    const char* announced;  // in order, by the assignment alone
};

class FocusTest : public ModelTest {};

// Clearing is not symmetric, so both directions of a pair have a case of their own: a picked
// section keeps the active box, but an active box clears the picked section. The assigned field is
// announced first and the fields it cleared follow, in a fixed order.
TEST_F(FocusTest, OneKindOfPickAtATime) {
    const std::vector<FocusCase> cases{
        {"a card selected clears the picked shot", [](WendleModel& m) { m.setPickedShot(id(30)); },
         [](WendleModel& m) { m.setSelection(id(20)); }, "s0", "selection pickedShot"},
        {"a picked shot clears card, edit, marks, box and section",
         [](WendleModel& m) {
             m.setSelection(id(20));
             m.setEditing(id(21));
             m.setMarked(threeCards);
             // The box has to come before the section. The other way round, setting the box would
             // clear the section, and the shot would have no picked section left to clear and
             // announce.
             m.setActiveBox(box);
             m.setPickedSection(id(50));
         },
         [](WendleModel& m) { m.setPickedShot(id(30)); }, "h0",
         "pickedShot selection editing marked activeBox pickedSection"},
        {"a picked section keeps the box being typed in", [](WendleModel& m) { m.setActiveBox(box); },
         [](WendleModel& m) { m.setPickedSection(id(50)); }, "bc0", "pickedSection"},
        {"typing in a box clears the picked section", [](WendleModel& m) { m.setPickedSection(id(50)); },
         [](WendleModel& m) { m.setActiveBox(box); }, "b0", "activeBox pickedSection"},
        {"a picked section clears the picked shot", [](WendleModel& m) { m.setPickedShot(id(30)); },
         [](WendleModel& m) { m.setPickedSection(id(50)); }, "c0", "pickedSection pickedShot"},
        {"a picked shot clears the picked section", [](WendleModel& m) { m.setPickedSection(id(50)); },
         [](WendleModel& m) { m.setPickedShot(id(30)); }, "h0", "pickedShot marked pickedSection"},
        {"editing another card keeps the selection", [](WendleModel& m) { m.setSelection(id(20)); },
         [](WendleModel& m) { m.setEditing(id(21)); }, "se0", "editing"},
        {"the same selection again clears a box picked in between",
         [](WendleModel& m) {
             // The card is selected already when `assign` selects it again. The assignment still
             // has to take effect, because a setter that returned early on an equal value would
             // leave the box active and give "sb0" instead of "s0".
             m.setSelection(id(20));
             m.setActiveBox(box);
         },
         [](WendleModel& m) { m.setSelection(id(20)); }, "s0", "selection activeBox"},
        {"a picked shot announces marked even when it was empty", [](WendleModel&) {},
         [](WendleModel& m) { m.setPickedShot(id(30)); }, "h0", "pickedShot marked"},
        {"selecting and typing leave the marks alone",
         [](WendleModel& m) { m.setMarked(threeCards); },
         [](WendleModel& m) {
             m.setSelection(id(20));
             m.setActiveBox(box);
         },
         "sb3", "selection activeBox"},
        {"assigning none clears nothing else",
         [](WendleModel& m) {
             // Selection and section can stand together, so assigning none to the selection must
             // leave the section: "c0". The shot is empty from the start, yet assigning none to it
             // is announced too, without the `marked` that comes with picking a shot.
             m.setSelection(id(20));
             m.setPickedSection(id(50));
         },
         [](WendleModel& m) {
             m.setSelection(std::nullopt);
             m.setPickedShot(std::nullopt);
         },
         "c0", "selection pickedShot"},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A model per case, without a store, so no focus is carried over from the case before.
        WendleModel m(nullptr, setup());
        c.before(m);
        std::vector<Field> announced;
        // Connected only after `before` has run, so the list holds what `assign` announces and
        // nothing from the preparation.
        QObject::connect(&m, &WendleModel::changed, &m, [&](Field f) { announced.push_back(f); });
        c.assign(m);
        EXPECT_EQ(focusOf(m), QString::fromLatin1(c.focusAfter));
        EXPECT_EQ(names(announced), QString::fromLatin1(c.announced));
    }
}

// Undo and redo leave nothing picked that the board in front no longer holds:
// a shot, a section or marked cards that came with the undone step are let
// go, and what is still there stays picked.
TEST_F(FocusTest, UndoLetsGoOfPicksTheBoardNoLongerHolds) {
    // The stored board holds shot 30 in its only scene and note 20. These are what "still there"
    // and "one kept" refer to below; ids 31, 50 and 21 exist only while a case's step is applied.
    Board b = board(1);
    Shot kept = Board::blankShot();
    kept.id = id(30);
    b.scenes.push_back(ShotScene{id(35), QStringLiteral("Scene 1"), {}, {}, {kept}});
    b.free.push_back(FreeCard(id(20), FreeKind::note, 100, 100));
    storeBoards({b});
    makeModel();
    model->setScreen(WendleModel::Screen::board(id(1)));
    // `add` is the change that becomes the undo step and `pick` then chooses something on the
    // changed board. `focusAfter` is the focus once that step is undone, as focusOf() writes it.
    struct Case {
        const char* what;
        std::function<void(Board&)> add;
        std::function<void(WendleModel&)> pick;
        const char* focusAfter;
    };
    const std::vector<Case> cases{
        {"a shot added",
         [](Board& board) {
             Shot added = Board::blankShot();
             added.id = id(31);
             board.scenes[0].shots.push_back(added);
         },
         [](WendleModel& m) { m.setPickedShot(id(31)); }, "0"},
        {"a shot still there", [](Board& board) { board.title = QStringLiteral("Renamed"); },
         [](WendleModel& m) { m.setPickedShot(id(30)); }, "h0"},
        {"a section added", [](Board& board) { board.sections.push_back(BoardSection(id(50), SectionKind::idea, "Idea")); },
         [](WendleModel& m) { m.setPickedSection(id(50)); }, "0"},
        {"cards added beside one kept",
         [](Board& board) { board.free.push_back(FreeCard(id(21), FreeKind::note, 400, 100)); },
         [](WendleModel& m) { m.setMarked({id(20), id(21)}); }, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->clearLastRecord();
        model->update(id(1), c.add);
        // The pick follows the update, since the shot, section or card it names may exist only
        // from then on. With cards 20 and 21 marked, undoing takes 21 away and one mark stays,
        // hence "1".
        c.pick(*model);
        model->undo();
        EXPECT_EQ(focusOf(*model), QString::fromLatin1(c.focusAfter));
        // Puts the board back for the next case. The step is redone, the picks are emptied, and
        // the last undo removes the step again, so each case starts from the stored board with
        // nothing picked.
        model->redo();
        model->setPickedShot(std::nullopt);
        model->setPickedSection(std::nullopt);
        model->setMarked({});
        model->undo();
    }
}

// Marks, a card (picked or written in), a section, a box and a shot picked on
// one board are no pick on the next page: Shift-click on another board marks
// that board's card alone, so its menu offers no lining up of cards that are
// not there.
TEST_F(FocusTest, AnotherPageLetsGoOfWhatWasPickedOnTheBoardBefore) {
    Board a = board(1), b = board(2);
    a.free = {FreeCard(id(20), FreeKind::note, 100, 100), FreeCard(id(21), FreeKind::note, 400, 100)};
    a.sections.push_back(BoardSection(id(50), SectionKind::idea, "Idea"));
    b.free = {FreeCard(id(22), FreeKind::note, 100, 100)};
    storeBoards({a, b});
    makeModel();
    const std::vector<std::pair<const char*, std::function<void(WendleModel&)>>> picks{
        {"marks", [](WendleModel& m) { m.setMarked({id(20), id(21)}); }},
        {"a section", [](WendleModel& m) { m.setPickedSection(id(50)); }},
        {"a box", [](WendleModel& m) { m.setActiveBox(ActiveBox{id(50), QStringLiteral("brief"), true}); }},
        {"a shot", [](WendleModel& m) { m.setPickedShot(id(30)); }},
        {"a card", [](WendleModel& m) { m.setSelection(id(20)); }},
        {"a card being written in",
         [](WendleModel& m) {
             m.setSelection(id(20));
             m.setEditing(id(20));
         }},
    };
    // Each kind of pick is made twice, because leaving for the home screen and going straight to
    // another board are separate ways out of a board. The pick is repeated in between, as the
    // first way out has already emptied it.
    for (const auto& [what, pick] : picks) {
        SCOPED_TRACE(what);
        model->setScreen(WendleModel::Screen::board(id(1)));
        pick(*model);
        model->setScreen(WendleModel::Screen::home());
        EXPECT_EQ(focusOf(*model), QStringLiteral("0")) << "home";
        model->setScreen(WendleModel::Screen::board(id(1)));
        pick(*model);
        model->setScreen(WendleModel::Screen::board(id(2)));
        EXPECT_EQ(focusOf(*model), QStringLiteral("0")) << "the other board";
    }
    // Setting the screen to the board already in front is no change of page, so both marks
    // survive.
    model->setScreen(WendleModel::Screen::board(id(1)));
    model->setMarked({id(20), id(21)});
    model->setScreen(WendleModel::Screen::board(id(1)));
    EXPECT_EQ(model->marked().size(), 2u) << "the same board again keeps its marks";
    model->setScreen(WendleModel::Screen::board(id(2)));
    // Toggling adds to the marks there are. If 20 and 21 had come along from board 1, the set
    // would hold three cards here instead of 22 alone.
    model->picking().toggleMarked(id(22));
    EXPECT_EQ(model->marked(), std::set<QUuid>{id(22)});
}

}  // namespace
