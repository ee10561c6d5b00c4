/*
 * Turns the state the settings pages hand over into the words, symbols and links they show. Most
 * functions here work from their arguments alone and can be called in any order; the vendor's
 * address and site are read from the platform's property list each time they are needed. Missing
 * input shortens or replaces a text rather than failing: no site gives no legal links, no updater
 * gives a fixed sentence. The shortcut texts go through one shared helper, and the drive texts
 * branch on whether the record is a folder on the computer and on its role.
 */
#include "VeskarUI/Settings/SettingsTexts.h"
#include "VeskarModel/Drives/DriveList.h"

#include "Common/PlatformWords.h"
#include "Common/StatusWords.h"
#include "Platform/PropertyList.h"

#include <QKeySequence>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrlQuery>

namespace {

// Spells the keys the way the platform does, so Qt::CTRL | Qt::ALT | Qt::Key_B reads "Ctrl+Alt+B"
// on a Linux desktop.
QString keys(QKeyCombination combination) {
    return QKeySequence(combination).toString(QKeySequence::NativeText);
}

// The switch has no default, so a compiler that checks enums can warn when a medium is added. An
// unknown medium falls out of it to the plain "Drive".
QString kindWord(MediumType medium) {
    switch (medium) {
    case MediumType::ssd: return QStringLiteral("SSD");
    case MediumType::hdd: return QStringLiteral("HDD");
    case MediumType::unknown: break;
    }
    return QStringLiteral("Drive");
}

// A shortcut row: the key and what it does while the program holds it, else
// "Not set" and why it is not held, with what the user can do instead.
SettingsTexts::Shortcut shortcutRow(const QString& title, QKeyCombination combination, GlobalKeys::Hold hold,
                                    const QString& argument, const QString& works) {
    // Shown as the row's key only while it is held; in the other cases it is named in the help
    // instead.
    const QString key = keys(combination);
    // The argument makes up the command to bind: "--sort" gives "veskar --sort". It must be one
    // the program understands, or a binding made by this advice does nothing.
    const QString bind = QStringLiteral("To use a key of your own, bind \"veskar ") + argument +
                         QStringLiteral("\" to it in your desktop's keyboard settings.");
    switch (hold) {
    case GlobalKeys::Hold::held: return {title, key, works};
    case GlobalKeys::Hold::otherProgram:
        return {title, SettingsTexts::keyNotHeld,
                QStringLiteral("Another program holds ") + key + QStringLiteral(". ") + bind};
    case GlobalKeys::Hold::notAsked:
        // Let go while checks are off and taken again once they are on: no
        // binding of the user's own is needed.
        return {title, SettingsTexts::keyNotHeld,
                QStringLiteral("Veskar checks are off. ") + key + QStringLiteral(" works only while they're on.")};
    // Differs from a key taken by another program only in the reason given; the advice to bind
    // one's own key is the same.
    case GlobalKeys::Hold::notPossible:
        return {title, SettingsTexts::keyNotHeld,
                QStringLiteral("Veskar can't hold ") + key + QStringLiteral(" on this desktop. ") + bind};
    }
    // Reached only by a value that is none of the cases above; without it the function could end
    // with no result.
    return {title, SettingsTexts::keyNotHeld, bind};
}

}  // namespace

SettingsTexts::Vendor SettingsTexts::vendor() {
    const auto given = [](const char* key) {
        // A missing entry becomes an empty string, and trimming makes one of blanks alone empty
        // too, so callers need only test isEmpty.
        return Platform::PropertyList::string(QString::fromLatin1(key)).value_or(QString()).trimmed();
    };
    return Vendor{given("VeskarSupportAddress"), given("VeskarWebSite"), QStringLiteral("https://mail.google.com/mail/")};
}

std::vector<std::pair<QString, QUrl>> SettingsTexts::legalPages() {
    const QString site = vendor().siteName;
    // Without a site the addresses would have no host, so there are no pages at all, and
    // legalLinks then draws no link.
    if (site.isEmpty()) return {};
    // Joins the scheme, the site's name, a slash and the path, so the name must be given without a
    // scheme of its own.
    const auto page = [&site](const char* path) { return QUrl(QStringLiteral("https://") + site + u'/' + QLatin1String(path)); };
    return {{QStringLiteral("Privacy"), page("privacy")},
            {QStringLiteral("Terms"), page("terms")},
            {QStringLiteral("Refunds"), page("refunds")}};
}

QString SettingsTexts::sortHelp(bool held) {
    const QString text =
        QStringLiteral("When music, video, voiceovers, LUTs, fonts or templates finish downloading, a small orb drops "
                       "into the top-right corner of the screen while a working drive is plugged in. Click it to copy "
                       "the download into a project.");
    // The key is promised only while it works; otherwise the tip ends with the click on the orb.
    if (!held) return text;
    // The same combination is written out again in sortShortcut, so change the two together.
    return text + u' ' + keys(Qt::CTRL | Qt::ALT | Qt::Key_B) + QStringLiteral(" opens Sort downloads any time.");
}

QString SettingsTexts::versionHelp(bool updater) {
    if (!updater) return noUpdater;
    const QString site = vendor().siteName;
    // With no site known the sentence still reads whole: "Veskar checks for updates once a day."
    return QStringLiteral("Veskar checks ") + (site.isEmpty() ? QStringLiteral("for updates") : site) +
           QStringLiteral(" once a day. Every update is included.");
}

// Here the flag is about automatic updates: addAbout passes whether that hook is set, not the one
// behind the check button.
QString SettingsTexts::autoUpdateHelp(bool updater) {
    if (!updater) return noUpdater;
    return QStringLiteral("Veskar downloads each update by itself and installs it while your ") +
           PlatformWords::computer +
           QStringLiteral(" is idle, never while copying, backing up or with a card in. Off: Veskar asks before each "
                          "update.");
}

SettingsTexts::Shortcut SettingsTexts::openBothShortcut(GlobalKeys::Hold hold) {
    return shortcutRow(
        QStringLiteral("Open the card and its project in your ") + PlatformWords::fileManager,
        Qt::CTRL | Qt::ALT | Qt::Key_O, hold, QStringLiteral("--open-both"),
        QStringLiteral("While Veskar is copying or offering to copy: the card and the folder its files are going to, "
                       "side by side. Any other time: your working drive at its client folders and, if a card is in, "
                       "the card beside it. Works from any app."));
}

SettingsTexts::Shortcut SettingsTexts::sortShortcut(GlobalKeys::Hold hold) {
    return shortcutRow(QStringLiteral("Sort downloads"), Qt::CTRL | Qt::ALT | Qt::Key_B, hold, QStringLiteral("--sort"),
                       QStringLiteral("Opens Sort downloads. Works from any app."));
}

// A request for help wins over the page in view; otherwise that page comes back as it was, with
// its uuid if it is a drive's.
SettingsPage SettingsTexts::openingPage(bool showHelp, const SettingsPage& current) {
    return showHelp ? SettingsPage::help() : current;
}

QString SettingsTexts::driveNotesHeader(const QString& version, const QString& kernel) {
    // Static, so the pattern is compiled once. It is tied to the start of the text, and the third
    // number may be absent.
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch m = numbers.match(kernel);
    // The fallback: a kernel text that doesn't start with two numbers joined by a dot is shown
    // whole.
    QString system = kernel;
    if (m.hasMatch()) {
        system = m.captured(1) + QLatin1Char('.') + m.captured(2);
        // The third number is kept only above zero, and whatever follows it is dropped: "1.2.3-x"
        // gives "1.2.3", while "1.2.0-x" and "1.2" both give "1.2". An absent number converts to
        // 0, so it needs no test of its own.
        if (m.captured(3).toLongLong() > 0) system += QLatin1Char('.') + m.captured(3);
    }
    return QStringLiteral("Veskar ") + version + QStringLiteral(" · ") + PlatformWords::operatingSystem +
           QLatin1Char(' ') + system;
}

QString SettingsTexts::runningKernel() { return QSysInfo::kernelVersion(); }

QUrl SettingsTexts::webMailLink(const QString& version, const QString& kernel) {
    QUrl url(vendor().webMailCompose);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("view"), QStringLiteral("cm"));
    query.addQueryItem(QStringLiteral("fs"), QStringLiteral("1"));
    // With no support address set this goes in empty, and the link is still built.
    query.addQueryItem(QStringLiteral("to"), vendor().supportAddress);
    query.addQueryItem(QStringLiteral("su"), QStringLiteral("Veskar support"));
    // The body starts with blank lines, leaving room to write above the dash and the version line.
    query.addQueryItem(QStringLiteral("body"),
                       QStringLiteral("\n\n\n\u2014\n") + driveNotesHeader(version, kernel));
    // Replaces any query the compose address already had.
    url.setQuery(query);
    return url;
}

QString SettingsTexts::driveSymbol(const DriveRecord& drive) {
    // Tested before the role, so a computer folder keeps its own symbol whatever its role is.
    // Ignored and working drives share the plain symbol; the subtitle tells them apart.
    if (drive.isComputerFolder()) return QStringLiteral("laptopcomputer");
    if (drive.role == DriveRole::backup) return QStringLiteral("externaldrive.badge.checkmark");
    return QStringLiteral("externaldrive");
}

// Also goes into mainKey, so a change of role shows there through this text.
QString SettingsTexts::driveSubtitle(const DriveRecord& drive) {
    if (drive.isComputerFolder()) return QStringLiteral("Folder on this ") + PlatformWords::computer;
    if (drive.role == DriveRole::backup) return QStringLiteral("Backup");
    if (drive.role == DriveRole::ignore) return QStringLiteral("Ignored");
    return QStringLiteral("Working");
}

QString SettingsTexts::driveDetail(const DriveRecord& drive, bool plugged, bool mounted,
                                   const std::optional<ComputerFolders::Root>& root) {
    // Only a computer folder whose root is known gets this line; without a root it falls through
    // to the drive's wording below. mounted matters only here, plugged only below.
    if (drive.isComputerFolder() && root) {
        return QStringLiteral("In ") + root->placeWords() + QStringLiteral(" · ") +
               (mounted ? Summary::bytes(drive.free) + QStringLiteral(" free") : QStringLiteral("can't find it"));
    }
    QString text;
    // A capacity under 1 is left out rather than shown as a size of nothing: a plugged-in hard
    // disk then reads "HDD · plugged in".
    if (drive.capacity >= 1) text += Summary::bytes(drive.capacity) + QLatin1Char(' ');
    text += kindWord(drive.medium) + QStringLiteral(" · ");
    text += plugged ? QStringLiteral("plugged in") : QStringLiteral("last seen ") + Summary::shortDate(drive.lastSeen);
    // The date added is optional, and without one the text ends at the part before.
    if (drive.added) text += QStringLiteral(" · added ") + Summary::shortDate(*drive.added);
    return text;
}

std::optional<QString> SettingsTexts::driveNote(const DriveRecord& drive) {
    if (drive.role == DriveRole::backup) {
        return QStringLiteral("Veskar only ever adds checked copies to backup drives and never changes or removes "
                              "what is there.");
    }
    // No value means there is no note to show; the text below speaks of drives, not folders.
    if (drive.isComputerFolder()) return std::nullopt;
    return QStringLiteral("Drives are remembered by the drive itself, not its name. Veskar only adds folders and copies "
                          "to working drives.");
}

// The button, title, confirmation and message for removing all turn on the same isComputerFolder
// test, so one dialog never mixes the two wordings. Keep them in step.
QString SettingsTexts::removeButton(const DriveRecord& drive) {
    return drive.isComputerFolder() ? QStringLiteral("Stop using this folder…") : QStringLiteral("Remove from Veskar…");
}

QString SettingsTexts::removeTitle(const DriveRecord& drive, const QString& name) {
    if (drive.isComputerFolder()) return QStringLiteral("Stop using ") + name + QStringLiteral("?");
    return QStringLiteral("Remove ") + name + QStringLiteral(" from Veskar?");
}

QString SettingsTexts::removeConfirm(const DriveRecord& drive) {
    return drive.isComputerFolder() ? QStringLiteral("Stop using it") : QStringLiteral("Remove");
}

QString SettingsTexts::removeMessage(const DriveRecord& drive) {
    if (drive.isComputerFolder()) {
        return QStringLiteral("Veskar stops checking cards against it and forgets what was in it. The folder and "
                              "everything in it stay exactly where they are: Veskar never moves or deletes them.");
    }
    return QStringLiteral("Veskar forgets this drive and what was on it. Nothing on the drive changes. Next time it's "
                          "plugged in, Veskar asks what it's for.");
}

// The name stands inside the sentence, so shownName is used here, where the drive rows that begin
// with it use shownNameOpening.
QString SettingsTexts::folderSetupHelp(const DriveRecord& drive) {
    return QStringLiteral("How new projects are laid out on ") + DriveList::shownName(drive) +
           QStringLiteral(". Changes only affect new projects.");
}

QString SettingsTexts::knowWholeHelp(const DriveRecord& drive) {
    return QStringLiteral("Fingerprints every photo, video and audio file on ") + DriveList::shownName(drive) +
           QStringLiteral(" in the background. Reads only. Carries on where it left off.");
}
