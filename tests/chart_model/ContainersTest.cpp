/*
 * Checks the chart model's containers on their own, without a host or a component. The table tests
 * rely on numbering from 1, with 0 standing for "not found", and on a cursor that searching,
 * replacing and iterating share. The text tests cover null input, the two options and the length
 * limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "chart/model/Containers.h"

namespace kv::chart {
namespace {

TEST(DynArray, NumbersFromOneAndGrowsByTwenty) {
    DynArray<int> table;
    EXPECT_EQ(table.Capacity(), 20);
    // The first 20 values fill the starting capacity, and the 21st makes the table grow to 40.
    for (int i = 1; i <= 21; ++i) ASSERT_TRUE(table.Append(i * 10));
    EXPECT_EQ(table.Count(), 21);
    EXPECT_EQ(table.Capacity(), 40);
    EXPECT_EQ(*table.Element(1), 10);
    EXPECT_EQ(*table.Element(21), 210);
    EXPECT_EQ(table.Element(0), nullptr);
    EXPECT_EQ(table.Element(22), nullptr);
    EXPECT_EQ(table.Element(-1), nullptr);
}

TEST(DynArray, RemoveMovesLaterElementsDown) {
    DynArray<int> table;
    for (int v : {1, 2, 3, 4}) table.Append(v);
    EXPECT_FALSE(table.RemoveAt(0));
    EXPECT_FALSE(table.RemoveAt(5));
    // Removing position 2 from 1, 2, 3, 4 leaves 1, 3, 4, so element 2 now reads 3.
    EXPECT_TRUE(table.RemoveAt(2));
    ASSERT_EQ(table.Count(), 3);
    EXPECT_EQ(*table.Element(2), 3);
    EXPECT_TRUE(table.Remove([](int v) { return v == 4; }));
    EXPECT_EQ(table.Count(), 2);
    EXPECT_FALSE(table.Remove([](int v) { return v == 99; }));
}

TEST(DynArray, FindSetsTheCursorAndIterationWalksEveryElement) {
    DynArray<int> table;
    for (int v : {5, 6, 7, 6}) table.Append(v);
    // The first of the two sixes is found, at position 2, and the cursor stays there, so
    // SetCurrent replaces that one and leaves the six at position 4.
    EXPECT_EQ(table.Find([](int v) { return v == 6; }), 2);
    EXPECT_EQ(table.Cursor(), 2);
    EXPECT_TRUE(table.SetCurrent(60));
    EXPECT_EQ(*table.Element(2), 60);
    EXPECT_EQ(table.Find([](int v) { return v == 42; }), 0);
    int sum = 0;
    // Reset has to come first because the search above used the same cursor; Next then moves onto
    // element 1 before it is read.
    for (table.Reset(); table.Next();) sum += *table.Current();
    EXPECT_EQ(sum, 5 + 60 + 7 + 6);
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.Capacity(), 20);
    table.SetCursor(1);
    EXPECT_FALSE(table.SetCurrent(1));
}

TEST(DynArray, RefusesToGrowPastTheSixteenBitLimit) {
    DynArray<char> table;
    for (std::uint32_t i = 0; i < kMaxTableCount; ++i) ASSERT_TRUE(table.Append('x'));
    EXPECT_FALSE(table.Append('y'));
    EXPECT_EQ(table.Count(), kMaxTableCount);
}

TEST(PtrArray, OwnsWhatItHolds) {
    PtrArray<std::string> table;
    table.Append(std::make_unique<std::string>("a"));
    table.Append(std::make_unique<std::string>("b"));
    table.RemoveAt(1);
    // Element gives a pointer to the slot and the slot holds the owning pointer, hence two
    // dereferences.
    EXPECT_EQ(**table.Element(1), "b");
}

TEST(TextValue, NullAndOptions) {
    struct Case {
        const char* assigned;
        std::uint16_t options;
        const char* expected;  // null: Get() gives null
    };
    const Case cases[] = {
        {nullptr, 0, nullptr},
        {nullptr, TextValue::kNullAsEmpty, ""},
        {"abc  ", 0, "abc  "},
        {"abc  ", TextValue::kTrimTrailingBlanks, "abc"},
        {"   ", TextValue::kTrimTrailingBlanks, ""},
    };
    for (const Case& c : cases) {
        TextValue text(c.assigned, c.options);
        if (c.expected == nullptr) {
            EXPECT_EQ(text.Get(), nullptr);
            EXPECT_EQ(text.Length(), 0u);
        } else {
            EXPECT_STREQ(text.Get(), c.expected);
        }
    }
}

TEST(TextValue, NullSourceChangesNothingAndCopiesAreDeep) {
    TextValue text("keep");
    // Assigning null keeps the old text, whereas constructing from null without options makes
    // Get() return null.
    text.Assign(nullptr);
    EXPECT_STREQ(text.Text(), "keep");
    TextValue copy = text;
    text.Assign("changed");
    EXPECT_STREQ(copy.Text(), "keep");
}

TEST(TextValue, VeryLongTextsAreCutToTheLimit) {
    std::string huge(kMaxTextLength + 100, 'z');
    TextValue text(huge.c_str());
    EXPECT_EQ(text.Length(), kMaxTextLength);
}

}  // namespace
}  // namespace kv::chart
