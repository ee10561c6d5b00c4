/*
 * Fills the model's hooks with functions that reach desktop notifications and the autostart entry.
 * The hooks hold guarded pointers and check them at each call, so one that outlives the model does
 * nothing or answers false.
 */
#include "VeskarModel/ShellHooks.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/Settings/Autostart.h"
#include "VeskarModel/DesktopNotifications.h"
#include "VeskarModel/ModelFailure.h"

#include <QPointer>

namespace ShellHooks {

void install(AppModel& model, Powers powers) {
    QPointer<AppModel> self(&model);
    // The model is the parent and deletes this object; the QPointer then turns null.
    QPointer<DesktopNotifications> notifications(new DesktopNotifications(powers.bus, &model));
    AppModel::Hooks& hooks = model.hooks();
    if (powers.clicked)
        QObject::connect(notifications.data(), &DesktopNotifications::clicked, &model, powers.clicked);

    hooks.notifications.requestNotifications = [notifications](const std::function<void(bool)>& done) {
        if (notifications) notifications->start(done);
        else done(false);
    };
    hooks.notifications.notificationsAllowed = [notifications](const std::function<void(std::optional<bool>)>& done) {
        // The answer is always true or false here, never none, though the hook's type allows it.
        if (notifications) notifications->available([done](bool on) { done(on); });
        else done(false);
    };
    hooks.notifications.notify = [self, notifications, beep = powers.beep](const QString& title, const QString& body,
                                                              const QString& card) {
        if (!self || !notifications) return;
        // With the popover open the notification is sent as quiet, and the beep given in powers,
        // if there is one, sounds instead.
        const bool quiet = self->popover().shown();
        notifications->notify(title, body, card, quiet);
        if (quiet && beep) beep();
    };
    hooks.notifications.withdraw = [notifications](const QString& card) {
        if (notifications) notifications->withdraw(card);
    };

    // In test mode the login hooks stay as they were, so the autostart entry is neither read nor
    // written through them.
    if (model.testMode()) return;
    hooks.loginAndUpdates.openAtLogin = [program = powers.program] { return Autostart::isOn(program); };
    hooks.loginAndUpdates.setOpenAtLogin = [program = powers.program](bool on) {
        // The settings page tells the user from the entry itself; the failure is kept in the log.
        if (!Autostart::set(on, program))
            qCWarning(modelLog).noquote() << "could not" << (on ? "write" : "remove") << "the autostart entry"
                                          << Autostart::filePath();
    };
}

}  // namespace ShellHooks
