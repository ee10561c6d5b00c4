#include "WendleModel/Printing/BoardPrinting.h"

#include "Common/Text.h"

#include "WendleCore/Store/UserExport.h"
#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleModel/Printing/PrintingWords.h"
#include "WendleModel/WendleLog.h"

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <system_error>

namespace wendle {

namespace {

using Paper = Drawings::Paper;

// The saves wait on the drive the user chose: off the global pool Qt's
// painter fills with, where one a slow drive holds would hold the screen.
QThreadPool& savesPool() {
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;  // lives to the end of the process: a save may outlive the feature
        made->setMaxThreadCount(2);
        return made;
    }();
    return *pool;
}

// What the user is told of a file saved with pictures that could not be read:
// tiles drawn empty, or receipts left out of a budget.
std::optional<QString> unreadNote(BoardPrinting::ExportKind kind, int unread) {
    if (unread <= 0) return std::nullopt;
    if (kind == BoardPrinting::ExportKind::budget) return PrintingWords::savedWithoutReceipts(unread);
    return PrintingWords::savedWithoutPictures(unread);
}

// How a write ended: nothing to say, or the sentence for the user.
using WriteEnd = std::optional<QString>;

WriteEnd writtenPDF(const QByteArray& bytes, const QUrl& target) {
    try {
        UserExport::savePDF(bytes, target);
        return std::nullopt;
    } catch (const UserExport::Problem& problem) {
        if (problem.kind == UserExport::Problem::Kind::alreadyThere)
            return PrintingWords::alreadyThere(QFileInfo(target.toLocalFile()).fileName());
        return PrintingWords::notAPDF();
    } catch (const std::system_error& e) {
        qCWarning(lcModel) << "the PDF could not be written to" << target << ":" << e.what();
        return PrintingWords::couldNotSave(QString::fromStdString(e.code().message()));
    } catch (const std::exception& e) {
        qCWarning(lcModel) << "the PDF could not be written to" << target << ":" << e.what();
        return PrintingWords::couldNotSave(QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace

BoardPrinting::BoardPrinting(FeatureHost& host, const Drawings& drawings, BoardBudgets& budgets, QObject* parent)
    : QObject(parent), host_(host), drawings_(drawings), budgets_(budgets) {}

BoardPrinting::~BoardPrinting() = default;

void BoardPrinting::setClientPreview(std::optional<QUuid> board) {
    clientPreview_ = std::move(board);
    emit changed();
}

namespace {

QString kindFile(BoardPrinting::ExportKind kind, const QString& title) {
    switch (kind) {
    case BoardPrinting::ExportKind::board:
        return PrintingWords::boardFile(title);
    case BoardPrinting::ExportKind::shotList:
        return PrintingWords::shotListFile(title);
    case BoardPrinting::ExportKind::budget:
        return PrintingWords::budgetFile(title);
    }
    return PrintingWords::boardFile(title);
}

// The title's first whole characters that take at most `room` bytes in a file name.
QString cutToFit(const QString& title, qsizetype room) {
    qsizetype used = 0, kept = 0;
    for (qsizetype i = 0; i < title.size();) {
        const qsizetype step = title.at(i).isHighSurrogate() && i + 1 < title.size() ? 2 : 1;
        used += QFile::encodeName(title.mid(i, step)).size();
        if (used > room) break;
        i += step;
        kept = i;
    }
    return kept == title.size() ? title : title.left(kept).trimmed();
}

}  // namespace

QString BoardPrinting::suggestedName(ExportKind kind, const QString& title) {
    // A title is a name, never a path, and a name on one line that reads as it
    // is stored: a line break, tab or other control character pasted into the
    // title is a space in it, a mark that turns the text's direction is dropped.
    QString shown = title;
    shown.remove(QChar(0));
    shown = Text::oneLine(shown);
    shown.replace(QLatin1Char('/'), QLatin1Char('-'));
    shown = shown.trimmed();
    if (shown.isEmpty()) shown = PrintingWords::untitledBoard();
    // A file's name holds at most 255 bytes: a longer title is cut, so that
    // the name offered can be saved.
    constexpr qsizetype longestName = 255;
    return kindFile(kind, cutToFit(shown, longestName - QFile::encodeName(kindFile(kind, QString())).size()));
}

Tasks::Task BoardPrinting::exportPDF(ExportKind kind, const QUuid& board, const CardHeights& heights) {
    const FeatureHost::BoardHandle handle = host_.boardHandle(board);
    if (!handle) return Tasks::done();
    QFuture<Paper> drawn;
    switch (kind) {
    case ExportKind::board:
        drawn = drawings_.boardPDF ? drawings_.boardPDF(board, heights) : QtFuture::makeReadyFuture(Paper());
        break;
    case ExportKind::shotList:
        drawn = drawings_.shotListPDF ? drawings_.shotListPDF(board) : QtFuture::makeReadyFuture(Paper());
        break;
    case ExportKind::budget:
        // Nothing to print is said at once: a budget whose pages then come to
        // nothing failed to be drawn.
        if (!BoardBudgets::printsBudget(*handle)) {
            host_.setProblem(PrintingWords::nothingInBudget());
            return Tasks::done();
        }
        drawn = budgets_.budgetPDF(board);
        break;
    }
    const Tasks::Promise ended = Tasks::startedPromise();
    const QString title = handle->title;
    Tasks::whenFinished<Paper>(this, drawn, [this, kind, title, ended](const QFuture<Paper>& landed) {
        const Paper paper = landed.resultCount() ? landed.result() : Paper();
        if (!paper.bytes) {
            host_.setProblem(PrintingWords::couldNotSave(PrintingWords::pagesNotDrawn()));
            ended->finish();
            return;
        }
        saveChosen(*paper.bytes, kind, title, unreadNote(kind, paper.unreadPictures), ended);
    });
    return ended->future();
}

void BoardPrinting::saveChosen(const QByteArray& bytes, ExportKind kind, const QString& title,
                               const std::optional<QString>& unread, const Tasks::Promise& ended) {
    const std::optional<QUrl> target = chooser_ ? chooser_(suggestedName(kind, title)) : std::nullopt;
    if (!target) {
        ended->finish();
        return;
    }
    write(bytes, *target, unread, ended);
}

void BoardPrinting::write(const QByteArray& bytes, const QUrl& target, const std::optional<QString>& unread,
                          const Tasks::Promise& ended) {
    // A slow or full drive never holds up the window.
    const QFuture<WriteEnd> written =
        QtConcurrent::run(&savesPool(), [bytes, target] { return writtenPDF(bytes, target); });
    Tasks::whenFinished<WriteEnd>(this, written, [this, unread, ended](const QFuture<WriteEnd>& landed) {
        const WriteEnd end = landed.resultCount() ? landed.result() : WriteEnd(PrintingWords::couldNotSave({}));
        // Saved, yet pictures that could not be read are missing from it: the user is told.
        if (end) host_.setProblem(*end);
        else if (unread) host_.setProblem(*unread);
        ended->finish();
    });
}

}  // namespace wendle
