// The unlocked-level counter keys: eighty distinct keys, as the players' saves hold them.

#include <gtest/gtest.h>

#include <set>

#include "state/Keys.h"

using namespace fg;

namespace {

TEST(KeysTest, CounterKeysFollowTheModePrefixTable) {
    struct Case {
        int mode, tractor;
        const char* key;
    };
    // The mode picks a run of zeros that goes before the tractor number: none for mode 1, then
    // one, two and three. Mode 3 with tractor 10 gives "levels" + "00" + "10".
    for (const Case& c :
         {Case{1, 0, "levels0"}, Case{1, 19, "levels19"}, Case{2, 0, "levels00"},
          Case{2, 10, "levels010"}, Case{2, 19, "levels019"}, Case{3, 10, "levels0010"},
          Case{3, 1, "levels001"}, Case{4, 0, "levels0000"}, Case{4, 19, "levels00019"}}) {
        EXPECT_EQ(keys::levelCounterKey(c.mode, c.tractor), c.key) << c.mode << "/" << c.tractor;
    }
}

TEST(KeysTest, EightyCounterKeysAreDistinctAndNeverTheTaskCounter) {
    std::set<std::string> all;
    for (int m = 1; m <= 4; ++m) {
        for (int t = 0; t < 20; ++t) {
            all.insert(keys::levelCounterKey(m, t));
        }
    }
    // The set drops duplicates, so 4 modes times 20 tractors reach 80 only if no two pairs share a
    // key.
    EXPECT_EQ(all.size(), 80u);
    EXPECT_EQ(all.count(keys::levels), 0u);
}

TEST(KeysTest, OutOfRangeModeOrTractorHasNoKey) {
    // Each pair lies just outside the valid modes 1 to 4 or tractors 0 to 19.
    for (auto [m, t] : {std::pair{0, 0}, {5, 0}, {1, -1}, {1, 20}}) {
        EXPECT_EQ(keys::levelCounterKey(m, t), "") << m << "/" << t;
    }
}

TEST(KeysTest, NumberedKeys) {
    EXPECT_EQ(keys::unlockKey(7), "unlock7");
    EXPECT_EQ(keys::busKey(3), "bus3");
    EXPECT_EQ(keys::levelsUnlockedKey(1), "LevelsUnlocked1");
}

}  // namespace
