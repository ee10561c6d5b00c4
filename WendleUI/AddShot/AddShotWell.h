#pragma once
#include <QFutureWatcher>
#include <QImage>
#include <QList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace wendle {

// Where the shot's photo comes from: the chosen or dropped file's thumbnail
// (read on the picture pool), the button that opens the open panel, and the
// words that invite a drop. Tinted with a blue dashed edge while a drag of a
// picture file hovers. It says the photo it was given in `chosen` and leaves
// the keeping of it to its owner.
class AddShotWell : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kThumbnail{112, 63};
    using Chooser = std::function<QString(QWidget* parent)>;

    explicit AddShotWell(QWidget* parent = nullptr);
    // The photo shown; none shows no thumbnail and the first button title.
    void setPhoto(const std::optional<QString>& photo);
    // The open panel, or a stand-in (tests, screenshots); an empty path is a cancel.
    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }
    // The first local file whose name says it is a picture; none.
    static std::optional<QString> firstPicture(const QList<QUrl>& urls);

    QPushButton* chooseButton() const { return choose_; }
    QLabel* thumbnail() const { return thumbnail_; }
    bool dropOn() const { return dropOn_; }
    // The thumbnail of the photo now shown has been read (or found unreadable).
    bool thumbnailSettled() const { return !watcher_.isRunning(); }

signals:
    void chosen(const QString& photo);
    // The thumbnail came in, or went.
    void thumbnailShown();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void choose();
    void setDropOn(bool on);
    void showThumbnail(const QImage& image);

    QLabel* thumbnail_;
    QPushButton* choose_;
    QLabel* invite_;
    Chooser chooser_;
    std::optional<QString> photo_;
    QFutureWatcher<QImage> watcher_;
    bool dropOn_ = false;
};

}  // namespace wendle
