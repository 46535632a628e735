#include "tool/platform/json_depth.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JsonDepth, CountsOnlyTheBracketsThatNest) {
  const struct {
    std::string text;
    size_t limit;
    bool within;
  } cases[] = {
      {"{}", 1, true},
      {"{\"a\": [1, {\"b\": 2}]}", 3, true},
      {"{\"a\": [1, {\"b\": 2}]}", 2, false},
      {"[][][][]", 1, true},  // side by side, not nested
      {"\"[[[[{{{{\"", 0, true},
      {"[\"\\\"[[[\"]", 1, true},      // an escaped quote does not end the string
      {"[\"\\\\\", [[]]]", 2, false},  // an escaped backslash does not escape the quote
      {"]]]]}}}}[", 1, true},          // stray closers do not make room
      {"[[[", 2, false},               // unfinished, still too deep
  };
  for (const auto& c : cases)
    EXPECT_EQ(json_depth_within(c.text, c.limit), c.within) << c.text << " " << c.limit;
}

TEST(JsonDepth, AMillionLevelsAreRefusedWithoutRecursion) {
  EXPECT_FALSE(json_depth_within(std::string(1000000, '[')));
  EXPECT_FALSE(json_depth_within(std::string(70000, '{') + std::string(70000, '}')));
  EXPECT_TRUE(json_depth_within(std::string(json_depth_limit, '[') +
                                std::string(json_depth_limit, ']')));
}

}  // namespace
