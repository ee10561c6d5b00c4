#pragma once
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>

class AppModel;
class DownloadsColumn;
class PutColumn;
class QLabel;
class QStackedLayout;
class SortDoneView;
class SortFooter;

// The sort window's content, 660 px wide: the title row ("Ctrl+Alt+B" beside
// it while the program holds that key), then the two picking columns above
// the footer, or the result once a sort copy has finished. The columns take no
// clicks while a copy runs; the footer does. Return presses the button the
// keyboard's focus was moved to; elsewhere Return and Escape go to the
// footer's or the result's buttons.
class SortDownloadsView : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    };
    static constexpr int width = 660;
    static constexpr int columnsHeight = 340;

    SortDownloadsView(AppModel& model, Options options, QWidget* parent = nullptr);
    void refresh();

    QLabel* shortcut() const { return shortcut_; }
    QWidget* columns() const { return columns_; }
    DownloadsColumn* downloads() const { return downloads_; }
    PutColumn* put() const { return put_; }
    SortFooter* footer() const { return footer_; }
    SortDoneView* done() const;

private:
    // The title's key, shown while the program holds it.
    void showKey();
    // Gives the keyboard to the first control of the columns that takes it; that control.
    QWidget* toFirstControl();
    // Once the list "Sort more" asked for has landed, the keyboard is put on
    // the first control again, unless the user moved it meanwhile.
    void settleFirstControl();

    AppModel& model_;
    Options options_;
    QLabel* shortcut_;
    QStackedLayout* pages_;
    QWidget *picking_, *columns_;
    DownloadsColumn* downloads_;
    PutColumn* put_;
    SortFooter* footer_;
    QPointer<SortDoneView> done_;
    // Where the keyboard was in the columns when a copy took them: it goes
    // back there when they are given back without a result.
    QPointer<QWidget> columnsFocus_;
    // "Sort more" owes the keyboard the columns' first control (firstControl_ as it was then).
    // Owed until the fresh list starts loading, then until it has landed.
    enum class Owed { no, untilLoaded, loading } firstControlOwed_ = Owed::no;
    QPointer<QWidget> firstControl_;
};
