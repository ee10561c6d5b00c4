// Renders every state of the main window's views to PNG files, offscreen, over a
// real model on a temporary catalog: veskar-screenshots [FOLDER].
#include "Settle.h"
#include "ShootSheetShots.h"
#include "SortShots.h"
#include "BackUpSheetShots.h"
#include "BackupViewShots.h"
#include "BoardShots.h"
#include "CallSheetShots.h"
#include "HeroVideoShots.h"
#include "ShotGridShots.h"
#include "ShotListShots.h"
#include "PlayingVideoShots.h"
#include "PaperShots.h"
#include "PreviewShots.h"
#include "TrashShots.h"
#include "WriteUpShots.h"
#include "BriefShots.h"
#include "DocumentShots.h"
#include "AddShotShots.h"
#include "ViewerShots.h"
#include "CropShots.h"
#include "StripShots.h"
#include "SearchShots.h"
#include "BudgetPdfShots.h"
#include "BudgetPanelShots.h"
#include "HandoffShots.h"
#include "OtherComputerShots.h"
#include "PhoneShots.h"
#include "ShareShots.h"
#include "BudgetShots.h"
#include "CanvasShots.h"
#include "DragShots.h"
#include "TileShots.h"
#include "CardShots.h"
#include "LinkCardShots.h"
#include "NoteShots.h"
#include "PlanningShots.h"
#include "IntroShots.h"
#include "WendleIntroShots.h"
#include "PopoverShots.h"
#include "SettingsShots.h"
#include "SpellingShots.h"
#include "TrayShots.h"
#include "LayoutCheck.h"
#include "BackupProgressShots.h"
#include "CardPageShots.h"
#include "DarkPalette.h"
#include "DrivePageShots.h"
#include "KitShots.h"
#include "MainWindowShots.h"
#include "SetupShots.h"
#include "ShellShots.h"

#include "VeskarUI/Kit/AppStyle.h"
#include "VeskarUI/Orb/OrbWidget.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoxChrome.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/LiftEase.h"
#include "WendleUI/Canvas/SectionItem.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QGraphicsScene>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <map>

namespace {

QString folder;
int written = 0;
int failed = 0;
int layoutFaults = 0;

// Whether a card, section or box of `scene` is still easing up or down: a
// picture shows it lifted or at rest, not on its way.
bool anyLiftEasing(QGraphicsScene& scene) {
    const auto easing = [](wendle::LiftEase& ease) { return ease.state() == QAbstractAnimation::Running; };
    for (QGraphicsItem* item : scene.items()) {
        if (auto* card = dynamic_cast<wendle::CardItem*>(item); card && easing(card->liftEase())) return true;
        if (auto* section = dynamic_cast<wendle::SectionItem*>(item); section && easing(section->liftEase())) return true;
        if (auto* box = dynamic_cast<wendle::BoxChrome*>(item); box && easing(box->liftEase())) return true;
    }
    return false;
}

// Every board canvas in `w` done with its zoom and its lifts: the cards' faces
// drawn from the pictures made at this zoom, as a user sees them once it rests.
void letCanvasesRest(QWidget& w) {
    QList<wendle::BoardCanvas*> canvases = w.findChildren<wendle::BoardCanvas*>();
    if (auto* canvas = qobject_cast<wendle::BoardCanvas*>(&w)) canvases << canvas;
    for (wendle::BoardCanvas* canvas : canvases) {
        if (!canvas->isVisible()) continue;
        spinUntil([&] { return canvas->atRest() && !anyLiftEasing(*canvas->scene()); });
    }
}

void save(QWidget& w, const QString& state) {
    settle();
    letCanvasesRest(w);
    // A view lays itself out in steps (a list built anew when a read lands
    // places its rows some turns of the event loop later): drawn once the
    // last step ran.
    if (!settleLayouts()) QTextStream(stderr) << state << ": still laying itself out after 20 s\n";
    const QString path = folder + "/" + state + ".png";
    if (w.grab().save(path)) {
        ++written;
        QTextStream(stdout) << path << "\n";
    } else {
        ++failed;
        QTextStream(stderr) << "could not write " << path << "\n";
    }
    // Text that does not fit and widgets on top of each other are layout faults.
    for (const QString& problem : LayoutCheck::problems(w)) {
        ++layoutFaults;
        QTextStream(stderr) << state << ": " << problem << "\n";
    }
}

// Every state in the palette set now, each picture's name ending in `suffix`.
// The printed pages (paper, the budget's PDF) are white in either palette, so
// only the light pass draws them.
void everyState(const QString& suffix) {
    const bool light = suffix.isEmpty();
    mainWindowStates(suffix, save);
    drivePageStates(suffix, save);
    cardPageStates(suffix, save);
    dialogStates(suffix, save);
    kitStates(suffix, save);
    shellStates(suffix, save);
    setupStates(suffix, save);
    insideStates(suffix, save);
    setupPageStates(suffix, save);
    cardTableStates(suffix, save);
    cardTargetStates(suffix, save);
    shootSheetStates(suffix, save);
    sortWindowStates(suffix, save);
    backUpSheetStates(suffix, save);
    backupViewStates(suffix, save);
    backupStates(suffix, save);
    planningStates(suffix, folder, save);
    canvasStates(suffix, folder, save);
    dragStates(suffix, save);
    tileStates(suffix, save);
    freeCardStates(suffix, folder, save);
    linkCardStates(suffix, save);
    noteStates(suffix, save);
    boardScreenStates(suffix, folder, save);
    heroVideoStates(suffix, save);
    shotGridStates(suffix, save);
    shotListStates(suffix, save);
    callSheetStates(suffix, save);
    playingVideoStates(suffix, save);
    if (light) paperStates(suffix, save);
    previewStates(suffix, save);
    trashAndColourStates(suffix, save);
    documentViewerStates(suffix, save);
    budgetStates(suffix, save);
    if (light) budgetPdfStates(save);
    budgetPanelStates(suffix, save);
    otherComputerStates(suffix, save);
    shareStates(suffix, save);
    phonePanelStates(suffix, save);
    handoffStates(suffix, save);
    pictureViewerStates(suffix, save);
    cropAndColourStates(suffix, save);
    addShotStates(suffix, save);
    writeUpStates(suffix, save);
    briefStates(suffix, save);
    stripAndMenuStates(suffix, save);
    searchStates(suffix, save);
    twoAreaStates(suffix, save);
    twoAreaStates(suffix, save, QSize(900, 540), "-minimum");
    longNameStates(suffix, save);
    namelessStates(suffix, save);
    trayStates(suffix, save);
    popoverStates(suffix, save);
    introStates(suffix, save);
    wendleIntroStates(suffix, save);
    settingsStates(suffix, save);
    spellingStates(suffix, save);
}

// The card offload views alone, for looking at them without the rest.
void offloadStates(const QString& suffix) {
    drivePageStates(suffix, save);
    cardPageStates(suffix, save);
    cardTableStates(suffix, save);
    cardTargetStates(suffix, save);
    backUpSheetStates(suffix, save);
    backupViewStates(suffix, save);
    backupStates(suffix, save);
    longNameStates(suffix, save);
    namelessStates(suffix, save);
    trayStates(suffix, save);
    popoverStates(suffix, save);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "1");
    // Real drive names: every drive, not only the test ones.
    qputenv("VeskarDriveScope", "all");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    QApplication::setStyle(new AppStyle);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setPalette(QPalette(QColor(236, 236, 236)));
    QPalette light = QApplication::palette();
    light.setColor(QPalette::Highlight, QColor(0, 122, 255));
    light.setColor(QPalette::Base, Qt::white);
    QApplication::setPalette(light);

    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screenshots");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    // Every orb as a still picture: a grab right after showing comes before
    // the first frame of an animated one.
    OrbWidget::stillFrames = true;
    // A second argument names one of the subsets below, drawn light and dark alone
    // (scripts/screenshots says what each holds).
    const std::map<QByteArray, std::function<void(const QString&)>> subsets{
        {"wendle-intro", [](const QString& suffix) { wendleIntroStates(suffix, save); }},
        {"phone", [](const QString& suffix) { phonePanelStates(suffix, save); }},
        {"share", [](const QString& suffix) { shareStates(suffix, save); }},
        {"handoff", [](const QString& suffix) { handoffStates(suffix, save); }},
        {"intro", [](const QString& suffix) { introStates(suffix, save); }},
        {"settings", [](const QString& suffix) { settingsStates(suffix, save); }},
        {"setup",
         [](const QString& suffix) {
             setupStates(suffix, save);
             insideStates(suffix, save);
             setupPageStates(suffix, save);
         }},
        {"offload", [](const QString& suffix) { offloadStates(suffix); }},
        {"backups",
         [](const QString& suffix) {
             backUpSheetStates(suffix, save);
             backupViewStates(suffix, save);
         }},
        {"sort", [](const QString& suffix) { sortWindowStates(suffix, save); }},
        {"shell", [](const QString& suffix) { shellStates(suffix, save); }},
        {"main",
         [](const QString& suffix) {
             mainWindowStates(suffix, save);
             dialogStates(suffix, save);
         }},
        {"popover",
         [](const QString& suffix) {
             trayStates(suffix, save);
             popoverStates(suffix, save);
         }},
        {"shoot-sheets", [](const QString& suffix) { shootSheetStates(suffix, save); }},
        {"canvas", [](const QString& suffix) { canvasStates(suffix, folder, save); }},
        {"canvas-shift", [](const QString& suffix) { canvasShiftStates(suffix, save); }},
        {"menus", [](const QString& suffix) { stripAndMenuStates(suffix, save); }},
        {"cards", [](const QString& suffix) { freeCardStates(suffix, folder, save); }},
        {"shots",
         [](const QString& suffix) {
             shotGridStates(suffix, save);
             shotListStates(suffix, save);
             addShotStates(suffix, save);
         }},
        {"writing",
         [](const QString& suffix) {
             writeUpStates(suffix, save);
             briefStates(suffix, save);
         }},
        {"pictures",
         [](const QString& suffix) {
             dragStates(suffix, save);
             tileStates(suffix, save);
             cropAndColourStates(suffix, save);
         }},
        {"videos",
         [](const QString& suffix) {
             heroVideoStates(suffix, save);
             playingVideoStates(suffix, save);
             pictureViewerStates(suffix, save);
         }},
        {"board-screen", [](const QString& suffix) { boardScreenStates(suffix, folder, save); }},
        {"call-sheet", [](const QString& suffix) { callSheetStates(suffix, save); }},
        {"search", [](const QString& suffix) { searchStates(suffix, save); }},
        {"trash", [](const QString& suffix) { trashAndColourStates(suffix, save); }},
        {"documents", [](const QString& suffix) { documentViewerStates(suffix, save); }},
        {"links", [](const QString& suffix) { linkCardStates(suffix, save); }},
        {"notes", [](const QString& suffix) { noteStates(suffix, save); }},
        {"planning", [](const QString& suffix) { planningStates(suffix, folder, save); }},
        {"budget",
         [](const QString& suffix) {
             budgetStates(suffix, save);
             if (suffix.isEmpty()) budgetPdfStates(save);
             budgetPanelStates(suffix, save);
         }},
    };
    if (argc > 2) {
        if (const auto subset = subsets.find(QByteArray(argv[2])); subset != subsets.end()) {
            subset->second("");
            QApplication::setPalette(darkPalette());
            subset->second("-dark");
            QTextStream(stdout) << written << " screenshots in " << folder << "\n";
            return failed == 0 && layoutFaults == 0 ? 0 : 1;
        }
    }
    everyState("");
    QApplication::setPalette(darkPalette());
    everyState("-dark");
    QApplication::setPalette(light);
    testScopeState(save);
    QTextStream(stdout) << written << " screenshots in " << folder << "\n";
    // A layout fault fails the run; every picture is still written, to look at.
    if (layoutFaults > 0) QTextStream(stderr) << layoutFaults << " layout faults\n";
    return failed == 0 && layoutFaults == 0 && written > 0 ? 0 : 1;
}
