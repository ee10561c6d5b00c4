#pragma once
// The process-wide state of the engine that tests change: the facts hook of
// folders standing in for drives, the mount filter, the test that carries old
// card roles over, the folders on this computer (home, roots, reserve) and the
// environment. A ProcessStateGuard takes them as they are and puts them back
// when it goes. Every test of this program runs inside one (ProcessState.cpp),
// so the tests pass alone, one process each, and all together in one process.
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class ProcessStateGuard {
public:
    ProcessStateGuard();
    ~ProcessStateGuard();
    ProcessStateGuard(const ProcessStateGuard&) = delete;
    ProcessStateGuard& operator=(const ProcessStateGuard&) = delete;

private:
    ReadOnlyFile::FolderVolumeHook folderHook_;
    std::function<bool(const QString&)> mountFilter_;
    Catalog::LegacyCardTest cardTest_;
    QString home_;
    std::vector<ComputerFolders::Root> roots_;
    int64_t reserve_ = 0;
    std::map<std::string, std::string> environment_;
};
