// Failures the model passes over are logged once under "veskar.model" with
// their kind, whichever engine error they are; background work that fails is
// logged the same way and ends with an empty answer, never silently.
#include "Harness.h"

#include "Common/JsonKit.h"
#include "Support/LogCatcher.h"
#include "ThrownKinds.h"
#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarCore/Checks/CheckError.h"
#include "VeskarCore/Copy/CopyError.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Folders/ShootError.h"
#include "VeskarModel/BackgroundJob.h"
#include "VeskarModel/ModelFailure.h"

#include <QUnhandledException>
#include <cerrno>
#include <functional>
#include <stdexcept>

namespace {

using Thrown = ThrownKind;
const auto& kThrown = kThrownKinds;

TEST(ModelFailure, EachErrorIsLoggedOnceWithItsKind) {
    for (const Thrown& t : kThrown) {
        const QString kind = ModelFailure::text(t.kind);
        SCOPED_TRACE(kind.toStdString());
        LogCatcher log;
        try {
            t.raise();
        } catch (...) {
            EXPECT_EQ(ModelFailure::current(), t.kind);
            ModelFailure::passedOver(QStringLiteral("reading the drives"));
        }
        EXPECT_EQ(log.count("veskar.model", QtWarningMsg), 1);
        EXPECT_EQ(log.count("veskar.model", QtWarningMsg, "(" + kind + ") while reading the drives"), 1);
    }
    EXPECT_EQ(ModelFailure::of(nullptr), FailureKind::other);
    // An error handed over by a pool, wrapped, counts by the error inside.
    const std::exception_ptr wrapped =
        std::make_exception_ptr(QUnhandledException(std::make_exception_ptr(Catalog::CatalogError("locked"))));
    EXPECT_EQ(ModelFailure::of(wrapped), FailureKind::catalog);
}

// A background job whose body throws ends with the empty answer, its end step
// still runs (so its owner's state is tidied), and the failure is logged once.
TEST(ModelFailure, AFailingBackgroundJobIsLoggedOnceAndEndsEmpty) {
    QObject owner;
    QThreadPool pool;
    for (const Thrown& t : kThrown) {
        SCOPED_TRACE(ModelFailure::text(t.kind).toStdString());
        LogCatcher log;
        std::optional<int> ended;
        const Tasks::Task task = BackgroundJob::start<int>(
            &owner, pool, QStringLiteral("fingerprinting the backup drive B1"),
            [raise = t.raise](const std::function<bool()>&) -> int {
                raise();
                return 7;
            },
            [&ended](int answer) { ended = answer; });
        ASSERT_TRUE(finished(task));
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(log.count("veskar.model", QtWarningMsg,
                            "(" + ModelFailure::text(t.kind) + ") while fingerprinting the backup drive B1"),
                  1);
        EXPECT_EQ(log.count("veskar.model", QtWarningMsg), 1);
    }
}

}  // namespace
