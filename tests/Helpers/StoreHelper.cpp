// veskar-store-helper: opens a planning store as another program would.
//
//   veskar-store-helper FOLDER PARENT
//
// Prints "open" and keeps the store until its standard input closes, or
// prints "in use" when another program holds the folder, and ends.

#include "WendleCore/Store/PasswordSeal.h"
#include "WendleCore/Store/Storage.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    std::unique_ptr<wendle::Storage> store;
    try {
        store = std::make_unique<wendle::Storage>(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                                                  std::make_shared<wendle::PasswordSeal>(QByteArray(32, 'k')));
    } catch (const wendle::Storage::Problem& p) {
        if (p.kind != wendle::Storage::Problem::Kind::inUse) return 3;
        std::printf("in use\n");
        return 0;
    }
    std::printf("open\n");
    std::fflush(stdout);
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}
