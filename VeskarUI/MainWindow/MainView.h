#pragma once
#include "VeskarModel/AppModel.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>

class QStackedLayout;
class HeaderBar;
class Sidebar;

// The whole content of the offload area's main window: the sidebar of drives
// on the left; on the right the header bar over the page of the selected drive.
// It titles its window with the selected drive's name and is the one place that
// turns the model's requests for sheets and alerts into windows.
class MainView : public QWidget {
    Q_OBJECT
public:
    // What the page slot shows, chosen from the model.
    struct PageChoice {
        enum class Kind { asleep, placeholder, card, working, backup };
        Kind kind = Kind::placeholder;
        QString text;   // placeholders
        QString drive;  // drive pages
        bool operator==(const PageChoice&) const = default;
    };
    static PageChoice choosePage(AppModel& model);
    static QString windowTitleFor(AppModel& model);

    // A page for a drive (card, working, backup) or the switched-off page.
    using PageMaker = std::function<QWidget*(AppModel& model, const QString& drive, QWidget* parent)>;
    static void setPage(PageChoice::Kind kind, PageMaker make);

    // A sheet the model asks for: shown while `wanted` holds, `key` tells one
    // request from the next, `dismissed` writes the user's dismissal back.
    struct SheetRow {
        QString name;
        std::function<bool(AppModel&)> wanted;
        std::function<QString(AppModel&)> key;
        std::function<QDialog*(AppModel&, QWidget* parent)> make;
        std::function<void(AppModel&)> dismissed;
        // Rows are tried by this number, then in the order registered: the
        // order stays the window's whatever order the rows are installed in.
        int order = 0;
    };
    // Rows are tried after the two alerts and the role prompt.
    static void addSheet(SheetRow row);

    explicit MainView(AppModel& model, QWidget* parent = nullptr);
    ~MainView() override;

    QWidget* page() const { return page_; }
    const PageChoice& shownPage() const { return shown_; }
    // The sheet or alert open now, or nothing.
    QDialog* presented() const { return presented_; }
    QString presentedName() const { return presentedRow_; }
    // A message shown over the presented sheet, which stays as the user left
    // it underneath; or nothing.
    QDialog* messageOver() const { return over_; }
    // Names the window after the selected drive or card, while this view is the
    // one shown (another area in front of it names the window itself).
    void applyTitle();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The background is the palette's base colour, taken again when the palette changes.
    void changeEvent(QEvent* event) override;

private:
    void useBaseAsWindow();
    // Another area of the window is in front of this view.
    bool behindAnotherArea() const;
    void applyPage();
    void present();
    std::vector<SheetRow> rows() const;
    void opened(const SheetRow& row, QDialog* dialog, const QString& key);
    void closePresented();
    void closeOver();
    // A dialog closed by this view, not by the user: no answer goes back to the model.
    void closeOurselves(QDialog* dialog);
    void presentSoon();

    AppModel& model_;
    Sidebar* sidebar_;
    HeaderBar* header_;
    QStackedLayout* slot_;
    QWidget* page_ = nullptr;
    PageChoice shown_;
    bool pageShown_ = false;

    QPointer<QDialog> presented_;
    QString presentedRow_;
    QString presentedKey_;
    QPointer<QDialog> over_;
    QString overKey_;
    bool closingOurselves_ = false;
    bool presentQueued_ = false;
};
