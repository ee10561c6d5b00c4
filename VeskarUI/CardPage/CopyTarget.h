#pragma once
#include "VeskarModel/AppModel.h"

#include <QAbstractButton>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

// Where a card's files go: the pieces a card's header shows in its button row
// (the copy target block and the waiting project's line), and the small views
// that steer the choice of working drive and folder. None of them decides
// anything: each reads the model and hands the user's choice to it.
namespace CardTargets {

// One element of a header's button row. Buttons carry the call they make. A
// redraw keeps the widget of a piece of the same kind, name and text and only
// updates its state (enabled, tip, value).
struct Piece {
    enum class Kind { caption, primary, secondary, otherFolders, progress, spinner };
    Kind kind = Kind::caption;
    QString name;  // a stable object name: "copy", "stop", "eject", "newProject", …
    QString text;
    bool enabled = true;
    QString tip;
    double value = 0;        // progress: 0 … 1
    bool setsAside = false;  // the other-folder menu
    std::function<void()> act;

    bool sameLook(const Piece& o) const {
        return kind == o.kind && name == o.name && text == o.text && setsAside == o.setsAside;
    }

    // A piece that may carry a call; for buttons, captions and spinners alike.
    static Piece make(Kind kind, const QString& name, const QString& text, std::function<void()> act = {},
                      bool enabled = true, const QString& tip = {}) {
        Piece p;
        p.kind = kind;
        p.name = name;
        p.text = text;
        p.act = std::move(act);
        p.enabled = enabled;
        p.tip = tip;
        return p;
    }
};

// The button that opens the card and its destination side by side, and its
// tip: it names Ctrl+Alt+O while the program holds that key, else is empty.
inline const QString openBothText = QStringLiteral("Open both in File Manager");
QString openBothTip(AppModel& model);
// The longer tip of the popover's button, the key in brackets while it is held.
QString openBothSideBySideTip(AppModel& model);

// What the copy target block is given besides the model and the card.
struct BlockInputs {
    Check1Result check;
    bool noSuggestion = true;
    std::optional<AddToShoot::Shoot> sameDayShoot;
    std::optional<VerifiedCopy::Plan> plan;
    int64_t homelessRed = 0;
    std::optional<AppModel::AddFolders> addFolders;
};

// The buttons of a card that still has files to copy.
std::vector<Piece> copyTargetBlock(AppModel& model, const DriveRecord& card, const BlockInputs& in);

// The waiting project's label: client › own name (or its day as "3 May").
QString waitingLabel(const AppModel::WaitingShoot& shoot);
// The waiting header's detail while a new project waits for the working drive.
QString newProjectDetail(const AppModel::WaitingShoot& shoot, const Check1Result& check);
// The waiting header's button: cancel the waiting project, start one, or nothing.
std::vector<Piece> newProjectButtons(AppModel& model, const DriveRecord& card,
                                     const std::optional<AppModel::WaitingShoot>& shoot, const Check1Result& check);

// One entry of the "Another folder" menu: a day's header, or one of its two choices.
struct MenuEntry {
    enum class Kind { header, newProject, existingFolder };
    Kind kind = Kind::header;
    QString text;
    std::optional<QString> day;
    bool operator==(const MenuEntry&) const = default;
};
std::vector<MenuEntry> otherFolderEntries(AppModel& model, const QString& card, bool setsAside);
// What choosing an entry does.
void chooseOtherFolder(AppModel& model, const DriveRecord& card, const MenuEntry& entry, bool inPopover,
                       bool setsAside, const std::function<void()>& close);
// A day key as "Tue 3 May" in the user's locale; other text unchanged.
QString menuDayText(const QString& key);

// The explanation of the target question: "Both …" or "All 3 …".
QString questionText(int drives);
// The second line of a drive in the target question: "Last used for " and the
// project the sort last read for the drive, else the folder layout the model
// read for the card; empty until one of them has landed.
QString questionLine(AppModel& model, const QString& card, const DriveRecord& drive);
// The reason under the picker, first letter upper-cased; none without one.
std::optional<QString> pickerReason(AppModel& model, const std::optional<QString>& card);

}  // namespace CardTargets

// "Another folder": a new project, or a folder already on the drive, per shooting day.
class OtherFolderMenu : public QToolButton {
    Q_OBJECT
public:
    OtherFolderMenu(AppModel& model, const DriveRecord& card, bool inPopover, bool setsAside,
                    std::function<void()> close, QWidget* parent = nullptr);

private:
    void fill();
    AppModel& model_;
    DriveRecord card_;
    bool inPopover_;
    bool setsAside_;
    std::function<void()> close_;
};

// "Copy to" with a menu of the plugged-in working drives and why this one.
class CopyTargetPicker : public QWidget {
    Q_OBJECT
public:
    CopyTargetPicker(AppModel& model, const std::optional<QString>& card, QWidget* parent = nullptr);

protected:
    // The target's checkmark is tinted again when the appearance changes.
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    AppModel& model_;
    std::optional<QString> card_;
    QVBoxLayout* column_;
    QString shown_;
};

// "Which drive is this project for?" with one large button per working drive.
class TargetQuestion : public QWidget {
    Q_OBJECT
public:
    TargetQuestion(AppModel& model, const QString& card, QWidget* parent = nullptr);

private:
    // One row per working drive plugged in now, following those drives while the question shows.
    void showDrives();
    // Each drive's second line again, once the card's facts have been read again.
    void refreshLines();

    AppModel& model_;
    QString card_;
    std::vector<DriveRecord> drives_;
    QLabel* explain_;
    QVBoxLayout* choices_;
};

// One drive's row in the target question.
class TargetChoice : public QAbstractButton {
    Q_OBJECT
public:
    TargetChoice(const QString& symbol, const QString& name, const QString& line, QWidget* parent = nullptr);
    void setLine(const QString& line);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};
