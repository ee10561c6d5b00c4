#include "Harness.h"

#include "StandInDrives.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/KnownDrives.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/ModelMessage.h"
#include "VeskarModel/Navigation.h"

#include <utility>

namespace {

class Navigation : public ModelFixture {};

QString places(const std::vector<AppModel::Place>& stack) {
    QStringList out;
    for (const AppModel::Place& p : stack) out << p.id + (p.folder.isEmpty() ? QString() : ":" + p.folder);
    return out.join(' ');
}

// Where the user is after a script of steps: the drive shown with its folder,
// then the back and forward stacks (most recent last), as "ID:folder".
TEST_F(Navigation, ScriptedHistories) {
    const struct {
        const char* name;
        QStringList script;  // "A" chooses a drive, "-" clears the choice, "open X" / "open X on B",
                             // "up", "up on B", "back", "forward"
        QString shown, back, forward;
    } cases[] = {
        {"three choices", {"A", "B", "C"}, "C", "A B", ""},
        {"one step back", {"A", "open x", "B", "open y", "C", "back"}, "B:y", "A A:x B", "C"},
        {"into folders and back out", {"A", "open X", "open X/Y", "back", "back"}, "A", "", "A:X/Y A:X"},
        {"and forward again", {"A", "open X", "open X/Y", "back", "back", "forward", "forward"}, "A:X/Y", "A A:X", ""},
        {"a new choice empties forward", {"A", "B", "back", "C"}, "C", "A", ""},
        {"the drive shown again changes nothing", {"A", "open x", "A"}, "A:x", "A", ""},
        {"a drive chosen anew opens at its top", {"A", "open x", "B", "A"}, "A", "A A:x B", ""},
        {"from nothing records nothing and keeps the folder", {"open x on A", "A"}, "A:x", "", ""},
        {"clearing is recorded", {"A", "-"}, "", "A", ""},
        {"and stepping back brings it back", {"A", "-", "back"}, "A", "", ""},
        {"a folder on another drive is not recorded", {"A", "open x on B"}, "A", "", ""},
        {"the folder shown again is not recorded", {"A", "open x", "open x"}, "A:x", "A", ""},
        {"up at the top does nothing", {"A", "up"}, "A", "", ""},
        {"up one level goes to the top", {"A", "open x", "up"}, "A", "A A:x", ""},
        {"up from deeper", {"A", "open x/y/z", "up"}, "A:x/y", "A A:x/y/z", ""},
        {"empty stacks", {"back", "forward"}, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppModel& m = start();
        StandInDrives::records(m) = {DriveRecord{.uuid = "A", .name = "A"}, DriveRecord{.uuid = "B", .name = "B"},
                                     DriveRecord{.uuid = "C", .name = "C"}};
        m.setSelection(std::nullopt);
        // Start clean: the first refresh may have chosen nothing but left nothing behind.
        ASSERT_TRUE(m.navigation().backStack().empty());
        for (const QString& line : c.script) {
            const QStringList w = line.split(' ');
            if (w[0] == "back")
                m.navigation().goBack();
            else if (w[0] == "forward")
                m.navigation().goForward();
            else if (w[0] == "-")
                m.setSelection(std::nullopt);
            else if (w[0] == "open")
                m.navigation().openFolder(w[1], w.size() > 3 ? w[3] : *m.selection());
            else if (w[0] == "up")
                m.navigation().openEnclosingFolder(w.size() > 2 ? w[2] : *m.selection());
            else
                m.setSelection(w[0]);
        }
        QString shown;
        if (m.selection()) {
            shown = *m.selection();
            if (const QString* f = browsedFolder(m, shown)) shown += ":" + *f;
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(places(m.navigation().backStack()), c.back);
        EXPECT_EQ(places(m.navigation().forwardStack()), c.forward);
        for (const DriveRecord& d : m.driveList().all())
            if (const QString* folder = browsedFolder(m, d.uuid)) {
                EXPECT_FALSE(folder->isEmpty()) << d.uuid.toStdString();
            }
        release();
    }
}

// A drive removed is no place to go back or forward to: its places leave the
// history, a step passes over it, and the refresh that moves off a removed
// drive shown records nothing.
TEST_F(Navigation, ARemovedDriveLeavesTheHistory) {
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "the removed drive is the one shown" : "another drive is shown");
        {
            Catalog catalog(space.catalogPath());
            catalogueDrive(catalog, "A", "FAKE-A", DriveRole::backup);
            catalogueDrive(catalog, "B", "FAKE-B", DriveRole::backup);
        }
        AppModel& m = start();
        ASSERT_TRUE(finished(m.idle(), 30000));
        m.setSelection("B");
        m.setSelection("A");
        m.navigation().openFolder("x", "A");
        m.setSelection("B");
        if (shown) m.setSelection("A");
        ASSERT_FALSE(m.navigation().backStack().empty());

        m.roleKeeping().remove(*m.drive("A"));
        ASSERT_TRUE(finished(m.idle(), 30000));
        ASSERT_FALSE(m.drive("A"));
        EXPECT_EQ(m.selection(), std::optional<QString>("B"));
        for (const auto* stack : {&m.navigation().backStack(), &m.navigation().forwardStack()})
            for (const AppModel::Place& p : *stack) EXPECT_NE(p.id, "A") << places(*stack).toStdString();
        const auto here = [&] {
            const QString* folder = m.selection() ? browsedFolder(m, *m.selection()) : nullptr;
            return m.selection().value_or("") + ":" + (folder ? *folder : QString());
        };
        while (!m.navigation().backStack().empty()) {
            const QString was = here();
            m.navigation().goBack();
            EXPECT_TRUE(m.drive(m.selection())) << "a step back shows a drive of the list";
            EXPECT_NE(here(), was) << "a step back goes somewhere";
        }
        release();
    }
}

// The history alone, over a selection the test keeps: each step says what of
// it changed, and the selection a step makes is not recorded as a new place.
TEST(NavigationAlone, StepsSayWhatChangedAndAreNotRecordedAgain) {
    KnownDrives known;
    std::optional<QString> selection;
    ::Navigation* history = nullptr;
    const auto select = [&](const QString& id) {
        const std::optional<QString> previous = std::exchange(selection, id);
        history->selected(previous);
    };
    ::Navigation navigation(known, selection, select);
    history = &navigation;
    QStringList told;
    QObject::connect(&navigation, &::Navigation::changed, [&](::Navigation::Part part) {
        told << (part == ::Navigation::Part::history ? "history" : "folder");
    });

    select("A");
    EXPECT_TRUE(told.isEmpty()) << "from nothing, nothing is recorded";
    navigation.openFolder("x", "A");
    select("B");
    EXPECT_EQ(told, QStringList({"history", "folder", "history"}));
    told.clear();
    navigation.goBack();
    EXPECT_EQ(told, QStringList({"history", "folder"}));
    EXPECT_EQ(selection, std::optional<QString>("A"));
    EXPECT_EQ(places(navigation.backStack()), "A");
    EXPECT_EQ(places(navigation.forwardStack()), "B");
    ASSERT_TRUE(known.value("A", &KnownDrive::browseFolder));
    EXPECT_EQ(*known.value("A", &KnownDrive::browseFolder), "x");
}

class Messages : public ModelFixture {};

// The message showing and the queue after a script: "A" assigns a text, "!A"
// a failure with that sentence about a drive, "-" assigns nothing, "x"
// dismisses whatever shows, "x A" dismisses only A. One sentence is one
// message, whatever its kind or subject: it never shows twice in a row.
TEST_F(Messages, OneAtATimeInTurn) {
    const struct {
        const char* name;
        QStringList script;
        QString showing;  // "" for none
        QStringList queued;
    } cases[] = {
        {"shows at once", {"A"}, "A", {}},
        {"waits its turn, once", {"A", "B", "B", "A"}, "A", {"B"}},
        {"dismissing brings up the oldest", {"A", "B", "C", "x"}, "B", {"C"}},
        {"until none is left", {"A", "B", "C", "x", "x", "x"}, "", {}},
        {"dismissing another text does nothing", {"A", "B", "x B"}, "A", {"B"}},
        {"dismissing the one showing", {"A", "B", "x A"}, "B", {}},
        {"assigning nothing is dismissing", {"A", "B", "-"}, "B", {}},
        {"dismissing with nothing showing", {"x", "x A"}, "", {}},
        {"the sentence showing, as a failure", {"A", "!A"}, "A", {}},
        {"a sentence waiting, as a failure", {"A", "B", "!B", "!C", "C"}, "A", {"B", "C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppModel& m = start();
        for (const QString& line : c.script) {
            if (line == "x")
                m.messages().dismiss();
            else if (line.startsWith("x "))
                m.messages().dismiss(line.mid(2));
            else if (line == "-")
                m.messages().put(std::nullopt);
            else if (line.startsWith("!"))
                m.messages().put(ModelMessage::failure(FailureKind::copy, "FAKE Work", line.mid(1)));
            else
                m.messages().put(ModelMessage::notice(line));
        }
        EXPECT_EQ(m.messages().sentence().value_or(""), c.showing);
        // Dismiss the rest: the queue comes out in order.
        QStringList rest;
        if (m.messages().sentence()) m.messages().dismiss();
        while (m.messages().sentence()) {
            rest << *m.messages().sentence();
            m.messages().dismiss();
        }
        EXPECT_EQ(rest, c.queued);
        release();
    }
}

}  // namespace
