#include "VeskarUI/Setup/WizardTexts.h"

#include "Common/PlatformWords.h"

#include <QDateTime>

namespace WizardTexts {

namespace {
const QString arrow = QStringLiteral(" \u203A ");
}

QString frameTitle(const FolderSetup& f) {
    return f.fromSettings ? f.name + QStringLiteral(" folder setup") : QStringLiteral("Set up ") + f.name;
}

QString safetyText(const FolderSetup& f) {
    if (f.isComputer)
        return QStringLiteral("Veskar only works inside this one folder on your ") + PlatformWords::computer + u'.';
    return QStringLiteral("Veskar only reads folder names. Nothing changes until you save.");
}

StepItem stepItem(Page page, Page current, const QSet<Page>& visited, Page reachable) {
    StepItem item;
    if (page == current) {
        item.state = StepItem::State::current;
    } else if (visited.contains(page)) {
        item.state = StepItem::State::done;
    }
    item.enabled = !(page > current && page > reachable);
    return item;
}

QString stepSpoken(Page page, const StepItem& item) {
    const int number = static_cast<int>(page) + 1;
    QString state;
    switch (item.state) {
    case StepItem::State::current: state = QStringLiteral("current"); break;
    case StepItem::State::done: state = QStringLiteral("done"); break;
    case StepItem::State::ahead: state = QStringLiteral("not yet"); break;
    }
    return QStringLiteral("Step %1 of %2, %3, %4")
        .arg(number)
        .arg(FolderSetup::pages.size())
        .arg(FolderSetup::title(page), state);
}

LeadingButton leadingButton(const FolderSetup& f) {
    if (f.page != Page::place) return LeadingButton::back;
    return f.fromSettings ? LeadingButton::cancel : LeadingButton::none;
}

QString trailingTitle(const FolderSetup& f) {
    if (f.page != Page::review) return QStringLiteral("Continue");
    return f.fromSettings ? QStringLiteral("Save setup") : QStringLiteral("Save");
}

int yearOf(Date when) { return when.toQDateTime().toLocalTime().date().year(); }

QString summaryThisYear(const FolderTemplate& t, int year) {
    QStringList parts = t.summary().split(arrow);
    for (qsizetype i = 0; i < parts.size() && i < static_cast<qsizetype>(t.levels.size()); ++i) {
        if (t.levels[static_cast<size_t>(i)].kind == FolderTemplate::Level::Kind::year) parts[i] = QString::number(year);
    }
    return parts.join(arrow);
}

QString cameraSentence(const FolderTemplate& t) {
    const bool clips = t.camerasPath().has_value();
    const bool photos = t.photosPath().has_value() && !t.photosInOne();
    if (clips && photos)
        return QStringLiteral("A folder each, for clips and for photos. A second body of the same camera gets \u201CB\u201D.");
    if (clips) return QStringLiteral("A folder each for clips. A second body of the same camera gets \u201CB\u201D.");
    if (photos) return QStringLiteral("A folder each for photos. A second body of the same camera gets \u201CB\u201D.");
    return QStringLiteral("No camera folders: each card's files go in together.");
}

QString pageNotBuilt(Page page) {
    return QStringLiteral("This page isn't built yet: Veskar keeps what the layout already says about \u201C") +
           FolderSetup::title(page) + QStringLiteral("\u201D. Continue goes on.");
}

}  // namespace WizardTexts
