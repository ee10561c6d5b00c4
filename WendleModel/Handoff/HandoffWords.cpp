/*
 * Turns the failures of moving a board between computers into the sentences the user reads, and
 * holds the fixed wording for key trouble, a waiting return and send progress. A caught exception
 * enters through the `exception_ptr` overload, which sorts it by type and passes a HandoffProblem
 * on to the overload that picks by kind. Nothing here keeps state.
 */
#include "WendleModel/Handoff/HandoffWords.h"

#include "WendleSync/HandoffKey.h"
#include "WendleSync/ShareServer.h"

#include <QFileInfo>

namespace wendle::HandoffWords {

QString message(const HandoffProblem& problem) {
    switch (problem.kind()) {
    case HandoffProblem::Kind::unreadable:
        // Only the last part of the path is shown: "/media/trip/cat.png" reads as "cat.png".
        return QStringLiteral("Couldn't read \u201c%1\u201d on this computer, so the board stayed here. "
                              "Check the file is still there, then try again.")
            .arg(QFileInfo(problem.file()).fileName());
    case HandoffProblem::Kind::damaged:
        return QStringLiteral("The board from your other computer couldn't be opened here, so nothing changed on "
                              "this computer. Try sending it again from there.");
    case HandoffProblem::Kind::changed:
        return QStringLiteral("Something on the board changed while it was being sent, so it stayed here. Try again.");
    // Raised in ProjectSend when the sealed package passes 8,000,000 Base64 characters; media
    // bytes travel as separate pieces and don't count.
    case HandoffProblem::Kind::tooBig:
        return QStringLiteral(
            "This board has too much on it to send in one go. Try moving some boards inside it out to Home first.");
    case HandoffProblem::Kind::noKey:
        return QStringLiteral("Moving boards needs the key your computers share. Set it up in Veskar Wendle Settings, "
                              "under Your other computer.");
    }
    // A kind without a case above ends here as an empty sentence, so a new kind needs its own
    // case.
    return {};
}

QString keyNotKept() {
    return QStringLiteral("Couldn't keep the key on this computer, so nothing changed. Try again.");
}

QString keyUnreadable() {
    return QStringLiteral("The key file on this computer couldn't be read, so nothing was changed.");
}

QString returnWaiting() {
    return QStringLiteral("Your other computer sent this board back, and it's waiting for this computer, so nothing "
                          "was sent. Bring it here first, then move the board.");
}

// Shown with a total of 0, before the bytes to upload are known.
QString gettingReady() { return QStringLiteral("Getting it ready"); }

QString uploading() { return QStringLiteral("Uploading for your other computer"); }

QString keyNotForgotten() {
    return QStringLiteral("Couldn't forget the key on this computer. Try again.");
}

QString message(const std::exception_ptr& error) {
    try {
        // A null pointer can't be rethrown, so it skips the handlers and gets the general sentence
        // at the end.
        if (error) std::rethrow_exception(error);
    } catch (const ShareServer::Problem& p) {
        return p.message();
    } catch (const HandoffProblem& p) {
        return message(p);
    } catch (const HandoffKey::Unreadable&) {
        return keyUnreadable();
    } catch (const ShareServer::DataProblem& p) {
        // Handlers are tried from the top, so specific types must stay above `std::exception`.
        return p.message();
    } catch (const std::exception& e) {
        // The reason sits mid-sentence, so it should come without its full stop: "Disk full" gives
        // "Couldn't finish: Disk full. Nothing was lost; try again."
        return QStringLiteral("Couldn't finish: %1. Nothing was lost; try again.").arg(QString::fromUtf8(e.what()));
    } catch (...) {
    }
    return QStringLiteral("Couldn't finish. Nothing was lost; try again.");
}

}  // namespace wendle::HandoffWords
