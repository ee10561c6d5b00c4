// Pasting plain text into a note written on the canvas, by the paste key,
// until the model holds the note's new text (the paste's own work, its
// reading back into rich text and the model's update, with the canvas
// following it), against the same text put into a bare document of the same
// width and laid out, in the same run:
// - ordinary text (lines of words, as a script or a shot list copied from a
//   document) of 100 kB and of 1 MB: goal, the 1 MB paste at most 15 times
//   the 100 kB one (the time grows with the text, not with its square); the
//   paste of a text just under the limit of a paste (ClipboardText) is
//   printed as well;
// - one unbroken run of letters (no space, no line break) of 100 kB and of
//   1 MB: goal, the 1 MB paste at most 15 times the 100 kB one, as for lines
//   of words; runs of 20 kB and 40 kB are printed with the bare document's
//   time, whose own line breaking measures the rest of such a run for every
//   line it breaks it into, its time growing with the square of the run (the
//   note wraps such a run anywhere, LongWords).
// Release build; offscreen. The board is saved as the program saves it, half
// a second after an edit and off the GUI thread, so the pastes timed here
// (sent without the event loop running) hold no write.
#include "WendleCore/Store/Storage.h"
#include "WendleModel/ClipboardText.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/NoteEditing.h"
#include "WendleUI/RichText/RichEditor.h"

#include "BestTime.h"
#include "LinesOfWords.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>
#include <vector>

using namespace wendle;

namespace {

constexpr int kRuns = 3;

// The board's notes, one for each paste, and the canvas that writes them.
class Pasting {
public:
    Pasting(const QString& dataFolder, int notes) {
        const QString name = QString::fromLatin1(WendleModel::kFolder);
        QDir().mkpath(dataFolder + u'/' + name);
        Board board(QUuid::createUuid(), QStringLiteral("Notes"), QString(), LayoutKind::blank, Date::now());
        board.sections.clear();
        for (int i = 0; i < notes; ++i) {
            board.free.emplace_back(QUuid::createUuid(), FreeKind::note, 100 + (i % 10) * 400.0, 100 + (i / 10) * 300.0, 324,
                                    QStringLiteral("Notes:"));
            notes_.push_back(board.free.back().id);
        }
        board_ = board.id;
        Storage(dataFolder + u'/' + name, dataFolder).saveBoards({board});
        model_ = WendleModel::live(name);
        model_->setScreen(WendleModel::Screen::board(board_));
        canvas_ = std::make_unique<BoardCanvas>(*model_);
        canvas_->resize(1280, 800);
        canvas_->show();
        canvas_->showBoard(board_);
    }

    // The seconds one paste of `text` into the next note takes, by the paste
    // key at the note's end; negative when the model did not follow it.
    double paste(const QString& text) {
        const QUuid note = notes_.at(next_++);
        model_->setSelection(note);
        model_->setEditing(note);
        RichEditor* editor = canvas_->boardScene().notes().editor();
        if (!editor) return -1;
        QTextCursor end = editor->textCursor();
        end.movePosition(QTextCursor::End);
        editor->setTextCursor(end);
        QApplication::clipboard()->setText(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        const double seconds = best(1, [&] { canvas_->boardScene().sendEvent(editor, &press); });
        width_ = editor->textWidth();
        const auto board = model_->board(board_);
        for (const FreeCard& card : board->free)
            if (card.id == note) return card.text.size() == text.size() + 6 ? seconds : -1;
        return -1;
    }

    // The best of `runs` pastes of `text`.
    double bestPaste(const QString& text, int runs) {
        double out = 1e300;
        for (int i = 0; i < runs; ++i) {
            const double s = paste(text);
            if (s < 0) return s;
            out = std::min(out, s);
        }
        return out;
    }

    double width() const { return width_; }

private:
    std::unique_ptr<WendleModel> model_;
    std::unique_ptr<BoardCanvas> canvas_;
    QUuid board_;
    std::vector<QUuid> notes_;
    int next_ = 0;
    double width_ = 300;
};

// The same text into a bare document of the note's width, laid out.
double bareInsert(const QString& text, double width, int runs) {
    return best(runs, [&] {
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setTextWidth(width);
        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("Notes:"));
        cursor.insertText(text);
        document.size();
    });
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    Pasting pasting(dir.path(), 4 * kRuns + 3);

    const QString small = linesOfWords(100'000);
    const QString large = linesOfWords(1'000'000);
    const QString largest = linesOfWords(ClipboardText::kLargest - 100);
    const QString run20(20'000, u'p');
    const QString run40(40'000, u'p');
    const QString run100k(100'000, u'p');
    const QString run1M(1'000'000, u'p');
    const double smallPaste = pasting.bestPaste(small, kRuns);
    const double largePaste = pasting.bestPaste(large, kRuns);
    const double largestPaste = pasting.paste(largest);
    const double run20Paste = pasting.paste(run20);
    const double run40Paste = pasting.paste(run40);
    const double run100kPaste = pasting.bestPaste(run100k, kRuns);
    const double run1MPaste = pasting.bestPaste(run1M, kRuns);
    if (smallPaste < 0 || largePaste < 0 || largestPaste < 0 || run20Paste < 0 || run40Paste < 0 || run100kPaste < 0 ||
        run1MPaste < 0) {
        std::printf("the model did not follow a paste\n");
        return 1;
    }
    const double width = pasting.width();
    const double smallBare = bareInsert(small, width, kRuns);
    const double largeBare = bareInsert(large, width, kRuns);
    const double run20Bare = bareInsert(run20, width, 1);
    const double run40Bare = bareInsert(run40, width, 1);

    const double ratio = largePaste / smallPaste;
    std::printf("ordinary text, paste into the note: 100 kB %.1f ms, 1 MB %.1f ms, %lld bytes %.1f ms\n", smallPaste * 1e3,
                largePaste * 1e3, (long long)largest.toUtf8().size(), largestPaste * 1e3);
    std::printf("ordinary text, bare document:       100 kB %.1f ms, 1 MB %.1f ms\n", smallBare * 1e3, largeBare * 1e3);
    std::printf("1 MB paste / 100 kB paste: %.1f (goal at most 15): %s\n", ratio, ratio <= 15 ? "met" : "NOT met");
    std::printf("one unbroken run, paste into the note: 20 kB %.1f ms, 40 kB %.1f ms (%.1f times)\n", run20Paste * 1e3,
                run40Paste * 1e3, run40Paste / run20Paste);
    std::printf("one unbroken run, bare document:       20 kB %.1f ms, 40 kB %.1f ms (%.1f times)\n", run20Bare * 1e3,
                run40Bare * 1e3, run40Bare / run20Bare);
    const double runRatio = run1MPaste / run100kPaste;
    std::printf("one unbroken run, paste into the note: 100 kB %.1f ms, 1 MB %.1f ms\n", run100kPaste * 1e3, run1MPaste * 1e3);
    std::printf("1 MB run / 100 kB run: %.1f (goal at most 15): %s\n", runRatio, runRatio <= 15 ? "met" : "NOT met");
    return ratio <= 15 && runRatio <= 15 ? 0 : 1;
}
