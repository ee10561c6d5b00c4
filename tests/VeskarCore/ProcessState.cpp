#include "ProcessState.h"

#include "VeskarCore/Checks/Mounts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <unistd.h>

namespace {

std::map<std::string, std::string> environment() {
    std::map<std::string, std::string> out;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos) out[text.substr(0, equals)] = text.substr(equals + 1);
    }
    return out;
}

void restoreEnvironment(const std::map<std::string, std::string>& saved) {
    const auto now = environment();
    for (const auto& [name, value] : now) {
        if (!saved.contains(name)) ::unsetenv(name.c_str());
    }
    for (const auto& [name, value] : saved) {
        const auto it = now.find(name);
        if (it == now.end() || it->second != value) ::setenv(name.c_str(), value.c_str(), 1);
    }
    const auto tz = [](const std::map<std::string, std::string>& env) {
        const auto it = env.find("TZ");
        return it == env.end() ? std::optional<std::string>() : it->second;
    };
    if (tz(now) != tz(saved)) ::tzset();
}

// Every test runs inside a guard of its own.
class EachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { guard_.emplace(); }
    void OnTestEnd(const ::testing::TestInfo&) override { guard_.reset(); }
    std::optional<ProcessStateGuard> guard_;
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new EachTest);
    return true;
}();

}  // namespace

ProcessStateGuard::ProcessStateGuard()
    : folderHook_(ReadOnlyFile::folderVolumeHook()),
      mountFilter_(Mounts::allowFilter()),
      cardTest_(Catalog::legacyCardTest()),
      home_(ComputerFolders::home()),
      roots_(ComputerFolders::roots()),
      reserve_(ComputerFolders::reserve()),
      environment_(environment()) {}

ProcessStateGuard::~ProcessStateGuard() {
    restoreEnvironment(environment_);
    ComputerFolders::setHome(home_);
    ComputerFolders::setReserve(reserve_);
    if (ComputerFolders::roots() != roots_ || !ComputerFolders::listRead()) {
        // The list is only ever replaced by reading or saving it: a scratch
        // catalog reads as none (which ends a failed load's hold on saving),
        // then takes it.
        QTemporaryDir scratch;
        Catalog catalog(scratch.filePath(QStringLiteral("catalog.sqlite")));
        ComputerFolders::load(catalog);
        ComputerFolders::save(roots_, catalog);
    }
    Catalog::setLegacyCardTest(cardTest_);
    Mounts::setAllow(mountFilter_);
    ReadOnlyFile::setFolderVolumeHook(folderHook_);
}
