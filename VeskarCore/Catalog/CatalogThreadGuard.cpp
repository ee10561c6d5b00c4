/*
 * Keeps a Forbid depth per thread, so that Forbids can nest, and one atomic total of forbidden
 * uses across threads; such a use is noted, not stopped.
 */
#include "VeskarCore/Catalog/CatalogThreadGuard.h"

#include "VeskarCore/Catalog/CatalogLog.h"

#include <atomic>

namespace {

thread_local int forbidDepth = 0;
std::atomic<int64_t> uses{0};

}  // namespace

CatalogThreadGuard::Forbid::Forbid() { ++forbidDepth; }

CatalogThreadGuard::Forbid::~Forbid() { --forbidDepth; }

bool CatalogThreadGuard::forbidden() { return forbidDepth > 0; }

int64_t CatalogThreadGuard::forbiddenUses() { return uses.load(); }

void CatalogThreadGuard::noteUse() {
    if (forbidDepth == 0) return;
    ++uses;
    qCWarning(catalogLog) << "the catalog was used on a thread that must not read it";
}
