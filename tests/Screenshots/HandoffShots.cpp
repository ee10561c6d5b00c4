/*
 * Takes a planning model over a temporary store through the moving of boards between computers and
 * saves the window or the dialog at each stage. The state is set directly on BoardHandoff and the
 * model, and the root view follows it through the event loop, so settle or spinUntil has to run
 * between a change and its picture. The away banner comes first, then Home with its waiting
 * boards, then the dialogs one by one. Each dialog is cleared and seen to be gone before the next
 * is asked for.
 */
#include "HandoffShots.h"
#include "Settle.h"

#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/Handoff/HandoffProblem.h"
#include "WendleModel/Handoff/HandoffWords.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QDialog>
#include <QTemporaryDir>

void handoffStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    // Declared first and so destroyed last: the directory is removed after the view, the model and
    // the store that use it.
    QTemporaryDir home;
    // Two hours ago. The waiting boards' times are counted from it: adding 1800 seconds gives an
    // hour and a half ago, and taking off 86400 gives 26 hours ago.
    const Date sent = Date::now().addingSeconds(-2 * 3600);
    Board spring(QUuid::createUuid(), QStringLiteral("Spring campaign for the harbour festival, all three films"),
                 QStringLiteral("Harbour Trust"), LayoutKind::production, sent);
    spring.away = BoardAway{sent};
    Board day(QUuid::createUuid(), QStringLiteral("Day one"), QString(), LayoutKind::moodboard, sent);
    // The sub-board carries no away mark of its own. It is the board opened below, so its banner
    // has to come from the parent.
    day.parent = spring.id;
    Board other(QUuid::createUuid(), QStringLiteral("Lookbook"), QString(), LayoutKind::moodboard, sent);
    // 20 characters of address and 240 letters make a title of 260 characters without a single
    // space to break at.
    Board pasted(QUuid::createUuid(), QStringLiteral("https://example.com/") + QString(240, QChar(u'w')), QString(),
                 LayoutKind::moodboard, sent);
    // The phrase is 32 characters with its last space, so 150 of them make 4800.
    Board wordy(QUuid::createUuid(), QStringLiteral("Spring campaign for the harbour ").repeated(150), QString(),
                LayoutKind::moodboard, sent);
    auto store = std::make_shared<Storage>(home.path() + "/store", home.path());
    store->saveBoards({spring, day, other, pasted, wordy});
    WendleModel::Setup setup;
    // The lock hook answers with nothing here. It has to be set before the setup is moved into the
    // model.
    setup.handoffLock = [] { return std::nullopt; };
    WendleModel model(store, std::move(setup));
    WendleRootView root(model);
    root.resize(1200, 760);
    root.show();
    settle();
    BoardHandoff& handoff = model.handoff();

    model.setScreen(WendleModel::Screen::board(day.id));
    settle();
    save(root, "planning-away-banner" + suffix);
    // 180 of 512 million is about 35 percent, so the banner's progress is pictured part of the
    // way.
    handoff.setHandoffProgress(spring.id, SendProgress{QStringLiteral("Bringing it here"), 180'000'000, 512'000'000});
    settle();
    save(root, "planning-away-banner-progress" + suffix);
    // Progress is cleared before the waiting board is set, so the banner's third form isn't
    // pictured with a transfer still running.
    handoff.setHandoffProgress(spring.id, std::nullopt);
    handoff.setWaitingBoards({{spring.id, spring.title, 40'000'000, sent.addingSeconds(1800)}});
    settle();
    save(root, "planning-away-banner-back" + suffix);

    model.setScreen(WendleModel::Screen::home());
    // Waits until no check of the other computer is running, so a check can't finish after the
    // waiting list below has been set.
    spinUntil([&] { return !handoff.checkingOtherMac(); });
    // This id is kept because the progress set below must name the same board as the list does.
    const QUuid waiting = QUuid::createUuid();
    handoff.setWaitingBoards({{spring.id, spring.title, 40'000'000, sent.addingSeconds(1800)},
                              {waiting, QStringLiteral("Pitch for the gallery"), 1'500'000'000, sent.addingSeconds(-86400)},
                              {QUuid::createUuid(), QStringLiteral("Stills"), 999'999, sent.addingSeconds(-600)}});
    // 600 million of 1,500 million is 40 percent, and the total equals the size given for this
    // board in the list.
    handoff.setHandoffProgress(waiting, SendProgress{QStringLiteral("Bringing it here"), 600'000'000, 1'500'000'000});
    settle();
    save(root, "planning-home-from-other-computer" + suffix);
    handoff.setHandoffProgress(waiting, std::nullopt);

    // Each question alone over the home screen, then answered.
    const auto question = [&](const std::function<void(std::optional<QUuid>)>& ask, const QUuid& board, const QString& name) {
        ask(board);
        spinUntil([&] { return root.presenter().presented() != nullptr; });
        settle();
        // The dialog is fetched again here because settle runs events, which may have changed what
        // is presented.
        if (QDialog* box = root.presenter().presented()) save(*box, name + suffix);
        ask(std::nullopt);
        spinUntil([&] { return root.presenter().presented() == nullptr; });
    };
    const auto move = [&](std::optional<QUuid> board) { handoff.setAskSendAway(board); };
    question(move, other.id, "planning-move-question");
    // A title of one long word, broken across the question's lines.
    question(move, pasted.id, "planning-move-question-long-word");
    // A title as long as a page, cut with a mark.
    question(move, wordy.id, "planning-move-question-long-title");
    question([&](std::optional<QUuid> board) { handoff.setAskTakeBack(board); }, spring.id, "planning-take-back-question");

    // A send stopped at a camera file with a long name it could not read.
    model.setProblem(HandoffWords::message(HandoffProblem(
        HandoffProblem::Kind::unreadable, QStringLiteral("A001_C002_harbour_festival_day_one_interview_with_the_harbour_"
                                                         "master_take_three_graded_final_export_for_review.mov"))));
    spinUntil([&] { return root.presenter().presented() != nullptr; });
    settle();
    if (QDialog* box = root.presenter().presented()) save(*box, "planning-send-problem-long-file-name" + suffix);
    model.setProblem(std::nullopt);
    spinUntil([&] { return root.presenter().presented() == nullptr; });

    // A move stopped at a client link whose password can't be read here, on a
    // board titled as long as a page: the title is cut with a mark.
    handoff.setPasswordUnread(wordy.title);
    spinUntil([&] { return root.presenter().presented() != nullptr; });
    settle();
    if (QDialog* box = root.presenter().presented()) save(*box, "planning-link-password-unread-long-title" + suffix);
    handoff.setPasswordUnread(std::nullopt);
    spinUntil([&] { return root.presenter().presented() == nullptr; });
}
