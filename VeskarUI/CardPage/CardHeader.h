#pragma once
#include "VeskarUI/CardPage/CopyTarget.h"
#include "VeskarUI/Kit/Blocks.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QShortcut;

// The card page's status header: where the card stands, in a ring, a title, a
// detail and a row of buttons. Everything it shows is one function of the model
// and the card's check result.
namespace CardHeader {

enum class State { copying, waiting, busy, remembered, checking, safe, empty, toCopy, onlyOnComputer };
QString stateName(State state);

// The first state that holds, in order of precedence.
State chooseState(AppModel& model, const QString& card);

struct Header {
    State state = State::empty;
    StatusHeader::Content content;
    std::vector<CardTargets::Piece> pieces;
};
Header make(AppModel& model, const DriveRecord& card, const Check1Result& r, Date now);

// The inputs of the copy target block, worked out from the model.
CardTargets::BlockInputs blockInputs(AppModel& model, const QString& card, const Check1Result& r);
// The share of the card's files already safe: 1 for a card without files.
double doneShare(const Check1Result& r);

}  // namespace CardHeader

// The header as a widget. A redraw keeps every piece whose look did not change,
// so the button with the keyboard focus keeps it while a copy counts; Return
// presses the row's primary button.
class CardHeaderView : public QWidget {
    Q_OBJECT
public:
    explicit CardHeaderView(QWidget* parent = nullptr);
    void present(AppModel& model, const DriveRecord& card, const CardHeader::Header& header);
    StatusHeader* statusHeader() const { return header_; }
    const CardHeader::Header& shown() const { return shown_; }
    // The button Return presses now, or none.
    QAbstractButton* defaultButton() const;

private:
    QWidget* makePiece(AppModel& model, const DriveRecord& card, const CardTargets::Piece& piece, size_t index);
    void applyPiece(QWidget* widget, const CardTargets::Piece& piece);
    StatusHeader* header_;
    QString card_;  // the card the pieces were made for
    CardHeader::Header shown_;
    std::vector<QPointer<QWidget>> widgets_;
    QShortcut* enter_;
    QShortcut* enterPad_;
};
