#include "engine/platform/JsonInput.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

std::string Nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonInput, NestingUpToTheLimitParsesAndDeeperIsRefused) {
  EXPECT_TRUE(ParseJsonInput(Nested(kJsonInputMaxDepth)).value);
  const JsonInput deeper = ParseJsonInput(Nested(kJsonInputMaxDepth + 1));
  EXPECT_FALSE(deeper.value);
  EXPECT_EQ(deeper.error, "nested deeper than 128 levels");
  // Objects count as arrays do, and a deep document is refused without
  // walking it (this one would exhaust any recursive reader's stack).
  EXPECT_FALSE(ParseJsonInput(R"({"a": {"b": [1]}})", {.maxDepth = 2}).value);
  EXPECT_TRUE(ParseJsonInput(R"({"a": {"b": 1}})", {.maxDepth = 2}).value);
  EXPECT_EQ(ParseJsonInput(Nested(1000000)).error, "nested deeper than 128 levels");
}

TEST(JsonInput, ASyntaxErrorNamesItsLineAndColumn) {
  const JsonInput bad = ParseJsonInput("{\n  \"a\": tru }");
  EXPECT_FALSE(bad.value);
  EXPECT_TRUE(bad.error.starts_with("line 2, column 11: syntax error")) << bad.error;
  EXPECT_EQ(bad.position, "line 2, column 11");
  for (const char* text : {"", "{", "[1,]", "1 2", "\"\xff\""}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseJsonInput(text).value);
    EXPECT_FALSE(ParseJsonInput(text).error.empty());
  }
}

TEST(JsonInput, CommentsOnlyWhenAsked) {
  const std::string text = "{ // a note\n \"a\": 1 }";
  EXPECT_FALSE(ParseJsonInput(text).value);
  const JsonInput commented = ParseJsonInput(text, {.allowComments = true});
  ASSERT_TRUE(commented.value);
  EXPECT_EQ((*commented.value)["a"], 1);
  EXPECT_TRUE(commented.error.empty());
}

}  // namespace
}  // namespace engine
