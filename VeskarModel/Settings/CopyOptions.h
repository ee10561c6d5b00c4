#pragma once
#include "VeskarCore/Folders/DateStyle.h"

#include <QObject>

class CopyOptionsHost;
class QThreadPool;

// The two copy options kept with the settings (Field::settings): whether a
// card's camera XML companions are copied, and the date style of new
// projects. A change of the first is kept at once and written off the GUI
// thread. The copy plans take it as kept (a card's plan made with the other
// choice is not current), and the cards' plans are made again once it is
// written. The model owns one (copyOptions()); it reaches the rest
// only through CopyOptionsHost.
class CopyOptions final : public QObject {
    Q_OBJECT

public:
    // `writes`: the pool of the queue the option is written on (SettingWrites::pool).
    CopyOptions(CopyOptionsHost& host, QThreadPool& writes, QObject* parent = nullptr);

    bool copiesXML() const;
    void setCopiesXML(bool on);
    // The date style new projects are named with, as kept; never the catalog.
    NewShoot::DateStyle dateStyleForFlow() const;

private:
    CopyOptionsHost& host_;
    QThreadPool& writes_;
};
