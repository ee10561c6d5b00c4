#pragma once
#include "VeskarUI/CardPage/CardFileTable.h"
#include "VeskarUI/CardPage/CardHeader.h"
#include "VeskarModel/Cards/CardSession.h"

#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>

class CardBackupTick;
class CardSecondCopy;
class QStackedLayout;
class QVBoxLayout;
class StatusBar;

// The card page and the pieces of it that are worked out from the model.
namespace CardPage {

// What the page shows before (or instead of) a check result.
struct Fallback {
    enum class Kind { checked, busy, placeholder };
    Kind kind = Kind::placeholder;
    QString text;
    std::optional<Status> dot;  // a card that is out: the colour of its last check
    bool operator==(const Fallback&) const = default;
};
Fallback fallback(AppModel& model, const DriveRecord& card);

// Which notes stand under the header.
struct Notes {
    bool onlyOnComputer = false;
    bool targetQuestion = false;
    std::optional<CameraClock::Wrong> clock;
    bool operator==(const Notes&) const = default;
};
Notes notes(AppModel& model, const QString& card, const Check1Result& r);

// The line under the file table: where the group in focus goes or went.
struct TargetLine {
    enum class Kind { waiting, copyTo, on };
    Kind kind = Kind::copyTo;
    QString label;
    QString drive;    // its name
    QString driveId;  // empty when no drive opens
    std::optional<QString> path;
    QString emptyText;
    bool picker = false;  // the copy target picker stands under it
    bool operator==(const TargetLine&) const = default;
};
std::optional<TargetLine> targetLine(AppModel& model, const QString& card, const Check1Result& r,
                                     const std::optional<Check1Result::Group>& group);

// What of the page a field's change can alter: nothing it shows, only the
// header (a copy's or a settle's progress), or the whole page.
enum class Follow { nothing, header, page };
Follow follows(AppModel::Field field);

// The status bar's text: the catalogued files of the card (the result's files when the catalog cannot be read).
QString statusBarText(AppModel& model, const QString& card, const Check1Result& r);

// Registers the card page with the main window; the program calls it once.
void install(AppModel& model);

}  // namespace CardPage

// The main window's page for one camera card: its status header, the notes
// under it, its file table, where its files go and a status bar. It keeps only
// which rows of the table are open and which is selected; everything else is
// worked out from the model whenever it announces a field the page shows; a
// progress tick of this card (heard from its session) redraws the header alone.
class CardView : public QWidget {
    Q_OBJECT
public:
    CardView(AppModel& model, const DriveRecord& drive, QWidget* parent = nullptr);
    // Shows another card in the same page: the open rows close, the selection stays.
    void setCard(const DriveRecord& drive);
    const DriveRecord& drive() const { return drive_; }
    // The open rows and the selected row, kept by the file table.
    const QSet<QString>& expanded() const { return table_->expanded(); }
    const std::optional<QString>& selected() const { return table_->selected(); }
    CardHeaderView* header() const { return header_; }
    CardFileTable* table() const { return table_; }

private:
    void follow(AppModel::Field field);
    // The card's session, while it has one, tells the page of its copy's and
    // its settling's progress: another card's ticks leave this page alone.
    void listenToCard();
    void followCard(CardPart part);
    // A progress tick redraws the header; a copy that starts or ends, the page.
    void followProgress();
    void refresh();
    void refreshHeader();
    void refreshChecked(const Check1Result& r);
    void showFallback(const CardPage::Fallback& f);
    void showNotes(const CardPage::Notes& n);
    void showTargetLine(const Check1Result& r);
    void clear(QVBoxLayout* slot);

    AppModel& model_;
    DriveRecord drive_;

    QStackedLayout* stack_;
    QWidget* checked_;
    QWidget* other_;
    std::optional<CardPage::Fallback> fallbackShown_;
    CardHeaderView* header_;
    QVBoxLayout* notesSlot_;
    std::optional<CardPage::Notes> notesShown_;
    CardFileTable* table_;
    QVBoxLayout* lineSlot_;
    CardSecondCopy* secondCopy_;
    CardBackupTick* backupTick_;
    std::optional<std::optional<CardPage::TargetLine>> lineShown_;
    StatusBar* statusBar_;
    bool recount_ = true;
    bool copyingShown_ = false;  // whether the page was last worked out while the card copied
    const CardSession* listened_ = nullptr;  // the card's session the page listens to, while it has one
};
