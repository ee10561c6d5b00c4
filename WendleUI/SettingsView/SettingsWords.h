#pragma once
#include <QString>

namespace wendle {

// Every sentence of the planning settings pages.
namespace SettingsWords {

QString windowTitle();
QString yourStudio();
QString studioRowLine();
QString studioRowTip();
QString newShareLinks();
QString askToApprove();
QString askToApproveTip();
QString allowPDF();
QString allowPDFTip();
QString showShootDays();
QString showShootDaysTip();
QString showTalentSizes();
QString showTalentSizesTip();
QString newLinksNote();
QString writing();
QString writingVoice();
QString writingTip();
QString veskarWendle();
QString boardsHere();
// The storage row's tip: where the boards are kept.
QString storageTip(const QString& folder);
QString notMeasured();

// Sub-pages.
QString back();
QString studio();
QString whatClientsSee();
QString studioName();
QString logo();
QString chooseLogo();
QString changeLogo();
QString removeLogo();
QString logoHelp();
QString showNameBesideLogo();
QString showNameBesideLogoTip();
QString studioNote();
QString previewName();
QString sampleTitle();
QString chooseLogoMessage();
// The logo chooser's filter: the pictures a logo is made from, in either case.
QString logoKinds();

QString writingNote();
QString thingsWritten();
QString samplesPlaceholder();
QString samplesNote();
QString learnFromBoards();
QString learnFromBoardsTip();
QString avoidWords();
QString avoidWordsPrompt();
// The address of the language-model server the writer uses.
QString writingServer();
QString writingServerPlaceholder();
QString writingServerNotKept();

// The writing voice in one line, from the samples (runs of non-blank lines).
QString voiceSummary(const QString& samples, bool learnFromBoards);

}  // namespace SettingsWords
}  // namespace wendle
