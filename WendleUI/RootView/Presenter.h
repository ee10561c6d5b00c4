#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleUI/Presenting/SheetPresenter.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace wendle {

// The one place the planning area's sheets and alerts are shown from: each row
// watches a request of the model and shows its dialog (window-modal, open())
// while the request stands. At most one is open; a request that comes while
// another is open waits until it closes, none is lost. Code clears a request
// to close its dialog; the user's dismissal clears the request through the
// row. Rows are tried in their order; the problem alert is the last of them.
// Sheets register their rows (SheetPresenter); the presenter looks again only
// when something a row watches changed.
class Presenter : public QObject, public SheetPresenter {
    Q_OBJECT
public:
    static constexpr int kProblemOrder = 14;
    // The least width of the alert that says what went wrong.
    static constexpr int kAlertWidth = 360;
    // The widest a word of a problem may be: the alert's line is at least this
    // wide on any screen it fits.
    static constexpr double kWidestWord = 300;
    // The alert for `problem`: titled "Veskar Wendle", the text as given, "OK".
    static Row problemRow();
    // The same alert for a move stopped at a client link whose password this
    // computer cannot read, quoting the board's title as questions do.
    static Row passwordUnreadRow();

    Presenter(WendleModel& model, QWidget* host);
    void add(Row row) override;
    QDialog* presented() const { return presented_; }
    QString presentedName() const { return name_; }
    // Closes a dialog whose request went, opens the first request standing.
    void present();

protected:
    // The host hidden behind another area of the window hides the open
    // dialog as the user left it; present() shows it again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closePresented();
    // Looks again once the change that asked has finished.
    void ask();

    WendleModel& model_;
    QWidget* host_;
    std::vector<Row> rows_;  // in their order
    QPointer<QDialog> presented_;
    QString name_;
    QString key_;
    bool closingOurselves_ = false;
    bool queued_ = false;
};

}  // namespace wendle
