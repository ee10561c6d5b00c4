/*
 * Saves the what's-new view, the sample board at two widths and the intro's two closing pages, in
 * three blocks that do not depend on each other. The first and last blocks change values shared by
 * the whole program, so each keeps the old value and puts it back. The intro pages are reached by
 * walking the model's own flow, so the order of those calls matters.
 */
#include "WendleIntroShots.h"

#include "ShotModel.h"
#include "VeskarApp/Wendle/SampleBoard.h"
#include "VeskarApp/Wendle/WendleIntroPages.h"
#include "VeskarApp/Wendle/WhatsNewView.h"
#include "VeskarModel/IntroExtras.h"
#include "VeskarModel/Setup/IntroFlow.h"
#include "VeskarUI/Setup/SetupWindowView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QVBoxLayout>

void wendleIntroStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    {
        const QString version = QCoreApplication::applicationVersion();
        // Set before the view is built, so that the view can read this version from the start.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.24"));
        WhatsNewView view([] {}, [] {});
        view.show();
        save(view, "wendle-whats-new" + suffix);
        QCoreApplication::setApplicationVersion(version);
    }
    for (const int width : {436, 520}) {
        // On the window's background, as the two pages show it.
        QWidget frame;
        auto* column = new QVBoxLayout(&frame);
        column->setContentsMargins(12, 12, 12, 12);
        column->addWidget(new SampleBoard(width, &frame));
        frame.show();
        save(frame, QStringLiteral("wendle-sample-board-%1").arg(width) + suffix);
    }
    {
        ModelSpace space;
        AppModel::Setup setup = shotSetup(space);
        // The pages must be in place before the setup is moved into the model on the next line.
        setup.introLastPages = wendleIntroPages([] {});
        AppModel model(std::move(setup));
        // Answers "not allowed" at once through `done`, and is set before the intro starts.
        model.hooks().notifications.notificationsAllowed = [](const std::function<void(std::optional<bool>)>& done) {
            done(false);
        };
        const std::optional<QString> online = IntroExtras::online;
        IntroExtras::online = QStringLiteral("Boards go online only when you share one or paste a web link.");
        model.introFlow().startIntro(true);
        SetupWindowView view(model);
        // Walks the flow in order: two pages on, this computer picked and used, its name given,
        // the next offer declined, then the closing pages.
        model.introFlow().introNext();
        model.introFlow().introNext();
        model.introFlow().setIntroComputerPicked(true);
        model.introFlow().introUseComputer();
        model.computerFolders().setComputerName("Footage");
        model.introFlow().introNotNow();
        model.introFlow().introShowLastPage();
        save(view, "intro-meet-wendle" + suffix);
        model.introFlow().introNextPage();
        save(view, "intro-switch-areas" + suffix);
        IntroExtras::online = online;
    }
}
