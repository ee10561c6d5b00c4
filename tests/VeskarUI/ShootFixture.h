#pragma once
#include "Application.h"
#include "CardFixture.h"

#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/ShootSheets/ShootSheetRows.h"

#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QTextLayout>
#include <QTest>

// The shoot sheets' tests: card media made by hand, and a real ext4 working
// drive with the simple layout and the folders a test needs; keys pressed as a
// user presses them.
namespace ShootFixture {

inline const QString cardId = QStringLiteral("CARD-1");

inline CardMedia::Camera camera(const QString& model, const QString& serial, int files) {
    CardMedia::Camera c;
    c.body = {model, serial};
    for (int i = 1; i <= files; ++i) c.files << QString("DCIM/%1/C%2.MP4").arg(model).arg(i);
    return c;
}

// Every folder under a mount, as "/path" from its top.
inline QStringList foldersUnder(const QString& top) {
    QStringList out;
    QDirIterator it(top, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next().mid(top.size());
        if (!p.startsWith("/lost+found")) out << p;
    }
    out.sort();
    return out;
}

// The folders made between two listings.
inline QStringList madeSince(const QStringList& before, const QString& top) {
    QStringList made;
    for (const QString& f : foldersUnder(top))
        if (!before.contains(f)) made << f;
    return made;
}

// A key pressed where the keyboard's focus is, as a user presses it.
inline void press(Qt::Key key) {
    QWidget* at = QApplication::focusWidget();
    QTest::keyClick(at ? at : QApplication::activeWindow(), key);
    // Rows a choice replaced are gone before the next key, as between real presses.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Tab until the widget holds the focus.
inline bool tabTo(const QWidget* target, int most = 16) {
    for (int i = 0; i < most && QApplication::focusWidget() != target; ++i) press(Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

// The widgets shown in `top` that run past the right edge of the widget they
// sit in, and so are cut there whatever they draw, each by its object name.
inline QStringList runOff(const QWidget& top) {
    QStringList out;
    for (const QWidget* w : top.findChildren<QWidget*>()) {
        const QWidget* in = w->parentWidget();
        if (w->isWindow() || !in || !w->isVisibleTo(&top)) continue;
        if (w->geometry().right() > in->rect().right())
            out << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('#') + w->objectName();
    }
    return out;
}

// The wrapping labels shown in `top` with a line wider than themselves: a
// word longer than the label (a name typed without spaces) is cut at its
// right edge, mid-letter and with no "…", however many lines it is given.
inline QStringList cutWords(const QWidget& top) {
    QStringList out;
    for (const QLabel* l : top.findChildren<QLabel*>()) {
        if (!l->wordWrap() || !l->isVisibleTo(&top) || l->text().isEmpty() || qobject_cast<const LineLimitedLabel*>(l))
            continue;
        const int width = l->contentsRect().width();
        QTextLayout layout(l->text(), l->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (line.naturalTextWidth() > width + 1) {
                out << l->objectName() + QStringLiteral(": ") + l->text().left(40);
                break;
            }
        }
        layout.endLayout();
    }
    return out;
}

}  // namespace ShootFixture

class ShootDrives : public Cards {
protected:
    void SetUp() override {
        ensureApplication();
        ShootSheets::install();
    }
    // Makes the folders on the working drive, catalogues it with the simple
    // layout and starts the model; the drive's uuid once the model is idle.
    QString ready(MountedVolume& work, const QStringList& folders) {
        for (const QString& f : folders) QDir().mkpath(work.mountPoint() + "/" + f);
        QString uuid;
        {
            Catalog c(space.catalogPath());
            uuid = catalogueVolume(c, work.mountPoint(), DriveRole::working).uuid;
            FolderTemplate::presets().front().template_.save(uuid, c);
        }
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle(), 30000));
        return uuid;
    }
};
