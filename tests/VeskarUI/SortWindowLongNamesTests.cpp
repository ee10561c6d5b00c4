// Long names and texts in the sort window: a file name of one long word and a
// long project name are shown whole in the clash question and in the result,
// each line inside the window, never cut mid-letter past an edge; a long file
// name being copied and a long drive name keep to their one line; and a long
// problem keeps the footer under the columns, its buttons in the window. A
// real model, real files on a real working drive, a real window clicked for real.
#include "CopyGate.h"
#include "Screenshots/LayoutCheck.h"
#include "SortWindowTest.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Sorting/DownloadsColumn.h"
#include "VeskarUI/Sorting/SortDoneView.h"
#include "VeskarUI/Sorting/SortFooter.h"

#include <QLabel>
#include <QDir>
#include <QHelpEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

namespace {

// What a person would see as cut in a label: shorter than its lines, running
// past the right edge of `within`, ending in "…", or (one that breaks only
// between words) squeezed below the width of its longest word.
QStringList labelCut(const QLabel& label, const QWidget& within) {
    QStringList out;
    const QString what = QString("\"") + label.text().left(40) + "\": ";
    if (label.height() < label.heightForWidth(label.width()))
        out << what + QString("%1 px high, needs %2").arg(label.height()).arg(label.heightForWidth(label.width()));
    const int right = label.mapTo(&within, QPoint(label.width(), 0)).x();
    if (right > within.width()) out << what + QString("ends at %1, past %2").arg(right).arg(within.width());
    if (const auto* limited = qobject_cast<const LineLimitedLabel*>(&label)) {
        const QStringList lines = limited->shownLines(limited->contentsRect().width());
        if (!lines.isEmpty() && lines.last().endsWith(QChar(0x2026))) out << what + "ends in …";
    } else if (label.width() < label.minimumSizeHint().width()) {
        out << what + QString("%1 px wide, needs %2").arg(label.width()).arg(label.minimumSizeHint().width());
    }
    return out;
}

QStringList cutIn(const QList<QLabel*>& labels, const QWidget& within) {
    QStringList out;
    for (const QLabel* label : labels)
        if (label->isVisibleTo(&within) && label->pixmap().isNull()) out << labelCut(*label, within);
    return out;
}

// A finished sort from Downloads into FAKE-WORK's Launch, with no outcomes yet.
SortDone sortedFromDownloads() {
    SortDone record;
    record.drive = "FAKE-WORK";
    record.plan.source = VerifiedCopy::FolderSource{"Downloads", QDir::homePath() + "/Downloads"};
    record.plan.target.name = "FAKE-WORK";
    return record;
}

VerifiedCopy::Outcome sortOutcome(const QString& name, VerifiedCopy::Result result) {
    VerifiedCopy::Outcome o;
    o.item.name = name;
    o.item.folder = "Launch/Assets";
    o.result = std::move(result);
    return o;
}

// The result alone in `window`, as large as the sort window shows it; null
// when the window is never shown.
SortDoneView* showSortResult(AppModel& m, const SortDone& record, QWidget& window) {
    window.setFixedSize(SortDownloadsView::width, 440);
    auto* done = new SortDoneView(m, record, &window);
    done->setFixedSize(window.size());
    window.show();
    return QTest::qWaitForWindowExposed(&window) ? done : nullptr;
}

}  // namespace

// A long file name is shown whole beside what became of its original, the
// long project's place above it, and again in the clash question when it is
// sorted a second time; the buttons stay inside the window.
TEST_F(SortWindowTest, ALongFileNameIsShownWholeInTheResultAndTheClashQuestion) {
    ASSERT_FALSE(workingDrive("FAKE-WORK", copySpace).isEmpty());
    project(day(2025, 6, 1), "Spring campaign interviews with the whole team at the harbour");
    const QString name = "harbour_interview_take_07_second_camera_lavalier_backup_recorder_left_channel_from_the_boat.wav";
    const QString take = download(name, "RIFF take");
    download("b.wav", "RIFF b");
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    m.sorting().selectAll();
    QTest::mouseClick(view(w).footer()->copyButton(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return view(w).done() != nullptr; }, 30000));
    download(name, "RIFF take, changed since", 120);  // its original stays
    ASSERT_TRUE(view(w).done()->moveButton());
    QTest::mouseClick(view(w).done()->moveButton(), Qt::LeftButton);
    ASSERT_TRUE(finished(m.sorting().binned(), 30000));
    QApplication::processEvents();

    SortDoneView& done = *view(w).done();
    EXPECT_EQ(done.status()->text(), "1 original moved to the Bin. You can put it back from there. 1 kept in Downloads.");
    EXPECT_EQ(LayoutCheck::problems(w), QStringList());
    EXPECT_EQ(cutIn({done.title(), done.place()}, w), QStringList());
    auto* files = done.findChild<QScrollArea*>();
    ASSERT_TRUE(files);
    ASSERT_EQ(done.fileLines().size(), 2u);
    QStringList read;
    for (QWidget* line : done.fileLines()) {
        SCOPED_TRACE(line->accessibleName().toStdString());
        EXPECT_EQ(cutIn(line->findChildren<QLabel*>(), *files->viewport()), QStringList());
        read << line->accessibleName();
    }
    EXPECT_TRUE(read.contains(name + " · original kept: It changed after it was copied, so it stays.")) << read.join(" | ").toStdString();

    // Sorted again: the name is already in Assets.
    QTest::mouseClick(done.sortMoreButton(), Qt::LeftButton);
    ASSERT_TRUE(settled(m));
    m.sorting().toggle(take);
    SortFooter& footer = *view(w).footer();
    QTest::mouseClick(footer.copyButton(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return m.sorting().state()->clashes.has_value(); }, 10000));
    // Its row is laid out again once the question is shown.
    ASSERT_TRUE(runUntil([&] { return shown(footer.clashRow()) && cutIn({footer.clashMessage()}, w).isEmpty(); }));
    EXPECT_EQ(footer.clashMessage()->text(), "A file called " + name + " is already in Assets. Veskar never overwrites.");
    EXPECT_EQ(LayoutCheck::problems(w), QStringList());
    EXPECT_EQ(cutIn({footer.clashMessage()}, w), QStringList());
    const QRect cancel(footer.cancelButton()->mapTo(&w, QPoint()), footer.cancelButton()->size());
    EXPECT_TRUE(w.rect().contains(cancel)) << cancel.x() << "," << cancel.y();
}

// While a file with a long name is being copied, the footer's line names it
// on one line within the window (read whole from its tip) and Stop stays in
// reach beside it.
TEST_F(SortWindowTest, ALongFileNameBeingCopiedLeavesStopInTheWindow) {
    ASSERT_FALSE(workingDrive("FAKE-WORK", copySpace).isEmpty());
    project(day(2025, 6, 1), "Launch");
    const QString name = "harbour_interview_take_07_second_camera_lavalier_backup_recorder_left_channel_from_the_boat.wav";
    download(name, "RIFF take", 30);
    download("b.wav", "RIFF b", 120);
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    SortFooter& footer = *view(w).footer();
    CopyGate gate;
    copyHold = gate.at(2);
    m.sorting().selectAll();
    QTest::mouseClick(footer.copyButton(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return footer.progressLine()->text() == "Copying 1 of 2 · " + name; }, 30000));
    const auto stopInside = [&] {
        const QRect stop(footer.stopButton()->mapTo(&w, QPoint()), footer.stopButton()->size());
        return w.rect().contains(stop) && footer.stopButton()->width() >= footer.stopButton()->sizeHint().width();
    };
    EXPECT_TRUE(runUntil([&] { return shown(footer.copyingRow()) && stopInside() && LayoutCheck::problems(w).isEmpty(); },
                         10000))
        << LayoutCheck::problems(w).join(" | ").toStdString();
    const QRect line(footer.progressLine()->mapTo(&w, QPoint()), footer.progressLine()->size());
    EXPECT_LE(line.right(), footer.stopButton()->mapTo(&w, QPoint()).x()) << "the line runs under Stop";
    gate.letGo();
    ASSERT_TRUE(finished(m.sorting().copied(), 30000));
}

// A working drive whose name is far longer than a column is wide (a btrfs
// label may be): the put column's title row, and its back link once a second
// drive is plugged in, say as much of it as fits and give it whole as their
// tip, as its row among the drives does; the column keeps its half of the
// window beside the downloads.
TEST_F(SortWindowTest, ALongDriveNameStaysInsideThePutColumn) {
    const QString name = "FAKE-" + QString("Client Archive of Every Project ").repeated(4).trimmed();
    workingDrive(name, 16, TestVolumes::Volume::Type::btrfs);
    REQUIRE_VOLUME(*volumes.back());
    project(day(2025, 6, 1), "Launch");
    download("song.wav", "RIFF");
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    PutColumn& put = *view(w).put();
    const auto laidOut = [&](QWidget* naming) {
        const QRect r(naming->mapTo(&w, QPoint()), naming->size());
        const QRect column(put.mapTo(&w, QPoint()), put.size());
        return shown(naming) && w.rect().contains(column) && column.contains(r) &&
               put.width() >= view(w).downloads()->width() - 1 && LayoutCheck::problems(w).isEmpty();
    };
    ASSERT_EQ(put.driveName()->text(), name);
    EXPECT_TRUE(runUntil([&] { return laidOut(put.driveName()); }, 10000))
        << put.width() << " px beside " << view(w).downloads()->width() << ": "
        << LayoutCheck::problems(w).join(" | ").toStdString();
    put.driveName()->repaint();
    EXPECT_EQ(put.driveName()->toolTip(), Look::plainTip(name));

    workingDrive("FAKE-TWO");
    REQUIRE_VOLUME(*volumes.back());
    emit events().mounted(mountOf(1));
    ASSERT_TRUE(runUntil([&] { return m.sorting().drives().size() == 2; }, 30000));
    ASSERT_TRUE(settled(m));
    ASSERT_EQ(put.backLink()->text(), "‹ " + name);
    EXPECT_TRUE(runUntil([&] { return laidOut(put.backLink()); }, 10000))
        << put.width() << " px beside " << view(w).downloads()->width() << ": "
        << LayoutCheck::problems(w).join(" | ").toStdString();

    // Back among the drives, its row is cut short too: the pointer on it reads it whole.
    QTest::mouseClick(put.backLink(), Qt::LeftButton);
    ASSERT_EQ(titles(put), (QStringList{name, "FAKE-TWO"}));
    SortRowList* list = put.list();
    const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), Look::plainTip(name));
    QToolTip::hideText();
}

// Ticked files gone from Downloads before Copy is pressed: each is named in
// the footer's problem, which stays within its two lines (read whole from its
// tip) under the list, Close and Copy inside the window; nothing is copied.
TEST_F(SortWindowTest, ManyTickedFilesGoneAreToldWithinTheFooter) {
    ASSERT_FALSE(workingDrive("FAKE-WORK", copySpace).isEmpty());
    project(day(2025, 6, 1), "Launch");
    QStringList files;
    for (int i = 0; i < 6; ++i) files << download(QString("interview-take-%1-boat.wav").arg(i), "RIFF", 100 + i);
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    SortFooter& footer = *view(w).footer();
    m.sorting().selectAll();
    for (const QString& f : files) ASSERT_TRUE(QFile::remove(f));
    QTest::mouseClick(footer.copyButton(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return m.sorting().state()->problem.has_value(); }, 30000));
    QApplication::processEvents();

    ASSERT_TRUE(shown(footer.problem()));
    EXPECT_EQ(footer.problem()->text(), *m.sorting().state()->problem);
    EXPECT_TRUE(footer.problem()->text().startsWith("interview-take-0-boat.wav isn't a plain file (or isn't there any more)."));
    EXPECT_TRUE(footer.problem()->text().contains("interview-take-5-boat.wav"));
    footer.problem()->repaint();
    EXPECT_EQ(footer.problem()->toolTip(), Look::plainTip(footer.problem()->text()));
    const QWidget& list = *view(w).downloads()->list();
    EXPECT_GE(footer.problem()->mapTo(&w, QPoint()).y(), list.mapTo(&w, QPoint(0, list.height())).y());
    for (KitButton* b : {footer.closeButton(), footer.copyButton()}) {
        const QRect r(b->mapTo(&w, QPoint()), b->size());
        EXPECT_TRUE(w.rect().contains(r)) << b->text().toStdString() << " at " << r.y() << ", " << r.height() << " high";
    }
    EXPECT_FALSE(view(w).done());
}

// A copy that failed for a file with a long name of one word: the result's
// own lines name it whole, broken within the window's width, never cut off
// at its right edge.
TEST_F(SortWindowTest, ALongFileNameThatFailedIsToldWholeInTheResult) {
    AppModel& m = startSorting();
    const QString name = "harbour_interview_take_07_second_camera_lavalier_backup_recorder_left_channel_from_the_boat_and_again_the_harbour_interview_take_07_second.wav";
    SortDone record = sortedFromDownloads();
    record.report.outcomes.push_back(
        sortOutcome(name, VerifiedCopy::Result::failed("The drive stopped answering while it was being read.")));
    QWidget window;
    SortDoneView* done = showSortResult(m, record, window);
    ASSERT_TRUE(done);
    ASSERT_FALSE(done->summaryLines().empty());
    auto* files = done->findChild<QScrollArea*>();
    ASSERT_TRUE(files);
    const QList<QLabel*> lines(done->summaryLines().begin(), done->summaryLines().end());
    EXPECT_TRUE(runUntil([&] { return cutIn(lines, *files->viewport()).isEmpty(); }, 10000))
        << cutIn(lines, *files->viewport()).join(" | ").toStdString();
    QStringList said;
    for (const QLabel* line : lines) said << line->text();
    EXPECT_TRUE(said.join(' ').contains(name)) << said.join(" | ").toStdString();
}

// A result with many problems and many files runs longer than the window:
// its summary and its files scroll together under the outcome, every line can
// be brought into sight (from the keyboard too: Tab reaches the list, Page Down
// goes to its last line), and the buttons stay whole inside the window.
TEST_F(SortWindowTest, ALongResultScrollsToItsLastLineFromTheKeyboardToo) {
    ASSERT_FALSE(workingDrive("FAKE-WORK", copySpace).isEmpty());
    project(day(2025, 6, 1), "Launch");
    AppModel& m = startSorting();
    SortDone record = sortedFromDownloads();
    record.report.stopped = "The copy was stopped because FAKE-WORK stopped answering while it was being written to.";
    for (int i = 0; i < 8; ++i) {
        record.report.outcomes.push_back(sortOutcome(QString("interview-take-%1-second-camera-from-the-boat.wav").arg(i),
                                                     VerifiedCopy::Result::failed("The drive stopped answering while it was being read.")));
        record.report.outcomes.push_back(sortOutcome(QString("already-there-%1-wide-shot-of-the-harbour.mov").arg(i),
                                                     VerifiedCopy::Result::skipped("Already there.")));
    }
    for (int i = 0; i < 30; ++i)
        record.report.outcomes.push_back(sortOutcome(QString("copied-%1.wav").arg(i), VerifiedCopy::Result::copied()));
    record.report.leftovers = {".veskar-partial-interview-take-0-second-camera-from-the-boat.wav"};

    QWidget window;
    SortDoneView* done = showSortResult(m, record, window);
    ASSERT_TRUE(done);
    ASSERT_GE(done->summaryLines().size(), 5u);

    QScrollArea* scroll = nullptr;
    for (QWidget* up = done->fileLines().back(); up && !scroll; up = up->parentWidget()) scroll = qobject_cast<QScrollArea*>(up);
    ASSERT_TRUE(scroll);
    std::vector<QWidget*> lines(done->summaryLines().begin(), done->summaryLines().end());
    lines.insert(lines.end(), done->fileLines().begin(), done->fileLines().end());
    for (QWidget* line : lines) {
        SCOPED_TRACE(line->accessibleName().isEmpty() ? qobject_cast<QLabel*>(line)->text().left(40).toStdString()
                                                      : line->accessibleName().toStdString());
        // In sight once scrolled to, or whole in the window.
        QWidget* within = done;
        if (scroll->isAncestorOf(line)) {
            scroll->ensureWidgetVisible(line, 0, 0);
            within = scroll->viewport();
        }
        const QRect seen(line->mapTo(within, QPoint()), line->size());
        EXPECT_TRUE(within->rect().contains(seen)) << seen.y() << ", " << seen.height() << " high";
        if (auto* label = qobject_cast<QLabel*>(line)) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "not cut";
        }
    }
    for (KitButton* b : {done->sortMoreButton(), done->showButton(), done->doneButton()}) {
        const QRect r(b->mapTo(done, QPoint()), b->size());
        EXPECT_TRUE(done->rect().contains(r)) << b->text().toStdString() << " at " << r.y();
        EXPECT_GE(r.top(), scroll->mapTo(done, QPoint(0, scroll->height())).y()) << "below the list";
    }

    // From the keyboard: the list takes the focus, Page Down and Page Up scroll it.
    QScrollBar& bar = *scroll->verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    bar.setValue(0);
    done->doneButton()->setFocus();
    for (int i = 0; i < 8 && QApplication::focusWidget() != scroll; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), scroll);
    for (int i = 0; i < 40 && bar.value() < bar.maximum(); ++i) QTest::keyClick(scroll, Qt::Key_PageDown);
    EXPECT_EQ(bar.value(), bar.maximum());
    for (int i = 0; i < 40 && bar.value() > 0; ++i) QTest::keyClick(scroll, Qt::Key_PageUp);
    EXPECT_EQ(bar.value(), 0);
}

// A drive named with one long word and no projects yet: the line saying so
// breaks inside the name and is shown whole, inside the right column.
TEST_F(SortWindowTest, ADriveOfOneLongWordWithoutProjectsIsToldWhole) {
    const QString name = "FAKE-ClientArchiveOfEveryProjectSince2019AndEveryBackupOfThem";
    ASSERT_FALSE(workingDrive(name, 16, TestVolumes::Volume::Type::btrfs).isEmpty());
    REQUIRE_VOLUME(*volumes.back());
    download("song.wav", "RIFF");
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    QApplication::processEvents();
    PutColumn& put = *view(w).put();
    ASSERT_TRUE(shown(put.message()));
    EXPECT_EQ(put.message()->text(), "No projects on " + name + " yet. Make one with New project when a card goes in.");
    EXPECT_EQ(LayoutCheck::problems(w), QStringList());
    EXPECT_EQ(cutIn({put.message()}, put), QStringList());
    EXPECT_LE(put.width(), SortDownloadsView::width / 2 + 1);
}

// Each copied file's line reads from the left: its mark, then its name right
// beside it, whether or not a note follows (before the originals are moved to
// the Bin none does); the two are not spread apart across the row.
TEST_F(SortWindowTest, ACopiedFilesNameStandsBesideItsMark) {
    AppModel& m = startSorting();
    SortDone record = sortedFromDownloads();
    record.source = SortDownloads::Source::downloads;
    for (const char* name : {"song.wav", "interview-take-7-second-camera-from-the-boat.wav"})
        record.report.outcomes.push_back(sortOutcome(name, VerifiedCopy::Result::copied()));
    SortDone binned = record;
    binned.binned = std::vector<Tidy::Outcome>{{"song.wav", Tidy::Result::binned()},
                                               {"interview-take-7-second-camera-from-the-boat.wav",
                                                Tidy::Result::kept("It changed after it was copied, so it stays.")}};
    for (const SortDone& shown : {record, binned}) {
        SCOPED_TRACE(shown.binned ? "binned" : "before the Bin");
        QWidget window;
        SortDoneView* done = showSortResult(m, shown, window);
        ASSERT_TRUE(done);
        ASSERT_EQ(done->fileLines().size(), 2u);
        for (QWidget* line : done->fileLines()) {
            SCOPED_TRACE(line->accessibleName().toStdString());
            const auto* mark = line->findChild<QLabel*>(QStringLiteral("fileSymbol"));
            ASSERT_TRUE(mark);
            const QLabel* name = nullptr;
            for (const QLabel* l : line->findChildren<QLabel*>())
                if (l != mark && (!name || l->x() < name->x())) name = l;
            ASSERT_TRUE(name);
            EXPECT_EQ(mark->x(), 0);
            EXPECT_LE(name->x() - (mark->x() + mark->width()), 6 + 1) << "name at " << name->x();
        }
    }
}

// A long-named file whose original was kept because its copy on a drive named
// with one long word didn't match when checked again: its line names the file
// whole and tells the reason whole, neither cut nor past the window's edge. A
// name too long for two lines of the row ends in "…" (whole in its tip) and
// leaves the reason its room, never pushing it past the edge.
TEST_F(SortWindowTest, AKeptOriginalsLongNameAndItsReasonAreBothShownWhole) {
    AppModel& m = startSorting();
    const QString drive = "FAKE-ClientArchiveOfEveryProjectSince2019AndEveryBackupOfThem";
    const QString name = "harbour_interview_take_07_second_camera_lavalier_backup_recorder_left_channel_from_the_boat.wav";
    const QString longest = QString("harbour_interview_take_07_second_camera_").repeated(6) + "boat.wav";
    const QString why = "Its copy on " + drive + " didn't match when checked again, so the original stays.";
    SortDone record = sortedFromDownloads();
    record.drive = drive;
    record.plan.target.name = drive;
    record.binned.emplace();
    for (const QString& file : {name, longest}) {
        record.report.outcomes.push_back(sortOutcome(file, VerifiedCopy::Result::copied()));
        record.binned->push_back({file, Tidy::Result::kept(why)});
    }
    QWidget window;
    SortDoneView* done = showSortResult(m, record, window);
    ASSERT_TRUE(done);
    auto* files = done->findChild<QScrollArea*>();
    ASSERT_TRUE(files);
    ASSERT_EQ(done->fileLines().size(), 2u);
    QWidget* line = done->fileLines().front();
    EXPECT_EQ(line->accessibleName(), name + " · original kept: " + why);
    EXPECT_TRUE(runUntil([&] { return cutIn(line->findChildren<QLabel*>(), *files->viewport()).isEmpty(); }, 10000))
        << cutIn(line->findChildren<QLabel*>(), *files->viewport()).join(" | ").toStdString();
    QStringList longCut;
    for (const QString& cut : cutIn(done->fileLines().back()->findChildren<QLabel*>(), *files->viewport()))
        if (!cut.endsWith("ends in …") || !cut.startsWith("\"harbour")) longCut << cut;
    EXPECT_EQ(longCut, QStringList()) << "only the name too long for its lines may be cut";
    EXPECT_EQ(LayoutCheck::problems(window), QStringList());
}
