// Keeping the catalog off a thread: uses inside a Forbid are counted, on the
// thread that holds it only. (The model's getters hold one; the model tests'
// harness checks the count after each test.)
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

TEST(CatalogThreadGuard, CountsOnlyUsesInsideAForbidOnItsOwnThread) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Catalog catalog(dir.filePath("catalog.sqlite"));
    const int64_t before = CatalogThreadGuard::forbiddenUses();

    EXPECT_NO_THROW(catalog.setting("any"));
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "outside a Forbid";
    {
        const CatalogThreadGuard::Forbid outer;
        EXPECT_TRUE(CatalogThreadGuard::forbidden());
        // Another thread reads freely while this one is held back.
        std::thread([&] {
            EXPECT_FALSE(CatalogThreadGuard::forbidden());
            EXPECT_NO_THROW(catalog.drives());
        }).join();
        EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "a read on another thread";
        {
            const CatalogThreadGuard::Forbid inner;
        }
        EXPECT_TRUE(CatalogThreadGuard::forbidden()) << "an inner Forbid ending leaves the outer one";
        // The read still answers: the guard tells, it does not refuse.
        EXPECT_EQ(catalog.setting("any"), std::nullopt);
        const int64_t afterOne = CatalogThreadGuard::forbiddenUses();
        EXPECT_GT(afterOne, before);
        EXPECT_NO_THROW(catalog.drives());
        EXPECT_GT(CatalogThreadGuard::forbiddenUses(), afterOne);
    }
    const int64_t afterBoth = CatalogThreadGuard::forbiddenUses();
    EXPECT_FALSE(CatalogThreadGuard::forbidden());
    EXPECT_NO_THROW(catalog.drives());
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), afterBoth) << "after the Forbid ended";
}
