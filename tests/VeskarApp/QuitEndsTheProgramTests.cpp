// A quit that is under way ends the program's event loop, as veskar's entry
// wires it, whatever window shows at that moment.
#include "ShellFixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A visible message of the main window that the user has not answered yet.
QMessageBox* messageShowing() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("messageAlert") && w->isVisible()) return qobject_cast<QMessageBox*>(w);
    }
    return nullptr;
}

}  // namespace

// A message shown in the main window (it closes only by its "OK") does not
// keep the program running once it quits: neither the Quit item nor the
// desktop's SIGTERM, with no copy running or after one stopped.
TEST_F(Shell, AQuitEndsTheProgramWhileAMessageShows) {
    struct Case {
        const char* what;
        bool copying;
        bool ask;
    };
    for (const Case c : {Case{"the Quit item", false, true}, Case{"SIGTERM", false, false},
                         Case{"SIGTERM during a copy", true, false}}) {
        SCOPED_TRACE(c.what);
        introDone(true);
        AppDelegate& d = launch();
        QObject::connect(&d, &AppDelegate::quitNow, qApp, &AppDelegate::endEventLoop, Qt::QueuedConnection);
        AppModel& m = d.model();
        d.showCardsWindow();
        m.messages().put(ModelMessage::notice("FAKE Other can't be a working drive."));
        ASSERT_TRUE(runUntil([] { return messageShowing() != nullptr; }));
        if (c.copying) m.openCard("FAKE-C1").setCopying({});

        QTimer::singleShot(0, &d, [&d, &m, c] {
            if (c.ask) d.action("quit")->trigger();
            else d.requestQuit(false);
            if (c.copying) dropCardValue(m, "FAKE-C1", &CardSession::dropCopying);  // the copy stopped
        });
        // Bounds a quit that never ends the loop; the test fails then.
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        limit.start(60000);
        EXPECT_EQ(QApplication::exec(), 0) << "the program went on running";
        EXPECT_EQ(quits, 1);
        delegate.reset();
        quits = 0;
    }
}
