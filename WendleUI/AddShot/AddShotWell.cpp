/*
 * Turns a file picked in the open panel or dropped on the widget into a `chosen` signal, and shows
 * the thumbnail of the photo its owner hands back. Neither a pick nor a drop changes the photo
 * held here: the path goes out, the sheet stores it in its draft, and the sheet's refresh calls
 * setPhoto. The thumbnail's read ends in the watcher, which passes it to showThumbnail.
 */
#include "WendleUI/AddShot/AddShotWell.h"
#include "WendleUI/Small/CopyDrop.h"

#include "WendleModel/Shots/BoardShots.h"
#include "WendleUI/AddShot/AddShotWords.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QDragEnterEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QPushButton>

namespace wendle {

namespace {

// Goes by the extension alone, so a hovering drag costs no reading of files; an unreadable picture
// still passes and comes to showThumbnail as a null image. A type derived from an image type
// counts too.
bool namedAsPicture(const QString& path) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (type.name().startsWith(QLatin1String("image/"))) return true;
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.begin(), ancestors.end(),
                       [](const QString& name) { return name.startsWith(QLatin1String("image/")); });
}

}  // namespace

AddShotWell::AddShotWell(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("addShotWell"));
    setAcceptDrops(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    thumbnail_ = new QLabel(this);
    thumbnail_->setObjectName(QStringLiteral("addShotThumbnail"));
    thumbnail_->setFixedSize(kThumbnail);
    thumbnail_->hide();
    choose_ = new QPushButton(AddShotWords::choosePhoto(), this);
    choose_->setObjectName(QStringLiteral("addShotChoose"));
    choose_->setAutoDefault(false);
    invite_ = new PlanningLabel(AddShotWords::orDropOne(), planningFont(12), Planning::inkFaint(), this);
    row->addWidget(thumbnail_);
    row->addWidget(choose_);
    row->addWidget(invite_);
    row->addStretch(1);
    chooser_ = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, AddShotWords::chooseCaption(), QString(), AddShotWords::pictureFilter());
    };
    connect(choose_, &QPushButton::clicked, this, &AddShotWell::choose);
    connect(&watcher_, &QFutureWatcher<QImage>::finished, this, [this] {
        // A future can finish without a result, as the empty one from setPhoto does; the count is
        // asked first, and a null image stands for "nothing to show".
        showThumbnail(watcher_.future().resultCount() ? watcher_.result() : QImage());
    });
}

std::optional<QString> AddShotWell::firstPicture(const QList<QUrl>& urls) {
    for (const QUrl& url : urls)
        if (url.isLocalFile() && namedAsPicture(url.toLocalFile())) return url.toLocalFile();
    return std::nullopt;
}

void AddShotWell::setPhoto(const std::optional<QString>& photo) {
    // The sheet calls this on every refresh, also for a picked chip: without the check the
    // thumbnail would vanish and be read again each time.
    if (photo == photo_) return;
    photo_ = photo;
    choose_->setText(photo ? AddShotWords::chooseAnother() : AddShotWords::choosePhoto());
    thumbnail_->hide();
    thumbnail_->clear();
    if (!photo) {
        watcher_.setFuture(QFuture<QImage>());
        return;
    }
    // A later photo's read replaces an earlier one's: only the last lands.
    watcher_.setFuture(BoardShots::draftPhotoThumbnail(*photo, kThumbnail * devicePixelRatioF()));
}

void AddShotWell::showThumbnail(const QImage& image) {
    if (image.isNull()) {
        thumbnail_->hide();
        emit thumbnailShown();
        return;
    }
    // Scaled to fill the frame and cut to it.
    const QSize box = kThumbnail * devicePixelRatioF();
    // At a pixel ratio of 1 the box is 112 by 63: a 400 by 300 image becomes 112 by 84, and the
    // copy starts 10 rows down, dropping the overhang above and below.
    QImage filled = image.scaled(box, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    filled = filled.copy((filled.width() - box.width()) / 2, (filled.height() - box.height()) / 2, box.width(), box.height());
    filled.setDevicePixelRatio(devicePixelRatioF());
    thumbnail_->setPixmap(QPixmap::fromImage(filled));
    thumbnail_->show();
    emit thumbnailShown();
}

void AddShotWell::choose() {
    const QString path = chooser_ ? chooser_(window()) : QString();
    if (!path.isEmpty()) emit chosen(path);
}

void AddShotWell::setDropOn(bool on) {
    if (dropOn_ == on) return;
    dropOn_ = on;
    update();
}

void AddShotWell::dragEnterEvent(QDragEnterEvent* event) {
    // The tests run in this order so that a drag is accepted, and the well tinted, only once a
    // picture is found in it.
    if (!event->mimeData()->hasUrls() || !firstPicture(event->mimeData()->urls()) || !acceptAsCopy(event)) return;
    setDropOn(true);
}

void AddShotWell::dragLeaveEvent(QDragLeaveEvent*) { setDropOn(false); }

void AddShotWell::dropEvent(QDropEvent* event) {
    // A drop brings no leave event after it, so the tint is cleared here, whatever was dropped.
    setDropOn(false);
    const std::optional<QString> picture = firstPicture(event->mimeData()->urls());
    if (!picture) return event->ignore();
    if (!acceptAsCopy(event)) return;
    emit chosen(*picture);
}

void AddShotWell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    if (dropOn_) p.fillRect(rect(), Planning::pickFill().in(pal));
    QPen pen(dropOn_ ? Planning::systemBlue(pal) : Planning::edge().in(pal), 1.5);
    // 5 on, 4 off, in lengths of the pen's width.
    pen.setDashPattern({5 / 1.5, 4 / 1.5});
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen's 1.5 width, so the whole stroke falls inside the widget and is not
    // clipped.
    p.drawRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
}

}  // namespace wendle
