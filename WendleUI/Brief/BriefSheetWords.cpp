/*
 * Builds the wording of the brief sheet and its toolbar button: every call returns its own
 * QString, and where a sentence depends on the platform, a label or a count, its %1 is filled by
 * arg() just before it is returned.
 */
#include "WendleUI/Brief/BriefSheetWords.h"

#include "Common/PlatformWords.h"

namespace wendle::BriefSheetWords {

QString fromABrief() { return QStringLiteral("From a brief"); }

QString fromABriefHelp() {
    return QStringLiteral("Fill Goal, Deliverables and Logistics from the client's brief (on your %1)")
        .arg(PlatformWords::computer);
}

QString heading() { return QStringLiteral("Fill from a brief"); }

QString lead() {
    return QStringLiteral("Paste the client's brief or email, or choose the file. Veskar Wendle fills in what the brief "
                          "covers and leaves the rest empty. It's read on your %1; nothing is sent anywhere.")
        .arg(PlatformWords::computer);
}

QString pasteHere() { return QStringLiteral("Paste the brief here\u2026"); }
QString chooseFile() { return QStringLiteral("Choose a file\u2026"); }
QString chooseMessage() { return QStringLiteral("Choose the brief. It's only read, never changed."); }
// A Qt file dialog filter: the kind's name, then its patterns in brackets, parted by spaces.
// Upper-case twins stand beside many patterns for platforms that match file names by case; a new
// kind of file needs its pattern here to be offered.
QString chooseKinds() {
    return QStringLiteral("Briefs (*.pdf *.PDF *.txt *.TXT *.text *.md *.MD *.markdown *.rtf *.RTF *.rtfd *.docx *.DOCX "
                          "*.doc *.DOC)");
}

// The name is joined on as it is, so a percent sign in a file name stays plain text.
QString readFrom(const QString& name) { return QStringLiteral("Read from ") + name; }
QString fileKinds() { return QStringLiteral("PDF, Word, RTF or text. Or drop it on the box."); }
QString keepWhole() { return QStringLiteral("Keep the whole brief on the board"); }

QString keepWholeHelp() {
    return QStringLiteral("Adds the brief as a document card you can open and read in full. Not shown to the client.");
}

QString reading() { return QStringLiteral("Reading the brief\u2026"); }
QString fillTheBoard() { return QStringLiteral("Fill the board"); }
QString notInTheBrief() { return QStringLiteral("Not in the brief"); }
QString replaces() { return QStringLiteral("Replaces what's there"); }
QString alreadyFilled() { return QStringLiteral("Already filled in \u00B7 tick to replace"); }
QString backToBrief() { return QStringLiteral("Back to the brief"); }
// The count goes in as plain digits without a thousands separator: 1200 gives "Add 1200 to the
// board".
QString addToBoard(qsizetype chosen) { return QStringLiteral("Add %1 to the board").arg(chosen); }
QString cancel() { return QStringLiteral("Cancel"); }
QString use(const QString& label) { return QStringLiteral("Use %1").arg(label); }

}  // namespace wendle::BriefSheetWords
