#pragma once
#include <chrono>
#include <gtest/gtest.h>

// A test program's end waits for its threads to be done exiting.
//
// A pool thread that Qt has let go (its pool retired it, the application
// object's end waited for it) still frees what Qt Core and OpenSSL keep for
// it, through their thread keys, after Qt's wait for it has returned. Qt Core
// deletes its key as it is unloaded and OpenSSL deletes its own in its exit
// cleanup: a thread that has not reached its key's clean-up by then never
// frees that memory, and the leak check at the very end reports it. So the end
// of the tests retires the global pool and waits until every other thread of
// the process is parked (waiting in a system call) or gone; each of the two
// exit handlers waits the same way, one before OpenSSL's clean-up and one
// before Qt Core's.
class ExitingThreads : public ::testing::Environment {
public:
    // Called first in a test program's main, before any library is used: the
    // exit handler registered here runs after every static destroyed at exit
    // (our pools among them), before Qt Core's key goes.
    static void install();

    // Whether every thread but the caller is parked or gone within `deadline`.
    static bool settle(std::chrono::milliseconds deadline = std::chrono::seconds(10));

    // After the last test: the global pool's threads retired and the rest
    // parked, then the exit handler that runs before OpenSSL's clean-up, which
    // is registered at its first use (exit handlers run last first).
    void TearDown() override;
};
