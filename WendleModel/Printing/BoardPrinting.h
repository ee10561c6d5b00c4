#pragma once
#include "Common/Tasks.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleModel/Drawings.h"
#include "WendleModel/FeatureHost.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

namespace wendle {

class BoardBudgets;

// The board as a client will see it, and on paper: the client preview that
// lies over the whole window while it is open (it changes nothing on the
// board), and the board, its shot list or its budget exported as a PDF. The
// pages are drawn on the GUI thread from what was read before; then the user
// picks the file, and it is written on a worker thread, never over a file.
// An export still going when the printing goes lands nowhere.
class BoardPrinting final : public QObject {
    Q_OBJECT

public:
    enum class ExportKind { board = 0, shotList = 1, budget = 2 };

    // Asks the user where to save the PDF, suggesting `name`; none: cancelled.
    using FileChooser = std::function<std::optional<QUrl>(const QString& name)>;

    BoardPrinting(FeatureHost& host, const Drawings& drawings, BoardBudgets& budgets, QObject* parent = nullptr);
    ~BoardPrinting() override;

    // The board shown in the client preview; none: it is closed. Said by `changed`.
    const std::optional<QUuid>& clientPreview() const { return clientPreview_; }
    void setClientPreview(std::optional<QUuid> board);

    // The kind's PDF of the board drawn, the file asked for, then written
    // there. Nothing for an unknown board. What goes wrong is said in the
    // host's problem, and nothing is written: no budget content, a file
    // already there, a name that is not a PDF's, a write that fails. The
    // task ends once the file is written, the choice cancelled or the
    // failure said. A file saved with pictures that could not be read (drawn
    // as empty tiles, or receipts left out of a budget) is said too.
    Tasks::Task exportPDF(ExportKind kind, const QUuid& board, const CardHeights& heights);
    // Where the file is asked for; the views install a save dialog.
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

    // The name offered for the kind's file of a board so titled: on one line,
    // no control character or "/" in it, cut to fit a file's name.
    static QString suggestedName(ExportKind kind, const QString& title);

signals:
    void changed();

private:
    // `unread`: what is said of the pictures that could not be read once the file is saved.
    void saveChosen(const QByteArray& bytes, ExportKind kind, const QString& title,
                    const std::optional<QString>& unread, const Tasks::Promise& ended);
    void write(const QByteArray& bytes, const QUrl& target, const std::optional<QString>& unread,
               const Tasks::Promise& ended);

    FeatureHost& host_;
    const Drawings& drawings_;
    BoardBudgets& budgets_;
    FileChooser chooser_;
    std::optional<QUuid> clientPreview_;
};

}  // namespace wendle
