#include "tool/platform/json_nesting.h"

#include <gtest/gtest.h>

#include <string>

TEST(JsonNesting, CountsBracketsOutsideStringsOnly) {
  struct case_ {
    std::string text;
    size_t limit;
    bool within;
  };
  const case_ cases[] = {
      {"{}", 1, true},
      {"{\"a\":[1]}", 1, false},
      {"{\"a\":[1]}", 2, true},
      {"[[],[],[]]", 2, true},        // siblings do not add up
      {"\"[[[[\"", 1, true},          // inside a string
      {"[\"\\\"[[[\"]", 1, true},     // an escaped quote keeps the string open
      {"[\"\\\\\",[[]]]", 2, false},  // an escaped backslash ends before the quote
      {"]]]][", 1, true},             // closers first do not go below zero
      {"not json at all", 0, true},
  };
  for (const case_& c : cases)
    EXPECT_EQ(json_nested_within(c.text, c.limit), c.within) << c.text;
}

TEST(JsonNesting, AMillionDeepIsRefusedWithoutRecursion) {
  const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
  EXPECT_FALSE(json_nested_within(deep));
  EXPECT_TRUE(json_nested_within(std::string(json_nesting_limit, '{')));
}
