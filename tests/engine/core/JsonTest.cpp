/*
 * Feeds short texts to ParseJson and checks the optional result: number kinds, comments, malformed
 * input and very deep nesting.
 */
#include "engine/core/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(Json, NumbersKeepTheKindTheyWereWrittenWith) {
  const auto json = ParseJson(R"({"i": 5, "n": -5, "f": 5.0, "e": 5e0, "big": 18446744073709551616})");
  ASSERT_TRUE(json);
  EXPECT_TRUE((*json)["i"].is_number_integer());
  EXPECT_TRUE((*json)["n"].is_number_integer());
  EXPECT_FALSE((*json)["i"].is_number_float());
  EXPECT_TRUE((*json)["f"].is_number_float());
  EXPECT_TRUE((*json)["e"].is_number_float());
  EXPECT_TRUE((*json)["big"].is_number_float());  // beyond 64 bits
  EXPECT_EQ((*json)["f"].dump(), "5.0");
  EXPECT_EQ((*json)["i"].dump(), "5");
}

TEST(Json, CommentsAreSkippedUnlessRefused) {
  const std::string text = "{ // a note\n \"a\": /* one */ 1 }";
  ASSERT_TRUE(ParseJson(text));
  EXPECT_EQ((*ParseJson(text))["a"], 1);
  // False as the second argument refuses comments, so the same text gives nothing.
  EXPECT_FALSE(ParseJson(text, false));
}

TEST(Json, TextThatIsNotOneValueGivesNothing) {
  // Among these are a trailing comma, a second value, a missing colon and a byte that is not valid
  // UTF-8.
  for (const char* text : {"", "{", "[1,]", "nul", "1 2", "{\"a\" 1}", "\"\xff\"", "/* open"}) {
    EXPECT_FALSE(ParseJson(text)) << text;
  }
}

TEST(Json, DeepNestingDoesNotExhaustTheStack) {
  // One call per level would need 100000 stack frames, both for parsing and for destroying the
  // value when the test ends.
  const int depth = 100000;
  const auto json = ParseJson(std::string(depth, '[') + std::string(depth, ']'));
  ASSERT_TRUE(json);
  EXPECT_TRUE(json->is_array());
}

}  // namespace
}  // namespace engine
