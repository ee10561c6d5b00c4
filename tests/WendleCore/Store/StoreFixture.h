#pragma once
#include "WendleCore/Store/PasswordSeal.h"
#include "WendleCore/Store/Storage.h"

#include "Support/Printers.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// A store in a fresh temporary folder, with a fixed password key.
class StoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString parent = dir.path();
    QString rootPath = dir.path() + QStringLiteral("/veskar wendle");
    std::shared_ptr<wendle::PasswordSeal> seal = std::make_shared<wendle::PasswordSeal>(QByteArray(32, 'k'));

    // The store's folder is there, so tests can put files in before opening it.
    void SetUp() override { QDir().mkdir(rootPath); }

    // The second the stores opened here name set-aside copies after; none: the computer's clock.
    std::optional<Date> clock;

    std::shared_ptr<wendle::Storage> open() {
        return std::make_shared<wendle::Storage>(rootPath, parent, seal, [this] { return clock.value_or(Date::now()); });
    }
    QString at(const QString& name) const { return rootPath + u'/' + name; }
};

namespace StoreFiles {

QByteArray read(const QString& path);
void write(const QString& path, const QByteArray& bytes);
// Names in a folder, sorted, hidden ones included.
QStringList names(const QString& folder);
// The permission bits, or -1.
int mode(const QString& path);
bool exists(const QString& path);

// A small board with a number in its title.
wendle::Board board(int n);

}  // namespace StoreFiles
