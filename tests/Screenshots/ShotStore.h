#pragma once
#include "WendleCore/Store/Storage.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

// A planning store of its own inside the scene's temporary folder.
inline std::shared_ptr<wendle::Storage> shotStore(const QTemporaryDir& dir) {
    QDir().mkpath(dir.path() + QStringLiteral("/store"));
    return std::make_shared<wendle::Storage>(dir.path() + QStringLiteral("/store"), dir.path());
}
