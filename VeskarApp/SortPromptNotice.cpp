/*
 * Links the downloads watch to the desktop's notifications. show() offers the current prompt under
 * one fixed key, and the two handlers take only answers bearing that key: a chosen one accepts the
 * prompt, a dismissed one puts it off.
 */
#include "VeskarApp/SortPromptNotice.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/DesktopNotifications.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"

SortPromptNotice::SortPromptNotice(AppModel& model, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), model_(model), notifications_(new DesktopNotifications(bus, this)) {
    connect(notifications_, &DesktopNotifications::chosen, this, [this](const QString& chosen) {
        if (chosen == key) model_.downloadsWatch().yes();
    });
    // Put away in the server's list (or run out there): the prompt is answered "not now".
    connect(notifications_, &DesktopNotifications::dismissed, this, [this](const QString& gone) {
        // With no prompt left there is nothing to put off, so a late dismissal changes nothing.
        if (gone == key && model_.downloadsWatch().prompt()) model_.downloadsWatch().notNow();
    });
}

void SortPromptNotice::show() {
    const std::optional<SortPromptText> text = model_.downloadsWatch().promptText();
    if (!text) return;
    QStringList lines;
    if (!text->names.isEmpty()) lines << text->names;
    if (!text->question.isEmpty()) lines << text->question;
    notifications_->offer(text->title, lines.join(u'\n'), key, actionTitle);
}

void SortPromptNotice::hide() { notifications_->withdraw(key); }
