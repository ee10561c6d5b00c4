/*
 * Supplies the words of the settings window through one function for each text. Beside the fixed
 * texts, some are put together when called: from the platform's word for the machine, a folder,
 * the file kinds of a logo or, in voiceSummary(), the user's own samples. Nothing is stored here,
 * so a page showing such a text must ask again when its input changes, as
 * SettingsMainPage::apply() does for the summary.
 */
#include "WendleUI/SettingsView/SettingsWords.h"

#include "Common/PlatformWords.h"
#include "Common/Text.h"
#include "WendleModel/FileKinds.h"

#include <QStringList>

namespace wendle::SettingsWords {

QString windowTitle() { return QStringLiteral("Veskar Wendle Settings"); }
// Takes the name's place on the main page while the studio name is empty.
QString yourStudio() { return QStringLiteral("Your studio"); }
QString studioRowLine() { return QStringLiteral("Name and logo on every page you share"); }
QString studioRowTip() {
    return QStringLiteral("Your studio's name and logo, shown at the top of every board and shot list you share.");
}
QString newShareLinks() { return QStringLiteral("New share links"); }
// From here to showTalentSizesTip() each title is followed by its tip, and
// SettingsMainPage::switches() pairs them in its table.
QString askToApprove() { return QStringLiteral("Ask clients to approve"); }
QString askToApproveTip() { return QStringLiteral("Clients see an Approve button on the board you share."); }
QString allowPDF() { return QStringLiteral("Allow PDF download"); }
QString allowPDFTip() { return QStringLiteral("Clients can save the board as a PDF."); }
QString showShootDays() { return QStringLiteral("Show shoot days and call times"); }
QString showShootDaysTip() { return QStringLiteral("Shoot days and call times show on the shared page."); }
QString showTalentSizes() { return QStringLiteral("Show talent sizes"); }
QString showTalentSizesTip() { return QStringLiteral("Talent sizes show on the shared page. Off to keep them private."); }
QString newLinksNote() { return QStringLiteral("Used for each new link you make."); }
QString writing() { return QStringLiteral("Writing"); }
// Serves the row twice, as its accessible name and as its visible label.
QString writingVoice() { return QStringLiteral("Writing voice"); }
QString writingTip() {
    return QStringLiteral("When Veskar Wendle helps write up a board, it copies how you write. It all stays on this ") +
           PlatformWords::computer + u'.';
}
QString veskarWendle() { return QStringLiteral("Veskar Wendle"); }
QString boardsHere() { return QStringLiteral("Boards on this ") + PlatformWords::computer; }
// The folder is added as it stands; the main page passes the root of the model's storage.
QString storageTip(const QString& folder) {
    return QStringLiteral("Boards are kept on this ") + PlatformWords::computer +
           QStringLiteral(", in Veskar Wendle's own folder: ") + folder;
}
// An ellipsis, shown while no size is known.
QString notMeasured() { return QStringLiteral("\u2026"); }

// Only the word: PageHeader sets the chevron before it as the button's icon.
QString back() { return QStringLiteral("Settings"); }
// The main page gives this to the studio row as its accessible name, while the row itself shows
// the studio's own name.
QString studio() { return QStringLiteral("Studio"); }
QString whatClientsSee() { return QStringLiteral("What clients see"); }
QString studioName() { return QStringLiteral("Studio name"); }
QString logo() { return QStringLiteral("Logo"); }
QString chooseLogo() { return QStringLiteral("Choose\u2026"); }
QString changeLogo() { return QStringLiteral("Change\u2026"); }
QString removeLogo() { return QStringLiteral("Remove"); }
QString logoHelp() {
    return QStringLiteral("PNG, JPG or SVG. A see-through PNG or SVG looks best. Veskar Wendle keeps its own copy; your "
                          "file isn't touched.");
}
QString showNameBesideLogo() { return QStringLiteral("Show the studio name beside the logo"); }
QString showNameBesideLogoTip() { return QStringLiteral("Off: only the logo shows at the top of shared pages."); }
QString studioNote() { return QStringLiteral("Shows at the top of every board and shot list you share."); }
QString previewName() { return QStringLiteral("Preview of the top of a shared page"); }
QString sampleTitle() { return QStringLiteral("Spring campaign"); }
// Ends with the same promise as logoHelp(), so a change to one belongs in the other too.
QString chooseLogoMessage() { return QStringLiteral("Choose your logo. Veskar Wendle keeps its own copy; your file isn't touched."); }
// A label with the patterns in brackets after it is the form Qt's file dialogs read as a filter.
QString logoKinds() { return QStringLiteral("Pictures (%1)").arg(FileKinds::chooserPatterns({"png", "jpg", "jpeg", "svg"})); }

// The same sentence opens writingTip(), so the two should be changed together.
QString writingNote() { return QStringLiteral("When Veskar Wendle helps write up a board, it copies how you write."); }
QString thingsWritten() { return QStringLiteral("Things you've written"); }
QString samplesPlaceholder() {
    return QStringLiteral("e.g. We shoot early and keep it simple. Nothing staged, just people doing what they love\u2026");
}
QString samplesNote() { return QStringLiteral("Paste a few treatments, emails or briefs, with a blank line between each."); }
QString learnFromBoards() { return QStringLiteral("Also learn from my other boards"); }
QString learnFromBoardsTip() { return QStringLiteral("Uses what you've written on your other boards too."); }
QString avoidWords() { return QStringLiteral("Words never to use"); }
QString avoidWordsPrompt() { return QStringLiteral("moody, epic, vibes"); }
QString writingServer() { return QStringLiteral("Writing server on this computer"); }
QString writingServerPlaceholder() { return QStringLiteral("http://127.0.0.1:8080"); }
QString writingServerNotKept() {
    return QStringLiteral("That address couldn't be kept: the settings file can't be written. The writer still uses the one before.");
}

// Counts samples as runs of lines with text, however many blank lines part them. The lines A, B,
// blank, blank, C give 2: A starts the first sample, B carries it on and C starts the second. An
// empty text splits into one blank line and gives 0.
QString voiceSummary(const QString& samples, bool learnFromBoards) {
    // Trimmed first, so a line holding only spaces still parts two samples.
    const auto blank = [](const QString& line) { return Text::trimmed(line).isEmpty(); };
    int count = 0;
    bool inSample = false;
    for (const QString& line : samples.split(u'\n')) {
        const bool text = !blank(line);
        // Only the step from blank to text counts, which makes a sample of many lines a single
        // one.
        if (text && !inSample) ++count;
        inSample = text;
    }
    if (count == 1) return QStringLiteral("Learns from 1 sample");
    if (count > 1) return QStringLiteral("Learns from ") + QString::number(count) + QStringLiteral(" samples");
    // Reached only without samples: once there is one, the summary names the samples and leaves
    // out the boards, even if learning from them is on.
    return learnFromBoards ? QStringLiteral("Learns from your boards") : QStringLiteral("Not set up");
}

}  // namespace wendle::SettingsWords
