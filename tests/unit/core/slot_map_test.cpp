/*
 * Checks that a SlotMap handle finds its value until removal and stays stale after the slot is
 * filled again. One map is carried through insertion, removal, reuse and iteration, so later
 * checks depend on earlier steps.
 */
#include "engine/core/slot_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Handle;
using engine::SlotMap;

TEST(SlotMap, AHandleOutlivesItsValueButNeverReachesTheNextOneInTheSlot) {
    SlotMap<std::string> map;
    const Handle first = map.Insert("first");
    const Handle second = map.Insert("second");
    EXPECT_EQ(*map.Get(first), "first");
    EXPECT_TRUE(map.Remove(first));
    EXPECT_FALSE(map.Remove(first)) << "already gone";
    EXPECT_EQ(map.Get(first), nullptr);

    const Handle reused = map.Insert("third");
    EXPECT_EQ(reused.index, first.index) << "the freed slot is taken again";
    EXPECT_NE(reused, first);
    EXPECT_EQ(map.Get(first), nullptr) << "the old handle stays stale";
    EXPECT_EQ(*map.Get(reused), "third");
    EXPECT_EQ(map.Get(Handle{}), nullptr) << "the empty handle names nothing";
    // An index beyond the slots in use gives null as well.
    EXPECT_EQ(map.Get(Handle{99, 1}), nullptr);
    // Two are left: "third", in the slot of "first", and "second".
    EXPECT_EQ(map.Size(), 2u);

    std::vector<std::string> seen;
    map.ForEach([&](Handle h, std::string& value) {
        EXPECT_EQ(map.Get(h), &value);
        seen.push_back(value);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"third", "second"})) << "in slot order";
    EXPECT_EQ(*map.Get(second), "second");
}

}  // namespace
