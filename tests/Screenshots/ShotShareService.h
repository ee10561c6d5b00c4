#pragma once
#include "WendleSync/ShareServer.h"

#include <QByteArray>
#include <condition_variable>
#include <mutex>

// A share service in this process for the screenshot scenes: every call
// answered at once, unless the scene holds the calls of a method and path
// start, or fails them (429, or the status and body given).
struct ShotShareService {
    std::mutex lock;
    std::condition_variable freed;
    QByteArray holdMethod, holdPath, failMethod, failPath;
    int failStatus = 429;
    QByteArray failBody = "{}";
    int releases = 0;
    int held = 0;
    QByteArray activity = R"({"links":[]})";

    wendle::ShareServer::Reply answer(const wendle::ShareServer::Request& r) {
        std::unique_lock guard(lock);
        const QByteArray path = r.url.path().toUtf8();
        if (!failMethod.isEmpty() && r.method == failMethod && path.startsWith(failPath)) return {failStatus, failBody, false};
        if (!holdMethod.isEmpty() && r.method == holdMethod && path.startsWith(holdPath)) {
            ++held;
            const int round = releases;
            freed.wait(guard, [&] { return releases != round; });
            --held;
        }
        if (path.endsWith("/media/missing")) return {200, R"({"missing":[]})", false};
        if (path.endsWith("/activity")) return {200, activity, false};
        if (path.endsWith("/ticks")) return {200, R"({"ticks":[]})", false};
        return {200, "{}", false};
    }
    void hold(const QByteArray& method, const QByteArray& path) {
        std::lock_guard guard(lock);
        holdMethod = method;
        holdPath = path;
    }
    // Lets go of the calls held so far; a hold right after catches only later ones.
    void release() {
        {
            std::lock_guard guard(lock);
            holdMethod.clear();
            ++releases;
        }
        freed.notify_all();
    }
    int holding() {
        std::lock_guard guard(lock);
        return held;
    }
    void fail(const QByteArray& method, const QByteArray& path, int status = 429, const QByteArray& body = "{}") {
        std::lock_guard guard(lock);
        failMethod = method;
        failPath = path;
        failStatus = status;
        failBody = body;
    }
};
