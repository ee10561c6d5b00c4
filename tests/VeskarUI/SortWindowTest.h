#pragma once
// The sort window's fixture: a real model over a test home and working drives
// on real volumes (SortFixture), the real window opened as the shell opens it,
// and the clicks the tests give its lists.
#include "Application.h"
#include "SortFixture.h"

#include "VeskarUI/Sorting/DestinationListModel.h"
#include "VeskarUI/Sorting/PutColumn.h"
#include "VeskarUI/Sorting/SortRowList.h"
#include "VeskarUI/Sorting/SortWindow.h"

#include <QApplication>
#include <QTest>

class SortWindowTest : public SortFixture {
protected:
    // A working drive a copy goes to: room for the files and the 100 MB every copy leaves free.
    static constexpr int copySpace = 160;
    void SetUp() override { ensureApplication(); }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        SortFixture::TearDown();
    }

    // Opens the real window on the model, as the shell does.
    SortWindow& open(AppModel& m, SortDownloadsView::Options options = {}) {
        SortWindow::install(m, std::move(options));
        m.openSort();
        EXPECT_TRUE(settled(m));
        SortWindow* w = SortWindow::existing(m);
        EXPECT_TRUE(w && w->isVisible());
        return *w;
    }
    static SortDownloadsView& view(SortWindow& w) { return *w.view(); }

    // The working drive FAKE-WORK with the project Launch, one download
    // (song.wav), the model started and its window open. Call it under
    // ASSERT_NO_FATAL_FAILURE.
    struct OneSong {
        AppModel* m = nullptr;
        SortWindow* w = nullptr;
        QString song;
    };
    void openWithASong(OneSong& out) {
        ASSERT_FALSE(workingDrive("FAKE-WORK", copySpace).isEmpty());
        project(day(2025, 6, 1), "Launch");
        out.song = download("song.wav", "RIFF");
        out.m = &startSorting();
        out.w = &open(*out.m);
    }

    // A file already in the project's Assets folder (made when missing), as a sort's clash.
    bool alreadyInAssets(const QString& shoot, const QString& name) {
        QDir().mkpath(mountOf() + "/" + shoot + "/Assets");
        QFile taken(mountOf() + "/" + shoot + "/Assets/" + name);
        return taken.open(QIODevice::WriteOnly) && taken.write("already there") > 0;
    }

    // Clicks a row of a list `atX` of the way across it (0.95: the empty space right of its texts).
    static void clickRow(SortRowList* list, int row, double atX = 0.5) {
        const QRect r = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + int(r.width() * atX), r.center().y()));
    }
    static QStringList titles(const PutColumn& put) {
        QStringList out;
        for (const auto& r : put.rows().rows()) out << r.title + (r.chosen ? " *" : "");
        return out;
    }
    static bool shown(const QWidget* w) { return w->isVisibleTo(w->window()); }
    // Tabs from the focused widget until `target` has the keyboard; whether it got there.
    static bool tabTo(QWidget* target) {
        for (int i = 0; i < 12 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    }
};

