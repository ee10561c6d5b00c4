#pragma once
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Drives/CardOnPage.h"
#include "VeskarUI/DrivePages/DriveBrowser.h"
#include "VeskarUI/Kit/Blocks.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <map>
#include <optional>
#include <vector>

class BackUpButton;
class QScrollArea;
class QVBoxLayout;

// The pages of the working drive and of the backup drives, and the cards
// plugged in beside the working drive.
namespace DrivePages {

// A drive's free space: the mounted volume's own figure as the model last read
// it, else the record's.
int64_t freeSpace(AppModel& model, const DriveRecord& drive);
// The capacity drawn: the record's, or the free space when it has none.
int64_t capacityOf(const DriveRecord& drive, int64_t free);
// The state banner under a page's header: "Updating…" while the model is busy
// with a plugged-in drive, "Not plugged in." (winning over busy) when unplugged.
struct StateBanner {
    QString title;
    QString detail;
    bool spinner = false;
    bool operator==(const StateBanner&) const = default;
};
std::optional<StateBanner> stateBanner(AppModel& model, const DriveRecord& drive);

// The header of the working drive's page, worked out afresh from the model.
StatusHeader::Content workingHeader(AppModel& model, const DriveRecord& drive, int64_t free);
// The browser's extra column on the working drive's page.
BrowseColumn workingColumn(AppModel& model, const DriveRecord& drive);
// The header of a backup drive's page.
StatusHeader::Content backupHeader(AppModel& model, const DriveRecord& drive, int64_t free);
int64_t percentKnown(const DriveRecord& drive);

// Fills the main window's drive pages and the model's side-by-side hooks; the program calls it once.
void install(AppModel& model);

}  // namespace DrivePages

// One plugged-in card: its name and cameras, its status and detail; a click opens its page.
class CardRowButton : public QAbstractButton {
    Q_OBJECT
public:
    CardRowButton(const CardOnPage& card, QWidget* parent = nullptr);
    // Shows the card's state now; the button itself stays.
    void setCard(const CardOnPage& card);
    // The card's id.
    const QString& card() const { return card_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QString card_;
    std::optional<CardOnPage> shown_;
    bool hover_ = false;
};

// The cards plugged in beside the working drive; from four cards on, in a scroll area 200 px high.
class CardsBlock : public QWidget {
    Q_OBJECT
public:
    CardsBlock(AppModel& model, const QString& drive, QWidget* parent = nullptr);
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    // The heading and the rows, in the scroll area or not.
    void placeSection(bool scrolls);
    AppModel& model_;
    QString drive_;
    std::optional<std::vector<CardOnPage>> shown_;
    QVBoxLayout* column_;
    QWidget* section_;
    QVBoxLayout* rows_;  // the rows under the heading
    std::map<QString, QPointer<CardRowButton>> rowsById_;
    QScrollArea* scroll_ = nullptr;
};

// The parts the two drive pages share: header, banner slot, browser.
class DrivePage : public QWidget {
    Q_OBJECT
public:
    DrivePage(AppModel& model, const QString& drive, bool working, QWidget* parent = nullptr);
    StatusHeader* header() const { return header_; }
    DriveBrowser* browser() const { return browser_; }
    BrowsePick* pick() const { return pick_; }
    CardsBlock* cards() const { return cards_; }
    // The working drive's back-up button (none on a backup drive's page).
    BackUpButton* backUp() const { return backUp_; }

protected:
    // Return is the back-up button's while it can be clicked.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    AppModel& model_;
    QString uuid_;
    bool working_;
    BackUpButton* backUp_ = nullptr;
    BrowsePick* pick_;
    StatusHeader* header_;
    KitButton* show_;
    CardsBlock* cards_ = nullptr;
    QVBoxLayout* bannerSlot_;
    std::optional<DrivePages::StateBanner> bannerShown_;
    bool bannerGiven_ = false;
    DriveBrowser* browser_ = nullptr;
};
