/*
 * Checks a byte-bounded cache of shared bodies with texts short enough to add up by hand: of a
 * budget of 10 bytes, two bodies of 4 fit and a third does not.
 */
#include <gtest/gtest.h>

#include "server/BodyCache.h"

namespace server {
namespace {

BodyCache::Body Text(std::string text) { return std::make_shared<const std::string>(text); }

TEST(BodyCache, KeepsTheNewestBodiesWithinItsBudgetAndForgetsRemovedOnes) {
    BodyCache cache(10);
    cache.Add(1, Text("aaaa"));
    cache.Add(2, Text("bbbb"));
    // Finding a body does not renew it: 1 is still the first to go.
    EXPECT_EQ(*cache.Find(1), "aaaa");
    cache.Add(3, Text("cccc"));
    EXPECT_EQ(cache.Find(1), nullptr) << "the oldest goes past the budget";
    EXPECT_EQ(*cache.Find(2), "bbbb");
    cache.Remove(2);
    EXPECT_EQ(cache.Find(2), nullptr);
    // 4 + 6 bytes fill the budget of 10 exactly, which still fits.
    cache.Add(4, Text("dddddd"));
    EXPECT_EQ(*cache.Find(3), "cccc") << "the removed body's bytes made room";
    EXPECT_EQ(*cache.Find(4), "dddddd");
    cache.Add(5, Text("a body above the whole budget"));
    EXPECT_EQ(cache.Find(5), nullptr);
    EXPECT_EQ(*cache.Find(4), "dddddd") << "a body that never fits evicts nothing";
}

TEST(BodyCache, KeepsNothingWithoutABudgetNorBodiesBelowItsMinimumSize) {
    BodyCache none(0);
    none.Add(1, Text("a"));
    EXPECT_EQ(none.Find(1), nullptr);

    // The minimum of 4 bytes is inclusive: 3 bytes are skipped, 4 are kept.
    BodyCache large(100, 4);
    large.Add(1, Text("abc"));
    large.Add(2, Text("abcd"));
    EXPECT_EQ(large.Find(1), nullptr);
    EXPECT_EQ(*large.Find(2), "abcd");
}

}  // namespace
}  // namespace server
