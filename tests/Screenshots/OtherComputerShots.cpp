/*
 * Takes pictures of the settings section for the other computer and of the dialogs around it, over
 * a WendleModel on a temporary store. One SettingsView stays up for the whole run and is the
 * parent of each dialog. The run goes from no key to a kept key, so the order matters: the set-up
 * picture and the question before forgetting come after the key is made. Two environment variables
 * are changed before the model exists and put back once it is gone.
 */
#include "OtherComputerShots.h"
#include "Settle.h"

#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/WendleModel.h"
#include "WendleSync/HandoffKey.h"
#include "WendleUI/SettingsView/ForgetKeyAlert.h"
#include "WendleUI/SettingsView/NewKeyDialog.h"
#include "WendleUI/SettingsView/OtherComputerSection.h"
#include "WendleUI/SettingsView/OtherComputerWords.h"
#include "WendleUI/SettingsView/SettingsMainPage.h"
#include "WendleUI/SettingsView/SettingsView.h"
#include "WendleUI/SettingsView/UseKeyDialog.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

void otherComputerStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    // The key goes to a data folder of this run only, never the user's keyring.
    QTemporaryDir home;
    // qgetenv() gives an empty array for an unset variable and for an empty one, so whether each
    // was set is noted apart and decides at the end between putting back and unsetting.
    const bool hadHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const bool hadBus = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray());
    {
        WendleModel model(std::make_shared<Storage>(home.path() + "/store", home.path()));
        SettingsView settings(model);
        settings.resize(500, 620);
        settings.show();
        OtherComputerSection* section = settings.mainPage()->otherComputer();
        spinUntil([&] { return !section->stateText().isEmpty(); });
        settle();
        save(settings, "planning-settings-other-computer" + suffix);

        NewKeyDialog shown(QStringLiteral("q3Vd0x7Kp2mZrT9yLw4eNc1uHs8bFa6jGi5oXkYtQvE"), &settings);
        // The dialog lives on the stack, so Qt must not delete it when it closes; the same holds
        // for the two below.
        shown.setAttribute(Qt::WA_DeleteOnClose, false);
        shown.show();
        settle();
        save(shown, "planning-new-key" + suffix);
        shown.hide();

        UseKeyDialog pasting(model, &settings);
        pasting.setAttribute(Qt::WA_DeleteOnClose, false);
        pasting.show();
        pasting.keyField()->setPlainText(QStringLiteral("my old password"));
        pasting.useButton()->click();
        // The picture is of the refusal, so its text has to be there first.
        spinUntil([&] { return !pasting.problemText().isEmpty(); });
        settle();
        save(pasting, "planning-use-key-not-a-key" + suffix);
        pasting.hide();

        // The key is kept without going through the model, which is then told to look for it.
        HandoffKey::keep(HandoffKey::make());
        model.handoff().lookAtKey();
        spinUntil([&] { return section->stateText() == OtherComputerWords::setUp(); });
        settle();
        save(settings, "planning-settings-other-computer-set-up" + suffix);

        ForgetKeyAlert alert(model, &settings);
        alert.setAttribute(Qt::WA_DeleteOnClose, false);
        alert.show();
        settle();
        save(alert, "planning-forget-key" + suffix);
        alert.hide();
    }
    if (hadHome) qputenv("XDG_DATA_HOME", dataHome);
    else qunsetenv("XDG_DATA_HOME");
    if (hadBus) qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    else qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}
