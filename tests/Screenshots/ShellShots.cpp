/*
 * Launches a whole AppDelegate over its own ModelSpace and saves its quit alert and two release
 * notes windows as pictures. Card C1 is marked as copying for the alert only, and the mark is
 * dropped before the notes open.
 */
#include "ShellShots.h"
#include "ShotModel.h"

#include "VeskarApp/AppDelegate.h"
#include "VeskarModel/Messages.h"

void shellStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    ModelSpace space;
    Catalog(space.catalogPath()).setSetting("intro.done", QString("yes"));
    AppDelegate::Options o;
    o.model = shotSetup(space);
    o.arguments = QStringList{"veskar", "--login"};
    o.idle = [](QObject*, const std::function<void(double)>& answer) { answer(0.0); };
    o.endNow = [] {};
    AppDelegate shell(std::move(o));
    shell.launch();
    // The card has to be marked before the quit is requested, since a copy under way is what the
    // alert asks about.
    shell.model().openCard("C1").setCopying({});
    shell.requestQuit();
    if (shell.quitAlert()) save(*shell.quitAlert(), "quit-alert" + suffix);
    shell.quitAlert()->close();
    clearCardValues(shell.model(), &CardSession::dropCopying);
    shell.showUpdateNotesWindow("1.2", {{"star", "Faster card checks", "Cards with thousands of files are checked in half the time."},
                                        {"bolt", "Quit safely", "Quitting during a copy now asks first."}});
    if (shell.notesWindow()) save(*shell.notesWindow(), "update-notes" + suffix);
    shell.notesWindow()->close();
    shell.showUpdateNotesWindow("1.3", {UpdateNotes::fixes()});
    if (shell.notesWindow()) save(*shell.notesWindow(), "update-notes-fixes" + suffix);
    shell.notesWindow()->close();
}
