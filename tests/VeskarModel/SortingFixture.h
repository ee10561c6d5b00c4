#pragma once
#include "SortFixture.h"

#include <QStringList>

#include <vector>

// The sort window over a real model, shared by the sorting tests.

namespace {

using SortDownloads::Source;

inline QStringList namesOf(const std::vector<SortDownloads::Download>& list) {
    QStringList out;
    for (const auto& d : list) out << d.name;
    return out;
}

class Sorting : public SortFixture {
protected:
    // Opens the sort window with every listed download ticked.
    AppModel& openWithAllTicked() {
        AppModel& m = startSorting();
        open(m);
        m.sorting().selectAll();
        return m;
    }
    static void settle(AppModel& m) { ASSERT_TRUE(settled(m)); }
    static void open(AppModel& m) {
        m.openSort();
        settle(m);
    }
    // Copies what is ticked and waits for the result and the catalogue after it.
    static void copyAndWait(AppModel& m, bool skipClashes = false) {
        m.sorting().copy(skipClashes);
        ASSERT_TRUE(runUntil([&] { return m.sorting().done().has_value() || (m.sorting().state() && (m.sorting().state()->clashes || m.sorting().state()->problem)); }, 30000));
        ASSERT_TRUE(finished(m.sorting().copied(), 30000));
        ASSERT_TRUE(finished(m.idle(), 30000));
    }
    static void binAndWait(AppModel& m) {
        m.sorting().binOriginals();
        ASSERT_TRUE(finished(m.sorting().binned(), 30000));
    }
};

}  // namespace
