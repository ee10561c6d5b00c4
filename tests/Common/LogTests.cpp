/*
 * Throws exceptions, reports them through Log from inside the catch block and reads the messages
 * back through LogCatcher. The exception is never passed as an argument, so the call has to be
 * made while it is being handled.
 */
#include "Common/Log.h"
#include "Support/LogCatcher.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {
// Info is the lowest level enabled by default, so warnings pass and debug messages are held back.
Q_LOGGING_CATEGORY(testLog, "veskar.test", QtInfoMsg)
}  // namespace

TEST(PassedOverFailures, AreLoggedUnderTheirCategoryWithWhatWasBeingDone) {
    LogCatcher log;
    try {
        throw std::runtime_error("no such folder");
    } catch (...) {
        Log::passedOver(testLog(), "listing /media/x/DCIM");
    }
    try {
        throw 42;  // not a standard exception: still logged, never dropped
    } catch (...) {
        Log::passedOver(testLog(), "reading a setting");
    }
    ASSERT_EQ(log.messages().size(), 2u);
    EXPECT_EQ(log.count("veskar.test", QtWarningMsg, "listing /media/x/DCIM - no such folder"), 1);
    EXPECT_EQ(log.count("veskar.test", QtWarningMsg, "reading a setting - an unknown error"), 1);
}

TEST(PassedOverFailures, OrdinaryMissesWaitForTheDebugLevel) {
    LogCatcher log;
    auto miss = [] {
        try {
            throw std::runtime_error("no picture facts");
        } catch (...) {
            Log::missed(testLog(), "reading a.jpg");
        }
    };
    miss();
    EXPECT_TRUE(log.messages().empty());
    // Filter rules apply to the whole process, so this one is set for a single call.
    QLoggingCategory::setFilterRules("veskar.test.debug=true");
    miss();
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(log.count("veskar.test", QtDebugMsg, "reading a.jpg - no picture facts"), 1);
}
