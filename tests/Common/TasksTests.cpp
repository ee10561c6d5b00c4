#include "Common/Tasks.h"

#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// An error of the worker's own, as the program's engines throw them: not one of Qt's.
struct WorkerTrouble : std::exception {
    explicit WorkerTrouble(int k) : kind(k) {}
    const char* what() const noexcept override { return "worker trouble"; }
    int kind;
};

// The kind a catch for the worker's own type sees; -1 when only a plain std::exception was caught.
template <class T>
int caughtKind(const QFuture<T>& future) {
    try {
        (void)Tasks::resultOf(future);
    } catch (const WorkerTrouble& trouble) {
        return trouble.kind;
    } catch (const std::exception&) {
        return -1;
    }
    return 0;
}

}  // namespace

// A pool's worker throwing its own error reaches the caller as that error, kind
// and all, not as Qt's wrapper; a result and Qt's own errors pass as they are.
TEST(Tasks, AWorkersOwnErrorComesBackAsItWasThrown) {
    QFuture<int> wrapped = QtConcurrent::run([]() -> int { throw WorkerTrouble(7); });
    EXPECT_THROW((void)wrapped.result(), QUnhandledException) << "the pool wraps it";
    EXPECT_EQ(caughtKind(wrapped), 7);

    EXPECT_EQ(Tasks::resultOf(QtConcurrent::run([] { return 41 + 1; })), 42);

    QFuture<int> own = QtConcurrent::run([]() -> int { throw QException(); });
    EXPECT_THROW((void)Tasks::resultOf(own), QException);
    EXPECT_EQ(caughtKind(own), -1);

    const std::exception_ptr plain = std::make_exception_ptr(std::runtime_error("plain"));
    EXPECT_EQ(Tasks::unwrapped(plain), plain);
}
