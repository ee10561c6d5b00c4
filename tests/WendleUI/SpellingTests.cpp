#include "PlanningFixture.h"

#include "WendleUI/RichText/RichDocument.h"
#include "WendleUI/RichText/RichTextView.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/SettingsView/SettingsView.h"
#include "WendleUI/SettingsView/WritingPage.h"
#include "WendleUI/Spelling/SpellChecker.h"
#include "WendleUI/Spelling/SpellingHighlighter.h"
#include "WendleUI/Spelling/SpellingText.h"
#include "WendleUI/Spelling/SpellingWatcher.h"
#include "WendleUI/Spelling/SpellingWords.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSyntaxHighlighter>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// The words of a document that carry the red wave.
QStringList marked(const QTextDocument& document) {
    QStringList out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                out << block.text().mid(range.start, range.length);
        }
    }
    return out;
}

// The colours of the red waves in a document, one for each marked word.
std::vector<QRgb> waves(const QTextDocument& document) {
    std::vector<QRgb> out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                out.push_back(range.format.underlineColor().rgb());
        }
    }
    return out;
}

QStringList texts(const QMenu& menu) {
    QStringList out;
    for (const QAction* action : menu.actions()) out << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return out;
}

// A page of editors in one column.
class Page : public QWidget {
public:
    Page() { new QVBoxLayout(this); }
    template <class Widget, class... Args>
    Widget* add(Args&&... args) {
        auto* widget = new Widget(std::forward<Args>(args)..., this);
        layout()->addWidget(widget);
        return widget;
    }
};

// A note's text view, alone in a view on a page.
struct NoteOnAPage {
    NoteOnAPage() { scene.addItem(note); }
    QGraphicsScene scene{0, 0, 600, 300};
    RichTextView* note = new RichTextView;
    Page page;
    QGraphicsView* view = page.add<QGraphicsView>(&scene);
};

// A highlighter of the editor's own, which marks nothing.
class OwnHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;
    void highlightBlock(const QString&) override {}
};

class SpellingTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        checker = std::make_unique<SpellChecker>(setup());
        ASSERT_TRUE(waitFor([this] { return checker->ready(); }));
        ASSERT_EQ(checker->dictionaries(), QStringList{QStringLiteral("en_US")}) << "hunspell-en-us is not installed";
    }
    // English, and a language whose dictionary is not installed, which is left out.
    SpellChecker::Setup setup() const {
        return {QStringLiteral("/usr/share/hunspell"), {QStringLiteral("xx_XX"), QStringLiteral("en_US")}, wordList()};
    }
    QString wordList() const { return dir.path() + QStringLiteral("/data/spelling-words.txt"); }

    // Gives each widget the keyboard in turn, in its active window.
    static void focus(const QList<QWidget*>& widgets) {
        for (QWidget* widget : widgets) ASSERT_NO_FATAL_FAILURE(focus(*widget));
    }
    static void focus(QWidget& widget) {
        QWidget* window = widget.window();
        if (!window->isVisible()) showAt(*window, window->size().expandedTo({420, 320}));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        widget.setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitFor([&widget] { return widget.hasFocus(); }));
        settle();
    }

    // Asks for the context menu over character `at` of a text editor's viewport
    // (or, with `keyboard`, with the caret there) and gives the entries of the
    // menu that opens, closing it; `pick` is triggered first when given.
    template <class Edit>
    static QStringList menuAt(Edit& edit, int at, bool keyboard = false, const QString& pick = QString()) {
        QTextCursor caret(edit.document());
        caret.setPosition(at);
        const QPoint point = edit.cursorRect(caret).center();
        QStringList entries;
        // The editor's own menu runs a loop of its own: read it from inside,
        // once the suggestions are in.
        std::function<void()> read = [&entries, &read, pick] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            if (texts(*menu).contains(SpellingWords::lookingForSuggestions())) {
                QTimer::singleShot(5, read);
                return;
            }
            entries = texts(*menu);
            for (QAction* action : menu->actions()) {
                if (!pick.isEmpty() && action->text() == pick) action->trigger();
            }
            menu->close();
        };
        QTimer::singleShot(0, read);
        if (keyboard) {
            edit.setTextCursor(caret);
            QContextMenuEvent event(QContextMenuEvent::Keyboard, point, edit.viewport()->mapToGlobal(point));
            QApplication::sendEvent(&edit, &event);
        } else {
            QContextMenuEvent event(QContextMenuEvent::Mouse, point, edit.viewport()->mapToGlobal(point));
            QApplication::sendEvent(edit.viewport(), &event);
        }
        waitFor([&entries] { return !entries.isEmpty(); });
        settle();
        return entries;
    }

    // The context menu asked for over a view's point, once the suggestion
    // awaited is in; none when no menu opened or the suggestion never came.
    static QMenu* menuOver(QGraphicsView& view, QPoint point, const QString& awaited) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, view.viewport()->mapToGlobal(point));
        QApplication::sendEvent(view.viewport(), &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !waitFor([menu, awaited] { return texts(*menu).contains(awaited); })) return nullptr;
        return menu;
    }
    // Where the view shows a text item's character `at`, `dx` across from its leading edge.
    static QPoint pointAt(const QGraphicsView& view, const QGraphicsTextItem& item, int at, double dx) {
        const QTextBlock block = item.document()->findBlock(at);
        const QTextLine line = block.layout()->lineForTextPosition(at - block.position());
        const QPointF inWord = block.layout()->position() +
                               QPointF(line.cursorToX(at - block.position()) + dx, line.y() + line.height() / 2);
        return view.mapFromScene(item.mapToScene(inWord));
    }
    // Picks the menu's entry of that text, and closes it.
    static void pick(QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions()) {
            if (action->text() == text) action->trigger();
        }
        menu.close();
        settle();
    }

    // What the checker suggests for a word, once it is looked up.
    static QStringList suggested(SpellChecker& checker, const QString& word) {
        const QFuture<QStringList> found = checker.suggest(word);
        EXPECT_TRUE(waitFor([&found] { return found.isFinished(); }));
        return found.isFinished() ? found.result() : QStringList();
    }

    std::unique_ptr<SpellChecker> checker;
};

TEST(SpellingText, FindsTheWordsToCheck) {
    struct Case {
        QString text;
        QStringList words;
    };
    const std::vector<Case> cases{
        {QStringLiteral("Meet at teh pier, 7:30."), {"Meet", "at", "teh", "pier"}},
        {QStringLiteral("don't  ’twas rock’n’roll 'quoted'"), {"don't", "twas", "rock’n’roll", "quoted"}},
        {QStringLiteral("4K A7s call_sheet.pdf jo@studio.com https://example.org/teh ok"), {"ok"}},
        {QStringLiteral("• café ☐ naïve"), {"café", "naïve"}},
        {QString(), {}},
    };
    for (const Case& c : cases) {
        QStringList found;
        for (const SpellingText::Span& span : SpellingText::words(c.text)) found << c.text.mid(span.start, span.length);
        EXPECT_EQ(found, c.words) << c.text.toStdString();
    }
    const QString line = QStringLiteral("at teh, end");
    EXPECT_EQ(SpellingText::wordAt(line, 3), (SpellingText::Span{3, 3}));
    EXPECT_EQ(SpellingText::wordAt(line, 6), (SpellingText::Span{3, 3}));  // the caret right after it
    EXPECT_EQ(SpellingText::wordAt(line, 7), std::nullopt);
    EXPECT_EQ(SpellingText::checkable(QStringLiteral("don’t")), QStringLiteral("don't"));
}

TEST_F(SpellingTest, KnowsEnglishAndSuggestsAtMostFive) {
    for (const char* right : {"the", "The", "pier", "color", "don't", "don’t"})
        EXPECT_TRUE(checker->isRight(SpellingText::checkable(QString::fromUtf8(right)))) << right;
    for (const char* wrong : {"teh", "harbuor", "recieve"}) EXPECT_FALSE(checker->isRight(QString::fromUtf8(wrong))) << wrong;
    const QStringList suggestions = suggested(*checker, QStringLiteral("teh"));
    EXPECT_TRUE(suggestions.contains(QStringLiteral("the"))) << suggestions.join(',').toStdString();
    EXPECT_LE(suggestions.size(), 5);
    EXPECT_GE(suggestions.size(), 1);
    EXPECT_EQ(suggestions.size(), QSet<QString>(suggestions.begin(), suggestions.end()).size());

    // Without any dictionary nothing can be told wrong, so nothing is.
    SpellChecker none({dir.path(), {QStringLiteral("en_US")}, wordList()});
    ASSERT_TRUE(waitFor([&none] { return none.ready(); }));
    EXPECT_TRUE(none.dictionaries().isEmpty());
    EXPECT_TRUE(none.isRight(QStringLiteral("teh")));
    EXPECT_TRUE(suggested(none, QStringLiteral("teh")).isEmpty());

    // The suggestions learn the words added, after the ones asked for before.
    const QFuture<QStringList> before = checker->suggest(QStringLiteral("wendlsh"));
    checker->addWord(QStringLiteral("wendlish"));
    EXPECT_TRUE(suggested(*checker, QStringLiteral("wendlsh")).contains(QStringLiteral("wendlish")));
    EXPECT_FALSE(before.result().contains(QStringLiteral("wendlish")));
    checker->waitForWrites();
}

// Marking goes over the whole paragraph at every key typed in it, on the GUI
// thread: a long paragraph asks the dictionaries once a word, and again only
// once the words known change.
TEST_F(SpellingTest, ALongParagraphAsksTheDictionariesOnceAWord) {
    QString text;
    for (int i = 0; i < 3000; ++i) text += QStringLiteral("camera teh tomorrow ");
    QTextDocument document;
    document.documentLayout();  // laid out, as an editor's is: its edits are announced
    document.setPlainText(text);
    const int before = checker->lookups();
    SpellingHighlighter highlighter(&document, *checker, Qt::red);
    settle();
    EXPECT_EQ(marked(document).size(), 3000);
    EXPECT_EQ(checker->lookups() - before, 3);

    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    for (const QChar letter : QStringLiteral("harbuor")) end.insertText(letter);
    settle();
    EXPECT_EQ(marked(document).size(), 3001);
    EXPECT_LE(checker->lookups() - before, 3 + 7) << "the words typed, letter by letter";

    checker->addWord(QStringLiteral("teh"));
    EXPECT_EQ(marked(document), QStringList{QStringLiteral("harbuor")});
    checker->waitForWrites();
}

TEST_F(SpellingTest, MarksEditableEditorsOfItsWindowAndItsDialogsOnly) {
    QWidget window;
    auto* planning = new QWidget(&window);
    auto* layout = new QVBoxLayout(planning);
    auto* rich = new QTextEdit(QStringLiteral("Meet at teh pier, don't be late: 4K teh_cam"), planning);
    auto* plain = new QPlainTextEdit(QStringLiteral("Wardrobe in muted bleus\nand dark tones"), planning);
    auto* readOnly = new QTextEdit(QStringLiteral("A teh to leave alone"), planning);
    readOnly->setReadOnly(true);
    auto* highlighted = new QPlainTextEdit(QStringLiteral("teh with its own highlighter"), planning);
    auto* own = new OwnHighlighter(highlighted->document());
    for (QWidget* w : QList<QWidget*>{rich, plain, readOnly, highlighted}) layout->addWidget(w);
    auto* outside = new QTextEdit(QStringLiteral("teh beside the planning area"), &window);
    auto* rows = new QHBoxLayout(&window);
    rows->addWidget(planning);
    rows->addWidget(outside);
    showAt(window, {700, 420});

    QDialog sheet(planning);
    auto* sheetEdit = new QPlainTextEdit(QStringLiteral("A sheet with teh in it"), &sheet);
    QDialog windowSheet(&window);
    auto* windowSheetEdit = new QTextEdit(QStringLiteral("A sheet of the window, teh"), &windowSheet);
    QWidget elsewhere;
    QDialog foreign(&elsewhere);
    auto* foreignEdit = new QTextEdit(QStringLiteral("Another window's teh"), &foreign);

    // Marking is no edit: an editor that stores its text on every change stores nothing.
    QSignalSpy edits(plain, &QPlainTextEdit::textChanged);
    SpellingWatcher watcher(planning, *checker);
    struct Case {
        QWidget* editor;
        QTextDocument* document;
        QStringList marks;
    };
    const std::vector<Case> cases{
        {rich, rich->document(), {"teh"}},
        {plain, plain->document(), {"bleus"}},
        {readOnly, readOnly->document(), {}},
        {highlighted, highlighted->document(), {}},
        {outside, outside->document(), {}},
        {sheetEdit, sheetEdit->document(), {"teh"}},
        {windowSheetEdit, windowSheetEdit->document(), {"teh"}},
        {foreignEdit, foreignEdit->document(), {}},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(focus(*c.editor));
        EXPECT_EQ(marked(*c.document), c.marks) << c.document->toPlainText().toStdString();
    }
    EXPECT_EQ(watcher.marking(), (QList<QObject*>{rich, plain, sheetEdit, windowSheetEdit}));
    EXPECT_EQ(highlighted->document()->findChildren<QSyntaxHighlighter*>(), QList<QSyntaxHighlighter*>{own});
    EXPECT_EQ(edits.count(), 0);

    // Marks follow typing.
    focus(*rich);
    rich->moveCursor(QTextCursor::End);
    QTest::keyClicks(rich, QStringLiteral(" recieve"));
    settle();
    EXPECT_EQ(marked(*rich->document()), (QStringList{"teh", "recieve"}));
}

// The English dictionary spells in Latin letters only: a client's name in
// Cyrillic, a location in kanji or Greek is not its to call wrong.
TEST_F(SpellingTest, WordsOfAScriptNoDictionarySpellsWithAreLeftUnmarked) {
    Page page;
    auto* rich = page.add<QTextEdit>(QString::fromUtf8("Call Дмитрий at 東京駅 about Αθήνα, teh"));
    SpellingWatcher watcher(&page, *checker);
    ASSERT_NO_FATAL_FAILURE(focus(*rich));
    EXPECT_EQ(marked(*rich->document()), QStringList{QStringLiteral("teh")});

    // Words of other scripts come as an input method commits them.
    const auto commit = [rich](const char* words) {
        QInputMethodEvent event;
        event.setCommitString(QString::fromUtf8(words));
        QApplication::sendEvent(rich, &event);
    };
    rich->moveCursor(QTextCursor::End);
    commit(" שלום");
    QTest::keyClicks(rich, QStringLiteral(" recieve "));
    commit("撮影");
    settle();
    EXPECT_EQ(marked(*rich->document()), (QStringList{"teh", "recieve"}));
}

// An accent written as a combining mark (as text copied from another
// computer's file names often is) makes the word the dictionary knows with
// the accent built in; a word added in one form is known in the other.
TEST_F(SpellingTest, AccentsWrittenAsCombiningMarksMakeTheWordsTheDictionaryKnows) {
    const QString folder = dir.path() + QStringLiteral("/own-dictionary");
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto put = [&](const char* name, const char* text) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    put("fr_XX.aff", "SET UTF-8\nTRY esaitnrulodcpmvqfbghj\xc3\xa8\xc3\xa9\xc3\xab\n");
    put("fr_XX.dic", "2\ncaf\xc3\xa9\ncr\xc3\xa8me\n");
    SpellChecker french({folder, {QStringLiteral("fr_XX")}, folder + QStringLiteral("/words.txt")});
    ASSERT_TRUE(waitFor([&french] { return french.ready(); }));
    ASSERT_EQ(french.dictionaries(), QStringList{QStringLiteral("fr_XX")});

    QTextDocument document;
    document.documentLayout();
    document.setPlainText(QString::fromUtf8("caf\u00e9 cafe\u0301 cre\u0300me Noe\u0308l"));
    SpellingHighlighter highlighter(&document, french, Qt::red);
    EXPECT_EQ(marked(document), QStringList{QString::fromUtf8("Noe\u0308l")});
    french.addWord(QString::fromUtf8("No\u00ebl"));
    EXPECT_EQ(marked(document), QStringList());
    french.waitForWrites();
}

TEST_F(SpellingTest, TheMenuOfAMarkedWordOffersSuggestionsThatReplaceItAsOneStep) {
    Page page;
    auto* rich = page.add<QTextEdit>(QStringLiteral("Meet at teh pier"));
    auto* plain = page.add<QPlainTextEdit>(QStringLiteral("Bring teh drone"));
    showAt(page, {420, 320});
    SpellingWatcher watcher(&page, *checker);
    focus({plain, rich});
    ASSERT_EQ(marked(*rich->document()), QStringList{"teh"});

    const QStringList entries = menuAt(*rich, 9);
    const qsizetype bar = entries.indexOf(QStringLiteral("|"));
    ASSERT_GE(bar, 1) << entries.join(',').toStdString();
    EXPECT_LE(bar, 5);
    EXPECT_TRUE(entries.mid(0, bar).contains(QStringLiteral("the")));
    EXPECT_EQ(entries.value(bar + 1), SpellingWords::addToDictionary());
    // The editor's own entries follow.
    EXPECT_GT(entries.size(), bar + 3);

    // Words spelt right get the editor's own menu.
    EXPECT_FALSE(menuAt(*rich, 2).contains(SpellingWords::addToDictionary()));
    EXPECT_FALSE(menuAt(*rich, 14).contains(SpellingWords::addToDictionary()));

    menuAt(*rich, 9, false, QStringLiteral("the"));
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("Meet at the pier"));
    EXPECT_TRUE(marked(*rich->document()).isEmpty());
    rich->document()->undo();
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("Meet at teh pier"));

    // The menu key, with the caret right after the word, in the plain editor.
    focus(*plain);
    menuAt(*plain, 9, true, QStringLiteral("the"));
    EXPECT_EQ(plain->toPlainText(), QStringLiteral("Bring the drone"));

    // Words typed on right after it are a step of their own: Undo takes them
    // back, and leaves the word put right.
    focus(*rich);
    rich->setPlainText(QStringLiteral("Meet at teh"));
    menuAt(*rich, 11, true, QStringLiteral("the"));
    ASSERT_EQ(rich->toPlainText(), QStringLiteral("Meet at the"));
    QTest::keyClicks(rich, QStringLiteral(" pier"));
    ASSERT_EQ(rich->toPlainText(), QStringLiteral("Meet at the pier"));
    rich->undo();
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("Meet at the"));
}

// Suggestions take a tenth of a second or more: the menu opens at once, with
// the suggestions' rows waiting, and they land there while it is open, looked
// up on another thread. Nothing moves under the pointer meanwhile.
TEST_F(SpellingTest, TheMenuOpensAtOnceAndItsSuggestionsLandInTheirRows) {
    QSemaphore held;
    std::atomic<bool> onGuiThread = false;
    SpellChecker::Setup gated = setup();
    gated.suggesting = [&held, &onGuiThread](const QString&) {
        // (Were it asked on the GUI thread, holding it would hang the test.)
        if (QThread::currentThread() == qApp->thread()) onGuiThread = true;
        else held.acquire();
    };
    SpellChecker slow(gated);
    ASSERT_TRUE(waitFor([&slow] { return slow.ready(); }));
    Page page;
    auto* rich = page.add<QTextEdit>(QStringLiteral("Meet at teh pier"));
    showAt(page, {420, 320});
    SpellingWatcher watcher(&page, slow);
    focus(*rich);
    ASSERT_EQ(marked(*rich->document()), QStringList{"teh"});

    const auto open = [rich]() -> QMenu* {
        QTextCursor caret(rich->document());
        caret.setPosition(9);
        const QPoint point = rich->cursorRect(caret).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, rich->viewport()->mapToGlobal(point));
        QApplication::sendEvent(rich->viewport(), &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    QPointer<QMenu> menu = open();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_FALSE(onGuiThread);
    const QStringList waiting = texts(*menu);
    ASSERT_GE(waiting.size(), 8) << waiting.join(',').toStdString();
    EXPECT_EQ(waiting.mid(0, 7), (QStringList{SpellingWords::lookingForSuggestions(), "", "", "", "", "|",
                                             SpellingWords::addToDictionary()}));
    for (int row = 0; row < 5; ++row) EXPECT_FALSE(menu->actions()[row]->isEnabled()) << row;
    QAction* add = menu->actions()[6];
    const QRect addAt = add->isVisible() ? menu->actionGeometry(add) : QRect();
    const QPoint menuAt = menu->pos();

    held.release();
    ASSERT_TRUE(waitFor([&menu] { return menu && !texts(*menu).contains(SpellingWords::lookingForSuggestions()); }));
    const QStringList landed = texts(*menu);
    EXPECT_TRUE(landed.mid(0, 5).contains(QStringLiteral("the"))) << landed.join(',').toStdString();
    EXPECT_EQ(landed.mid(5, 2), (QStringList{"|", SpellingWords::addToDictionary()}));
    EXPECT_EQ(landed.size(), waiting.size());
    EXPECT_EQ(menu->actionGeometry(add), addAt);
    EXPECT_EQ(menu->pos(), menuAt);
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("the")) {
            EXPECT_TRUE(action->isEnabled());
            action->trigger();
        }
    }
    menu->close();
    settle();
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("Meet at the pier"));

    // A menu closed before its suggestions came: they land nowhere.
    rich->document()->undo();
    settle();
    menu = open();
    ASSERT_NE(menu, nullptr);
    menu->close();
    ASSERT_TRUE(waitFor([&menu] { return menu.isNull(); }));
    held.release();
    const QFuture<QStringList> after = slow.suggest(QStringLiteral("teh"));
    held.release();
    ASSERT_TRUE(waitFor([&after] { return after.isFinished(); }));
    settle();
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("Meet at teh pier"));
    EXPECT_FALSE(onGuiThread);
}

TEST_F(SpellingTest, AddToDictionaryKeepsTheWordAndUnmarksItEverywhere) {
    Page page;
    auto* first = page.add<QTextEdit>(QStringLiteral("Shoot the wendlish way"));
    auto* second = page.add<QPlainTextEdit>(QStringLiteral("Wendlish, again"));
    showAt(page, {420, 320});
    SpellingWatcher watcher(&page, *checker);
    focus({second, first});
    ASSERT_EQ(marked(*first->document()), QStringList{"wendlish"});
    ASSERT_EQ(marked(*second->document()), QStringList{"Wendlish"});

    QSignalSpy edits(second, &QPlainTextEdit::textChanged);
    menuAt(*first, 12, false, SpellingWords::addToDictionary());
    EXPECT_EQ(edits.count(), 0);
    EXPECT_TRUE(marked(*first->document()).isEmpty());
    EXPECT_TRUE(marked(*second->document()).isEmpty());
    EXPECT_EQ(first->toPlainText(), QStringLiteral("Shoot the wendlish way"));

    checker->waitForWrites();
    QFile list(wordList());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), QByteArray("wendlish\n"));
    // The next start knows it.
    SpellChecker later(setup());
    ASSERT_TRUE(waitFor([&later] { return later.ready(); }));
    EXPECT_TRUE(later.isRight(QStringLiteral("wendlish")));
    EXPECT_FALSE(later.isRight(QStringLiteral("teh")));
}

TEST_F(SpellingTest, AWordListThatCannotBeWrittenLosesNoWord) {
    // A folder where the list goes: the write fails, the word is kept in memory
    // and goes with the next write that can be made.
    ASSERT_TRUE(QDir().mkpath(wordList()));
    checker->addWord(QStringLiteral("wendlish"));
    checker->waitForWrites();
    EXPECT_TRUE(QFileInfo(wordList()).isDir());
    EXPECT_TRUE(checker->isRight(QStringLiteral("wendlish")));
    ASSERT_TRUE(QDir(wordList()).removeRecursively());
    checker->addWord(QStringLiteral("storyboardy"));
    checker->addWord(QStringLiteral("two words"));  // not a word
    checker->waitForWrites();
    QFile list(wordList());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), QByteArray("storyboardy\nwendlish\n"));
    list.close();

    // A list there that cannot be read is never replaced.
    const QByteArray notText("caf\xC3\n\xFF\xFE", 7);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(notText);
    list.close();
    SpellChecker reading(setup());
    ASSERT_TRUE(waitFor([&reading] { return reading.ready(); }));
    reading.addWord(QStringLiteral("moodboardy"));
    reading.waitForWrites();
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), notText);
    EXPECT_TRUE(reading.isRight(QStringLiteral("moodboardy")));
}

TEST_F(SpellingTest, MarksTextItemsBeingEditedInAFocusedView) {
    QGraphicsScene scene(0, 0, 600, 300);
    auto* shown = scene.addText(QStringLiteral("Only shown: teh"));
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shown->setFlag(QGraphicsItem::ItemIsFocusable);
    auto* note = scene.addText(QStringLiteral("Edited: teh call sheet"));
    note->setPos(0, 120);
    Page page;
    auto* view = page.add<QGraphicsView>(&scene);
    showAt(page, {640, 340});
    SpellingWatcher watcher(&page, *checker);

    focus(*view);
    shown->setFocus();
    settle();
    EXPECT_TRUE(marked(*shown->document()).isEmpty());

    note->setTextInteractionFlags(Qt::TextEditorInteraction);
    note->setFocus();
    settle();
    EXPECT_EQ(marked(*note->document()), QStringList{"teh"});
    EXPECT_EQ(watcher.marking(), QList<QObject*>{note});

    // A right-click on the word offers the spelling menu in front of the
    // text's usual one, whole on screen; a suggestion replaces the word.
    const QPoint point = pointAt(*view, *note, 9, -3);
    QMenu* menu = menuOver(*view, point, QStringLiteral("the"));
    ASSERT_NE(menu, nullptr);
    const QStringList entries = texts(*menu);
    EXPECT_TRUE(entries.contains(QStringLiteral("the")));
    const qsizetype add = entries.indexOf(SpellingWords::addToDictionary());
    ASSERT_GE(add, 1);
    QStringList usual;
    for (const QAction* action : menu->actions().mid(add + 1)) usual << action->objectName();
    for (const char* own : {"edit-cut", "edit-copy", "edit-paste", "select-all"})
        EXPECT_TRUE(usual.contains(QLatin1String(own))) << own << " in " << entries.join(',').toStdString();
    EXPECT_GE(menu->height(), menu->sizeHint().height());
    EXPECT_TRUE(menu->screen()->availableGeometry().contains(menu->geometry()));
    pick(*menu, QStringLiteral("the"));
    EXPECT_EQ(note->toPlainText(), QStringLiteral("Edited: the call sheet"));
    EXPECT_TRUE(marked(*note->document()).isEmpty());

    // A text that came in while the menu was open (another computer's change)
    // is left as it came: the suggestion was for the word that went.
    note->setPlainText(QStringLiteral("Edited: teh call sheet"));
    settle();
    menu = menuOver(*view, point, QStringLiteral("the"));
    ASSERT_NE(menu, nullptr);
    note->setPlainText(QStringLiteral("Came in: teh"));
    pick(*menu, QStringLiteral("the"));
    EXPECT_EQ(note->toPlainText(), QStringLiteral("Came in: teh"));
}

// A switch to the dark appearance and back turns the waves already drawn,
// in editors and in a text item being edited, to the red of the appearance.
TEST_F(SpellingTest, TheWaveFollowsTheAppearance) {
    QGraphicsScene scene(0, 0, 600, 200);
    auto* note = scene.addText(QStringLiteral("Edited: teh call sheet"));
    note->setTextInteractionFlags(Qt::TextEditorInteraction);
    Page page;
    auto* rich = page.add<QTextEdit>(QStringLiteral("Meet at teh pier"));
    auto* plain = page.add<QPlainTextEdit>(QStringLiteral("Bring teh drone, teh"));
    auto* view = page.add<QGraphicsView>(&scene);
    const auto windowed = [](const QColor& window) {
        QPalette p = QApplication::palette();
        p.setColor(QPalette::Window, window);
        return p;
    };
    const QPalette light = windowed(QColor(236, 236, 236));
    const QPalette dark = windowed(QColor(30, 30, 30));
    page.setPalette(light);
    showAt(page, {640, 520});
    SpellingWatcher watcher(&page, *checker);
    focus({rich, plain, view});
    note->setFocus();
    settle();
    ASSERT_EQ(watcher.marking(), (QList<QObject*>{rich, plain, note}));
    const std::pair<QTextDocument*, std::size_t> documents[] = {
        {rich->document(), 1}, {plain->document(), 2}, {note->document(), 1}};
    const auto allIn = [&](const QPalette& palette) {
        const QRgb red = Planning::systemRed(palette).rgb();
        for (const auto& [document, count] : documents)
            EXPECT_EQ(waves(*document), std::vector<QRgb>(count, red)) << document->toPlainText().toStdString();
    };
    ASSERT_NE(Planning::systemRed(light).rgb(), Planning::systemRed(dark).rgb());
    allIn(light);
    QSignalSpy edits(plain, &QPlainTextEdit::textChanged);
    page.setPalette(dark);
    settle();
    allIn(dark);
    EXPECT_EQ(edits.count(), 0) << "turning the waves is no edit";
    // Typed after the switch, in the new red too.
    plain->moveCursor(QTextCursor::End);
    QTest::keyClicks(plain, QStringLiteral(" recieve"));
    settle();
    EXPECT_EQ(waves(*plain->document()), std::vector<QRgb>(3, Planning::systemRed(dark).rgb()));
    page.setPalette(light);
    settle();
    EXPECT_EQ(waves(*plain->document()), std::vector<QRgb>(3, Planning::systemRed(light).rgb()));
}

// In a note being written, a suggestion keeps the looks of the word it
// replaces: the letters it keeps stay as they look, the new ones take the looks
// of the letters they replace; and Undo gives the word back in one step.
TEST_F(SpellingTest, ASuggestionKeepsTheLooksOfTheWordItReplaces) {
    using Run = RichText::Run;
    const auto plain = [](const char* text) { return Run(QString::fromUtf8(text), {}, {}, {}, {}, {}, {}); };
    const Run styled(QStringLiteral("teh"), true, true, true, {}, QStringLiteral("rust"), QStringLiteral("yellow"));
    const Run boldT(QStringLiteral("t"), true, {}, {}, {}, {}, {});
    const auto inTeal = [](const char* text) { return Run(QString::fromUtf8(text), {}, {}, {}, {}, QStringLiteral("teal"), {}); };
    struct Case {
        const char* what;
        std::vector<Run> word, replaced;
    };
    const std::vector<Case> cases{
        {"bold, italic, underlined, in ink and highlighted", {styled},
         {Run(QStringLiteral("the"), true, true, true, {}, QStringLiteral("rust"), QStringLiteral("yellow"))}},
        {"a bold first letter", {boldT, inTeal("eh")}, {boldT, inTeal("he")}},
    };
    NoteOnAPage shown;
    showAt(shown.page, {640, 340});
    SpellingWatcher watcher(&shown.page, *checker);
    RichTextView* note = shown.note;
    QGraphicsView* view = shown.view;
    focus(*view);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto text = [&](const std::vector<Run>& word) {
            std::vector<Run> runs{plain("Meet at ")};
            runs.insert(runs.end(), word.begin(), word.end());
            runs.push_back(plain(" pier"));
            return RichText({RichText::Para({}, {}, runs)});
        };
        RichDocument::write(*note->document(), text(c.word), note->ink());
        note->setFocus();
        settle();
        ASSERT_EQ(marked(*note->document()), QStringList{"teh"});
        QMenu* menu = menuOver(*view, pointAt(*view, *note, 9, 1), QStringLiteral("the"));
        ASSERT_NE(menu, nullptr);
        pick(*menu, QStringLiteral("the"));
        EXPECT_EQ(RichDocument::read(*note->document()), text(c.replaced));
        note->document()->undo();
        EXPECT_EQ(RichDocument::read(*note->document()), text(c.word));
    }
}

// In a note being written, the keys that ask for a menu (the Menu key,
// Shift+F10) with the caret in a marked word offer its suggestions, as a
// secondary click on it does.
TEST_F(SpellingTest, TheMenuKeysOfferSuggestionsInANote) {
    NoteOnAPage shown;
    showAt(shown.page, {640, 340});
    SpellingWatcher watcher(&shown.page, *checker);
    RichTextView* note = shown.note;
    QGraphicsView* view = shown.view;
    RichDocument::write(*note->document(), RichText::fromPlain(QStringLiteral("Meet at teh pier")), note->ink());
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Menu), QKeyCombination(Qt::ShiftModifier, Qt::Key_F10)}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        ASSERT_NO_FATAL_FAILURE(focus(*view));
        note->setFocus();
        QTextCursor caret = note->textCursor();
        caret.setPosition(9);
        note->setTextCursor(caret);
        settle();
        ASSERT_EQ(marked(*note->document()), QStringList{"teh"});
        QTest::keyClick(view, key.key(), key.keyboardModifiers());
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "a menu opens";
        ASSERT_TRUE(waitFor([menu] { return texts(*menu).contains(QStringLiteral("the")); })) << texts(*menu).join(u',').toStdString();
        pick(*menu, QStringLiteral("the"));
        EXPECT_EQ(note->toPlainText(), QStringLiteral("Meet at the pier"));
        note->document()->undo();
    }
}

TEST_F(SpellingTest, StoppingTakesEveryMarkAndMenuAway) {
    QGraphicsScene scene(0, 0, 400, 100);
    auto* note = scene.addText(QStringLiteral("teh note"));
    note->setTextInteractionFlags(Qt::TextEditorInteraction);
    Page page;
    auto* rich = page.add<QTextEdit>(QStringLiteral("Meet at teh pier"));
    auto* plain = page.add<QPlainTextEdit>(QStringLiteral("Bring teh drone"));
    auto* view = page.add<QGraphicsView>(&scene);
    auto* later = page.add<QTextEdit>(QStringLiteral("teh after the stop"));
    showAt(page, {420, 480});
    SpellingWatcher watcher(&page, *checker);
    focus({rich, plain, view});
    note->setFocus();
    settle();
    const std::vector<QTextDocument*> documents{rich->document(), plain->document(), note->document()};
    for (QTextDocument* document : documents) ASSERT_EQ(marked(*document), QStringList{"teh"});
    const int undoSteps = rich->document()->availableUndoSteps();
    QSignalSpy edits(note->document(), &QTextDocument::contentsChanged);

    watcher.stop();
    EXPECT_FALSE(watcher.watching());
    EXPECT_TRUE(watcher.marking().isEmpty());
    for (QTextDocument* document : documents) {
        EXPECT_TRUE(marked(*document).isEmpty()) << document->toPlainText().toStdString();
        EXPECT_TRUE(document->findChildren<SpellingHighlighter*>().isEmpty());
    }
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("Meet at teh pier"));
    EXPECT_EQ(rich->document()->availableUndoSteps(), undoSteps);
    EXPECT_EQ(edits.count(), 0);
    EXPECT_FALSE(menuAt(*rich, 9).contains(SpellingWords::addToDictionary()));
    focus(*later);
    EXPECT_TRUE(marked(*later->document()).isEmpty());
}

TEST_F(SpellingTest, ThePlanningAreaMarksWhatIsTypedInIt) {
    WendleModel& m = makeModel();
    WendleRootView root(m);
    showAt(root, {1100, 720});
    m.setScreen({WendleModel::Screen::Kind::settings, {}});
    settle();
    auto* settings = qobject_cast<SettingsView*>(root.shownPage());
    ASSERT_NE(settings, nullptr);
    settings->setPage(SettingsView::Page::writing);
    QPlainTextEdit* samples = settings->writingPage()->samples();
    ASSERT_TRUE(waitFor([] { return SpellChecker::shared().ready(); }));
    focus(*samples);
    QTest::keyClicks(samples, QStringLiteral("Meet at teh pier"));
    settle();
    EXPECT_EQ(marked(*samples->document()), QStringList{"teh"});
}

TEST_F(SpellingTest, AnEditorThatGoesAwayIsSkippedWhenTheWatcherStops) {
    Page page;
    auto* gone = page.add<QTextEdit>(QStringLiteral("teh"));
    auto* kept = page.add<QTextEdit>(QStringLiteral("teh"));
    showAt(page, {420, 320});
    auto watcher = std::make_unique<SpellingWatcher>(&page, *checker);
    focus({gone, kept});
    delete gone;
    EXPECT_EQ(watcher->marking(), QList<QObject*>{kept});
    watcher.reset();
    EXPECT_TRUE(marked(*kept->document()).isEmpty());
}

}  // namespace
