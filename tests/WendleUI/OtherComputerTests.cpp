/*
 * Works the settings section for the other computer by mouse and keyboard, then checks the outcome
 * in the section's text, the model's handoff state and the key file on disk. A computer is
 * whichever temporary folder XDG_DATA_HOME names, which holds for the whole process, so a test
 * picks its folder before it makes a model or keeps a key. Looking for a key and keeping one
 * finish later than the call or click that starts them, so tests wait for a state before checking
 * what follows from it. A test that changes the key file itself calls lookAtKey before it expects
 * the model to know.
 */
#include "PlanningFixture.h"

#include "ModelSupport/PoolTaken.h"

#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/Handoff/HandoffWords.h"
#include "WendleSync/HandoffKey.h"
#include "WendleSync/HandoffLock.h"
#include "WendleUI/SettingsView/ForgetKeyAlert.h"
#include "WendleUI/SettingsView/NewKeyDialog.h"
#include "WendleUI/SettingsView/OtherComputerSection.h"
#include "WendleUI/SettingsView/OtherComputerWords.h"
#include "WendleUI/SettingsView/ReplaceKeyAlert.h"
#include "WendleUI/SettingsView/SettingsMainPage.h"
#include "WendleUI/SettingsView/SettingsView.h"
#include "WendleUI/SettingsView/UseKeyDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// Each "computer" keeps its key in a data folder of its own; no keyring answers.
class OtherComputerTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        ASSERT_TRUE(first_.isValid() && second_.isValid());
        // Both old values are saved before anything overwrites them; saved later, the test's own
        // value would be what TearDown puts back.
        keep("DBUS_SESSION_BUS_ADDRESS");
        keep("XDG_DATA_HOME");
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray());
    }
    // A variable that was not set is unset again, not left empty. If SetUp stopped before saving
    // anything, the list is empty and nothing is touched.
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) qputenv(name, *value);
            else qunsetenv(name);
        }
    }
    // qgetenv gives an empty array both for an unset variable and for an empty one, so the
    // optional keeps the two apart. Only the pointer to the name is stored, so pass a string
    // literal.
    void keep(const char* name) {
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    void onComputer(const QTemporaryDir& home) { qputenv("XDG_DATA_HOME", QFile::encodeName(home.path())); }
    // Shows the settings: their section for the other computer.
    static OtherComputerSection* shown(SettingsView& view) {
        // A child widget counts as visible only once its window is shown, and the tests check
        // which buttons are visible.
        showAt(view, {500, 620});
        return view.mainPage()->otherComputer();
    }

    // Waits for a visible top-level widget of type T, since a dialog may open some time after the
    // click. Gives null when none shows up in time, so callers check the result before using it.
    // If several match, the last in Qt's list is returned.
    template <class T>
    static T* opened() {
        T* found = nullptr;
        waitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) found = t;
            return found != nullptr;
        });
        return found;
    }

    QTemporaryDir first_;
    QTemporaryDir second_;
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

}  // namespace

TEST_F(OtherComputerTest, AKeyMadeOnOneComputerAndPastedOnTheOtherOpensItsBoxes) {
    onComputer(first_);
    WendleModel& m = makeModel();
    SettingsView view(m);
    OtherComputerSection* section = shown(view);
    ASSERT_TRUE(waitFor([&] { return section->stateText() == OtherComputerWords::notSetUp(); }));
    EXPECT_TRUE(section->makeButton()->isVisible());
    EXPECT_TRUE(section->useButton()->isVisible());
    EXPECT_FALSE(section->forgetButton()->isVisible());

    QTest::mouseClick(section->makeButton(), Qt::LeftButton);
    NewKeyDialog* shown = opened<NewKeyDialog>();
    ASSERT_TRUE(shown);
    // Read before Done is clicked, as the dialog does not outlive its end.
    const QString key = shown->keyField()->text();
    EXPECT_EQ(key.size(), 43);
    QTest::mouseClick(shown->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), key);
    QTest::mouseClick(shown->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return section->stateText() == OtherComputerWords::setUp(); }));
    EXPECT_TRUE(section->forgetButton()->isVisible());
    EXPECT_FALSE(section->makeButton()->isVisible());
    // Taken while the data folder is still the first computer's; after the switch below, the first
    // model is not asked about its key again.
    const std::optional<HandoffLock> firstLock = m.handoff().handoffLock();
    ASSERT_TRUE(firstLock);

    // The second computer: a text that is no key says so, the copied one is taken.
    onComputer(second_);
    // Both models live side by side in one process, so this one gets a store path of its own. It
    // is made after the switch of folder and so starts with no key, though the first computer has
    // one.
    auto second = std::make_unique<WendleModel>(std::make_shared<Storage>(dir.path() + "/second", dir.path()));
    SettingsView other(*second);
    showAt(other, {500, 620});
    OtherComputerSection* otherSection = other.mainPage()->otherComputer();
    ASSERT_TRUE(waitFor([&] { return otherSection->stateText() == OtherComputerWords::notSetUp(); }));
    QTest::mouseClick(otherSection->useButton(), Qt::LeftButton);
    UseKeyDialog* pasting = opened<UseKeyDialog>();
    ASSERT_TRUE(pasting);
    QTest::keyClicks(pasting->keyField(), "my old password");
    QTest::mouseClick(pasting->useButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return pasting->problemText() == OtherComputerWords::notAKey(); }));
    EXPECT_TRUE(pasting->isVisible());
    // The message has to go as soon as the text changes: the next check does not wait.
    pasting->keyField()->clear();
    EXPECT_EQ(pasting->problemText(), QString());
    // The key goes in as it might arrive from a message that wrapped it: 20 characters, a line
    // break, a space, then the other 23. The dialog has to join the parts again, and Return must
    // not end it halfway.
    QTest::keyClicks(pasting->keyField(), key.left(20));
    QTest::keyClick(pasting->keyField(), Qt::Key_Return);
    QTest::keyClicks(pasting->keyField(), " " + key.mid(20));
    QTest::keyClick(pasting->keyField(), Qt::Key_Tab);  // to the buttons, by keyboard
    QTest::mouseClick(pasting->useButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return otherSection->stateText() == OtherComputerWords::setUp(); }));
    const std::optional<HandoffLock> secondLock = second->handoff().handoffLock();
    ASSERT_TRUE(secondLock);
    // The locks are compared by use: each opens what the other sealed, which shows that both
    // computers hold the same key.
    EXPECT_EQ(secondLock->open(firstLock->seal("a board")), "a board");
    EXPECT_EQ(firstLock->open(secondLock->seal("another")), "another");

    // Forgetting asks first, then this computer holds no key.
    QTest::mouseClick(otherSection->forgetButton(), Qt::LeftButton);
    ForgetKeyAlert* alert = opened<ForgetKeyAlert>();
    ASSERT_TRUE(alert);
    alert->forgetButton()->click();
    EXPECT_TRUE(waitFor([&] { return otherSection->stateText() == OtherComputerWords::notSetUp(); }));
    EXPECT_FALSE(second->handoff().handoffLock());
    // Forgetting reaches this computer's file only; the first computer can go on using its key.
    EXPECT_FALSE(QFile::exists(second_.path() + "/veskar/wendle-handoff.key"));
    EXPECT_TRUE(QFile::exists(first_.path() + "/veskar/wendle-handoff.key"));
}

// A key file that is there and gives no key (kept while no keyring answers,
// then damaged, or a link put in its place) is told as such, never as no key,
// in the settings and by a move of a project, and left as it was; once it
// reads again the key is the one kept.
TEST_F(OtherComputerTest, AKeyFileThatCannotBeReadIsToldAndLeftAsItIs) {
    onComputer(first_);
    const QString key = HandoffKey::make();
    ASSERT_TRUE(HandoffKey::keep(key));
    const QString file = first_.path() + "/veskar/wendle-handoff.key";
    // The good copy serves twice: as the target of the link and as the source for putting the file
    // back after each case.
    const QString aside = first_.path() + "/aside.key";
    ASSERT_TRUE(QFile::copy(file, aside));
    WendleModel& m = makeModel({board(1, QStringLiteral("Project"))});
    SettingsView view(m);
    OtherComputerSection* section = shown(view);
    ASSERT_TRUE(waitFor([&] { return m.handoff().keyState() == BoardHandoff::KeyState::kept; }));

    const struct {
        const char* what;
        std::function<bool()> spoil;
    } cases[] = {
        {"damaged text",
         [&] {
             QFile out(file);
             // Ten bytes are nine characters and the line break. The file is closed when the
             // lambda returns, so the text is on disk before the model looks again.
             return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write("not a key\n") == 10;
         }},
        {"a link in its place", [&] { return QFile::remove(file) && QFile::link(aside, file); }},
    };
    // What is in the file's place, to tell whether anything touched it.
    const auto inPlace = [&] {
        const QFileInfo info(file);
        // A link is told by its target and not read through; otherwise a link swapped for a copy
        // of the same key would look untouched.
        if (info.isSymLink()) return "a link to " + QFile::encodeName(info.symLinkTarget());
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("nothing readable");
    };
    for (const auto& spoilt : cases) {
        SCOPED_TRACE(spoilt.what);
        ASSERT_TRUE(spoilt.spoil());
        const QByteArray before = inPlace();
        m.handoff().lookAtKey();
        ASSERT_TRUE(waitFor([&] { return m.handoff().keyState() == BoardHandoff::KeyState::unreadable; }));
        EXPECT_EQ(section->stateText(), HandoffWords::keyUnreadable());
        EXPECT_TRUE(section->makeButton()->isVisible());
        EXPECT_TRUE(section->useButton()->isVisible());
        EXPECT_FALSE(section->forgetButton()->isVisible());
        // The key read earlier is not used any further once its file stops giving one.
        EXPECT_FALSE(m.handoff().handoffLock());
        // Cleared so that the problem found below can only come from this move, not from the case
        // before.
        m.setProblem(std::nullopt);
        const Tasks::Task sent = m.handoff().sendToOtherMac(id(1));
        ASSERT_TRUE(waitFor([&] { return sent.isFinished(); }));
        EXPECT_EQ(m.problem(), HandoffWords::keyUnreadable()) << "a move says so too, in the same words";
        // The move stops before the board is marked as away, so the project stays usable here.
        EXPECT_FALSE(m.board(id(1))->away);
        EXPECT_EQ(inPlace(), before) << "the file is left as it was";

        // QFile::copy does not overwrite, so the spoilt file goes first. In the link case, remove
        // takes the link and leaves its target, which is then copied back.
        ASSERT_TRUE(QFile::remove(file) && QFile::copy(aside, file));
        m.handoff().lookAtKey();
        ASSERT_TRUE(waitFor([&] { return m.handoff().keyState() == BoardHandoff::KeyState::kept; }));
        EXPECT_EQ(section->stateText(), OtherComputerWords::setUp());
        EXPECT_EQ(HandoffKey::kept(), key);
    }
}

// While the key file cannot be read, making a key or using the other
// computer's asks first: the file may hold the only copy of the key. Cancel
// leaves the file as it was and opens nothing; Replace Key goes on, and the
// new key is the one kept.
TEST_F(OtherComputerTest, AKeyFileThatCannotBeReadIsReplacedOnlyOnceTheUserSaysSo) {
    onComputer(first_);
    ASSERT_TRUE(HandoffKey::keep(HandoffKey::make()));
    const QString file = first_.path() + "/veskar/wendle-handoff.key";
    WendleModel& m = makeModel();
    SettingsView view(m);
    OtherComputerSection* section = shown(view);
    const auto contents = [&] {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("nothing readable");
    };
    // Looks for all three dialogs, so one check serves both buttons and also sees a question that
    // stayed open.
    const auto anyVisible = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (qobject_cast<NewKeyDialog*>(w) || qobject_cast<UseKeyDialog*>(w) ||
                                   qobject_cast<ReplaceKeyAlert*>(w)))
                return true;
        return false;
    };
    // Made but not kept: it reaches the key file only when the dialog is used.
    const QString other = HandoffKey::make();
    const struct {
        const char* what;
        QPushButton* button;
        // Goes on from the key's own dialog; the key it kept.
        std::function<QString()> goOn;
    } cases[] = {
        {"Make a key", section->makeButton(),
         [&] {
             NewKeyDialog* shown = opened<NewKeyDialog>();
             // An ASSERT cannot be used in a lambda that returns a value, so a dialog that never
             // opened gives an empty string, which fails the check for 43 characters below.
             if (!shown) return QString();
             const QString made = shown->keyField()->text();
             QTest::mouseClick(shown->doneButton(), Qt::LeftButton);
             return made;
         }},
        {"Use a key", section->useButton(),
         [&] {
             UseKeyDialog* pasting = opened<UseKeyDialog>();
             if (!pasting) return QString();
             QTest::keyClicks(pasting->keyField(), other);
             QTest::mouseClick(pasting->useButton(), Qt::LeftButton);
             return other;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The block closes the file, so the damaged text is written out before the model looks
            // at it. In the second round it overwrites the key kept by the first.
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write("not a key\n") == 10);
        }
        m.handoff().lookAtKey();
        ASSERT_TRUE(waitFor([&] { return m.handoff().keyState() == BoardHandoff::KeyState::unreadable; }));

        QTest::mouseClick(c.button, Qt::LeftButton);
        ReplaceKeyAlert* asked = opened<ReplaceKeyAlert>();
        ASSERT_TRUE(asked) << "asked first";
        EXPECT_EQ(asked->text(), OtherComputerWords::replaceTitle());
        EXPECT_EQ(asked->informativeText(), OtherComputerWords::replaceMessage());
        EXPECT_EQ(asked->replaceButton()->text(), OtherComputerWords::replaceButton());
        QTest::mouseClick(asked->cancelButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !anyVisible(); })) << "Cancel opens nothing";
        // The wait above could also succeed in a gap between the alert closing and a dialog
        // opening, so events are left to run and the check is repeated.
        settle();
        EXPECT_FALSE(anyVisible());
        EXPECT_EQ(contents(), QByteArray("not a key\n")) << "the file is left as it was";
        EXPECT_EQ(m.handoff().keyState(), BoardHandoff::KeyState::unreadable);

        QTest::mouseClick(c.button, Qt::LeftButton);
        asked = opened<ReplaceKeyAlert>();
        ASSERT_TRUE(asked);
        QTest::mouseClick(asked->replaceButton(), Qt::LeftButton);
        // Only after Replace Key does the key's own dialog open, so goOn has to come after that
        // click.
        const QString kept = c.goOn();
        ASSERT_EQ(kept.size(), 43);
        ASSERT_TRUE(waitFor([&] { return section->stateText() == OtherComputerWords::setUp(); }));
        EXPECT_EQ(HandoffKey::kept(), kept);
    }
}

// A key copied from its dialog is a secret any program may read from the
// clipboard: it goes from there when the dialog ends, however it ends, unless
// something else was copied since.
TEST_F(OtherComputerTest, ACopiedKeyLeavesTheClipboardWithItsDialog) {
    QWidget window;
    showAt(window, {500, 620});
    QClipboard* clipboard = QGuiApplication::clipboard();
    const struct {
        const char* what;
        std::function<void(NewKeyDialog&)> end;
        // Null when nothing else is copied before the dialog ends.
        const char* copiedSince;
    } cases[] = {
        {"Done", [](NewKeyDialog& d) { QTest::mouseClick(d.doneButton(), Qt::LeftButton); }, nullptr},
        {"Escape", [](NewKeyDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, nullptr},
        {"closed", [](NewKeyDialog& d) { d.close(); }, nullptr},
        {"something else copied since", [](NewKeyDialog& d) { QTest::mouseClick(d.doneButton(), Qt::LeftButton); },
         "call sheet notes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = HandoffKey::make();
        // The dialog deletes itself once it ends, and the QPointer then turns null, which is what
        // the wait below looks for.
        const QPointer<NewKeyDialog> shown = new NewKeyDialog(key, &window);
        shown->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        QTest::mouseClick(shown->copyButton(), Qt::LeftButton);
        // Without the key on the clipboard first, finding it empty afterwards would prove nothing.
        ASSERT_EQ(clipboard->text(), key);
        if (c.copiedSince) clipboard->setText(QString::fromUtf8(c.copiedSince));
        c.end(*shown);
        ASSERT_TRUE(waitFor([&] { return !shown; }));
        // After Done, Escape or closing, the clipboard is empty; in the last case it still holds
        // "call sheet notes", since the dialog removes its own key and nothing else.
        EXPECT_EQ(clipboard->text(), c.copiedSince ? QString::fromUtf8(c.copiedSince) : QString());
    }
}

// Escape (or Cancel) while the key is being kept withdraws it: the dialog
// ends once the keeping has stopped, and nothing is kept.
TEST_F(OtherComputerTest, EscapeWhileAKeyIsBeingKeptKeepsNothing) {
    onComputer(first_);
    WendleModel& m = makeModel();
    SettingsView view(m);
    OtherComputerSection* section = shown(view);
    ASSERT_TRUE(waitFor([&] { return section->stateText() == OtherComputerWords::notSetUp(); }));
    QTest::mouseClick(section->useButton(), Qt::LeftButton);
    const QPointer<UseKeyDialog> pasting = opened<UseKeyDialog>();
    ASSERT_TRUE(pasting);
    QTest::keyClicks(pasting->keyField(), HandoffKey::make());
    {
        // With the work pool taken, the keeping that the click starts cannot finish before Escape
        // arrives. Without this the key might already be kept by then, and the test would pass or
        // fail by chance.
        const PoolTaken held(BoardHandoff::workPool());
        QTest::mouseClick(pasting->useButton(), Qt::LeftButton);
        QTest::keyClick(pasting->keyField(), Qt::Key_Escape);
        settle();
        ASSERT_TRUE(pasting && pasting->isVisible()) << "it ends once the keeping has stopped";
    }
    // The pool is free again from here, so the withdrawn work can stop and the dialog can end.
    ASSERT_TRUE(waitFor([&] { return !pasting; }));
    // Looks at what is stored afresh, so that a key kept in spite of Escape would show up in the
    // state.
    m.handoff().lookAtKey();
    ASSERT_TRUE(waitFor([&] { return m.handoff().keyState() == BoardHandoff::KeyState::none; }));
    EXPECT_EQ(section->stateText(), OtherComputerWords::notSetUp());
    EXPECT_FALSE(HandoffKey::kept());
}
