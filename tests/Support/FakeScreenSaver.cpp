#include "Support/FakeScreenSaver.h"

FakeScreenSaver::FakeScreenSaver(uint idleMs)
    : FakeBusService(QStringLiteral("fake-screensaver"), kService, QStringLiteral("/org/freedesktop/ScreenSaver")),
      idleMs_(idleMs) {}

uint FakeScreenSaver::GetSessionIdleTime() {
    ++asked_;
    return idleMs_;
}
