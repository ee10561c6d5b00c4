#pragma once
#include <cstdint>

// Keeps the catalog off a thread while code that must not read it runs there.
// The model's getters that the views call on every redraw hold a Forbid for
// their length: they answer from state worked out off the GUI thread. A
// catalog statement or transaction begun on that thread meanwhile is logged
// under "veskar.catalog" and counted, so a read that creeps back into such a
// getter shows in the tests that cover it (they compare forbiddenUses()).
class CatalogThreadGuard {
public:
    class Forbid {
    public:
        Forbid();
        ~Forbid();
        Forbid(const Forbid&) = delete;
        Forbid& operator=(const Forbid&) = delete;
    };

    // Whether the calling thread is inside a Forbid.
    static bool forbidden();
    // Catalog holds taken inside a Forbid since the process started.
    static int64_t forbiddenUses();
    // The catalog tells each hold it takes.
    static void noteUse();
};
