/*
 * Draws a note with misspelt words, then the menu for one of them twice: while its suggestions are
 * looked up and once they are in. A semaphore holds the checker's first lookup so that the waiting
 * state lasts long enough to be drawn. The order matters: the menu is offered and drawn, the
 * semaphore released, and only then is the finished menu waited for.
 */
#include "SpellingShots.h"
#include "Settle.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/NoteEditor.h"
#include "WendleUI/Spelling/SpellChecker.h"
#include "WendleUI/Spelling/SpellingHighlighter.h"
#include "WendleUI/Spelling/SpellingMenu.h"
#include "WendleUI/Spelling/SpellingWatcher.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QVBoxLayout>
#include <atomic>

namespace {
namespace spelling_shots {

// Wendle's names for this file only: in CI's unity build other files share its unit.
using namespace wendle;


// A planning page with one note card on it.
class NotePage : public QWidget {
public:
    NotePage() {
        auto* column = new QVBoxLayout(this);
        // The margin of 28 keeps the editor inside the card, whose edge is painted 16.5 in from
        // the page.
        column->setContentsMargins(28, 28, 28, 28);
        editor = new NoteEditor(QStringLiteral("Call time 7:30 at the pier.\nBring teh drone, spare batteries and the long "
                                               "lens.\nWardrobe in muted bleus and soft whites."),
                                QStringLiteral("Write a note"), false, {}, this);
        column->addWidget(editor);
    }
    NoteEditor* editor;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Planning::page().in(this));
        p.setPen(QPen(Planning::edge().in(this), 0.5));
        p.setBrush(Planning::surface().in(this));
        p.drawRoundedRect(QRectF(rect()).adjusted(16.5, 16.5, -16.5, -16.5), 10, 10);
    }
};

}  // namespace spelling_shots
}  // namespace

void spellingStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace spelling_shots;
    QTemporaryDir dir;
    // The first lookup is held until the waiting menu is drawn.
    QSemaphore held;
    std::atomic<bool> holding = true;
    // The callback holds references to the semaphore and the flag, so both are declared before the
    // checker and outlive it.
    SpellChecker checker({QStringLiteral("/usr/share/hunspell"), {QStringLiteral("en_US")}, dir.path() + QStringLiteral("/words.txt"),
                          [&held, &holding](const QString&) {
                              // `exchange` returns true to the first caller only, so one lookup
                              // waits here and later ones pass straight through.
                              if (holding.exchange(false)) held.acquire();
                          }});
    QDeadlineTimer deadline(5000);
    while (!checker.ready() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    NotePage page;
    page.resize(480, 190);
    page.show();
    SpellingWatcher watcher(&page, checker);
    // Keyboard focus takes effect only in an active window, so activation comes first.
    page.activateWindow();
    page.editor->setFocus(Qt::OtherFocusReason);
    settle();
    save(page, QStringLiteral("spelling-marked") + suffix);

    // The menu a right-click on "teh" opens, drawn where it opens.
    auto* highlighter = page.editor->document()->findChild<SpellingHighlighter*>();
    if (!highlighter) return;
    // The first line takes 28 characters with its break and "Bring " six more, so this is 34; `teh
    // + 1` is 35, inside the word.
    const int teh = page.editor->document()->toPlainText().indexOf(QStringLiteral("teh"));
    QTextCursor at(page.editor->document());
    at.setPosition(teh + 1);
    const QPoint word = page.editor->viewport()->mapTo(&page, page.editor->cursorRect(at).bottomLeft());
    std::unique_ptr<QMenu> menu(page.editor->createStandardContextMenu());
    SpellingMenu::offer(*menu, *highlighter, teh + 1);
    const auto drawMenu = [&](const QString& name) {
        menu->adjustSize();
        QPixmap shot = page.grab();
        // Grows the canvas when the menu reaches below the page: a word at y 80 with a menu 200
        // high gives 290 instead of 190.
        QPixmap full(shot.width(), std::max(shot.height(), word.y() + menu->height() + 10));
        full.fill(Planning::page().in(&page));
        {
            // The inner scope ends the painter before the pixmap is handed to the label.
            QPainter p(&full);
            p.drawPixmap(0, 0, shot);
            p.drawPixmap(word + QPoint(0, 2), menu->grab());
        }
        QLabel composed;
        composed.setPixmap(full);
        composed.resize(full.size());
        composed.show();
        save(composed, name + suffix);
    };
    // While the suggestions are looked up, then once they are in.
    drawMenu(QStringLiteral("spelling-menu-waiting"));
    // If the lookup has not reached the semaphore yet, the permit is kept and it won't block.
    held.release();
    // Read before events run again, so it is still the waiting text; the loop below ends when it
    // changes or after five seconds.
    const QString waiting = menu->actions().first()->text();
    deadline.setRemainingTime(5000);
    while (menu->actions().first()->text() == waiting && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    drawMenu(QStringLiteral("spelling-menu"));
}
