#pragma once
#include "VeskarCore/Folders/FolderTemplate.h"

#include <QString>

// One starting point the folder set-up offers: a preset, or the layout of
// another working drive taken whole. The model says which when it makes the
// list; the views switch on `kind` and choose one by its kind and `id`, never
// by its title.
struct SetupStart : FolderTemplate::Preset {
    enum class Kind { preset, sameAsDrive };
    Kind kind = Kind::preset;
    QString drive;  // sameAsDrive: the other drive's name
    QString id;     // preset: its name among FolderTemplate::presets(); sameAsDrive: the other drive's uuid
};
