#include "game/random.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/additive_feedback.hpp"

namespace {

TEST(AdditiveFeedbackGenerator, MatchesTheGnuCLibraryForEverySeedTried) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the C library here is not the GNU one";
#else
    for (const unsigned seed : {10u, 1u, 0u, 2u, 12345u, 2147483647u, 2147483648u, 4294967295u}) {
        SCOPED_TRACE(seed);
        srandom(seed);
        AdditiveFeedbackGenerator ours(seed);
        int differences = 0;
        for (int i = 0; i < 10000; ++i) {
            const int theirs = std::rand();
            if (ours.next() != theirs && ++differences == 1) {
                ADD_FAILURE() << "first difference at draw " << i;
            }
        }
        EXPECT_EQ(differences, 0);
    }
#endif
}

TEST(AdditiveFeedbackGenerator, ReseedingStartsTheSequenceAgain) {
    AdditiveFeedbackGenerator generator(10);
    const int first = generator.next();
    const int second = generator.next();
    generator.seed_with(10);
    EXPECT_EQ(generator.next(), first);
    EXPECT_EQ(generator.next(), second);
    // A seed of 0 is taken as 1.
    AdditiveFeedbackGenerator zero(0);
    AdditiveFeedbackGenerator one(1);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(zero.next(), one.next());
    }
}

// Whichever generator the build uses (the C library's, or our own), seed 10
// gives the same sequence, and so does a game's own generator.
TEST(GameRandomSource, SeedTenStartsWithTheDealingNumbers) {
    AdditiveFeedbackGenerator reference(10);
    const DrawnGame::Draw program = program_draw(10);
    RandomSource own = RandomSource::seeded(10);
    for (int i = 0; i < 1000; ++i) {
        const int expected = reference.next();
        ASSERT_EQ(program(), expected) << "draw " << i;
        ASSERT_EQ(own.next(), expected) << "draw " << i;
    }
}

// A game's own generator is a value: a copy draws what the original would,
// and a generator seeded with numbers drawn already stands where one that
// drew them does. So do numbers given in a list: each copy has its own place.
TEST(GameRandomSource, ACopyDrawsWhatTheOriginalWouldAndSeedingAfterDrawsIsDrawing) {
    RandomSource original = RandomSource::seeded(10);
    original.next();
    RandomSource copy = original;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(copy.next(), original.next()) << i;
    }
    const RandomSource drawn_already = RandomSource::seeded(10, 6);
    EXPECT_TRUE(drawn_already == original);
    EXPECT_EQ(drawn_already.drawn(), 6u);
    EXPECT_FALSE(RandomSource::seeded(10) == original);
    RandomSource again = drawn_already;
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(again.next(), original.next()) << i;
    }

    const std::vector<int> numbers{4, 8, 15, 16};
    RandomSource given = RandomSource::given(numbers);
    EXPECT_EQ(given.next(), 4);
    RandomSource given_copy = given;
    EXPECT_EQ(given.next(), 8);
    EXPECT_EQ(given_copy.next(), 8);
    EXPECT_EQ(given_copy.next(), 15);
    EXPECT_EQ(given.left(), 2u);
    EXPECT_EQ(given_copy.left(), 1u);
}

}  // namespace
