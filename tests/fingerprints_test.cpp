// The set of fingerprints the explorer keeps the last room's endings in.
#include "explore/fingerprints.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keys alike in all but one byte, or only in their length, as state keys are.
std::vector<std::string> many_keys(std::size_t count) {
    std::vector<std::string> keys;
    keys.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Key i is i % 23 zero bytes and then i / 23 in digits: 24 gives one zero byte and "1". No
        // two keys are equal, as a zero byte is not the digit '0'.
        std::string key(i % 23, '\0');
        key += std::to_string(i / 23);
        keys.push_back(key);
    }
    return keys;
}

TEST(FingerprintSet, KeepsEveryKeyOnceWithItsEntryThroughItsGrowth) {
    const std::vector<std::string> keys = many_keys(200000);  // the tables grow many times
    FingerprintSet set;
    // The first pass writes totals that are never 0, so the second can tell a kept entry from a
    // fresh one. Each total is written before the next insert, which may grow the tables.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const FingerprintSet::Found found = set.insert(fingerprint_of(keys[i]));
        ASSERT_TRUE(found.added) << i;
        EXPECT_EQ(found.order, i);
        EXPECT_EQ(*found.total, 0);
        *found.total = static_cast<std::uint16_t>(i % 1000 + 1);
    }
    EXPECT_EQ(set.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const FingerprintSet::Found found = set.insert(fingerprint_of(keys[i]));
        ASSERT_FALSE(found.added) << i;
        EXPECT_EQ(found.order, i);
        EXPECT_EQ(*found.total, i % 1000 + 1);
    }
    EXPECT_EQ(set.size(), keys.size());
    std::size_t visited = 0;
    std::size_t totals = 0;
    // The order of the visit is not checked, only its count and sum: 200 rounds of 1 to 1000 make
    // 100100000.
    set.for_each([&](std::uint16_t total) {
        ++visited;
        totals += total;
    });
    EXPECT_EQ(visited, keys.size());
    std::size_t expected_totals = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        expected_totals += i % 1000 + 1;
    }
    EXPECT_EQ(totals, expected_totals);
}

TEST(FingerprintSet, TellsApartKeysThatDifferOnlyInLength) {
    FingerprintSet set;
    EXPECT_TRUE(set.insert(fingerprint_of("")).added);
    EXPECT_TRUE(set.insert(fingerprint_of(std::string(1, '\0'))).added);
    EXPECT_TRUE(set.insert(fingerprint_of(std::string(8, '\0'))).added);
    EXPECT_TRUE(set.insert(fingerprint_of(std::string(9, '\0'))).added);
    // A repeated key must be found, not added, or the size below would be 5.
    EXPECT_FALSE(set.insert(fingerprint_of(std::string(8, '\0'))).added);
    EXPECT_EQ(set.size(), 4u);
}

}  // namespace
