// Counts that grow in play stop at the ends of the 32-bit range instead of wrapping.

#include "state/Counts.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace fg {
namespace {

TEST(CountsTest, AdditionsHoldAtTheEndsOfTheRange) {
    struct Case {
        int32_t start;
        int32_t amount;
        int32_t result;
    };
    // INT32_MAX - 100 plus 100 lands exactly on the maximum, while INT32_MAX - 99 plus 100 would
    // end one past it, so these two rows mark the point where holding begins.
    const Case cases[] = {
        {0, 100, 100},
        {2147483600, 100, INT32_MAX},  // a reward on a nearly full purse
        {INT32_MAX - 100, 100, INT32_MAX},
        {INT32_MAX - 99, 100, INT32_MAX},
        {INT32_MAX, 5, INT32_MAX},
        {INT32_MAX, INT32_MAX, INT32_MAX},
        {-50, 100, 50},
        {INT32_MAX, -1000, INT32_MAX - 1000},
        {INT32_MIN + 10, -100, INT32_MIN},
        {INT32_MIN, INT32_MIN, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.amount));
        EXPECT_EQ(saturatingAdd(c.start, c.amount), c.result);
        // A new store per case keeps results apart. The start value is written first, so the
        // second check covers reading, adding and writing back under a key.
        Store store;
        Log log;
        store.open("", log);
        store.setInt("totalCash", c.start);
        addToCount(store, "totalCash", c.amount);
        EXPECT_EQ(store.getInt("totalCash"), c.result);
    }
}

TEST(CountsTest, AnAbsentCountStartsAtZero) {
    Store store;
    Log log;
    store.open("", log);
    // Nothing is set under this key beforehand, so 5 means that the missing value counted as 0.
    addToCount(store, "Completedscore", 5);
    EXPECT_EQ(store.getInt("Completedscore"), 5);
}

}  // namespace
}  // namespace fg
