/*
 * Parses JSON texts and checks three outcomes: the same value as the library for ordinary input, a
 * cut value with the places named when nesting passes 100 levels, and a position without a value
 * for a syntax error. Deep input comes from a helper that nests objects and lists, or from plain
 * runs of brackets.
 */
#include "engine/core/json_parse.h"

#include <gtest/gtest.h>

#include <string>

namespace bistro {
namespace {

// A chain of `depth` objects, each the only child of the one before: {"name":"A","children":[{...}]}.
std::string Chain(int depth) {
  std::string text;
  // One round opens an object and a list, so a chain of depth 50 nests 100 containers. The
  // innermost list stays empty.
  for (int i = 0; i < depth; ++i) text += R"({"name":"A","children":[)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

TEST(JsonParse, BuildsWhatTheLibraryBuilds) {
  // The big number is the largest unsigned 64-bit value, which a double cannot hold exactly. The
  // repeated key must resolve as it does in the library.
  const char* texts[] = {
      R"({"name":"Level","position":[0,1.5,-2],"on":true,"off":null,"n":-7,"big":18446744073709551615,
          "children":[{"name":"A"},[1,[2,[3]]],"x"],"dup":1,"dup":2})",
      "[]", "{}", "3", "\"text\"", R"([{"a":{"b":{"c":[]}}}, {}])",
  };
  for (const char* text : texts) {
    JsonParse p = ParseJson(text);
    EXPECT_TRUE(p.ok()) << text;
    EXPECT_EQ(p.value, Json::parse(text)) << text;
  }
}

TEST(JsonParse, ADeepDocumentIsCutAtTheBoundAndThePlaceNamed) {
  // Deep enough to overflow the stack of anything that walks it recursively.
  JsonParse p = ParseJson(Chain(20000) + "\n");
  EXPECT_TRUE(p.syntaxError.empty());
  ASSERT_EQ(p.tooDeep.size(), 1u);
  const JsonTooDeep& at = p.tooDeep[0];
  // Each object and each children list is a level: the 50th object's list is the 100th container.
  EXPECT_EQ(at.names.size(), 50u);
  EXPECT_EQ(at.names.front(), "A");
  // The cut container is the 51st object. Each of the 50 objects above it adds a member key and a
  // list index to the path, which makes 100 keys.
  ASSERT_EQ(at.keys.size(), 100u);
  EXPECT_EQ(at.keys[0], "children");
  EXPECT_EQ(at.keys[1], "[0]");
  EXPECT_EQ(JsonKeyPath({at.keys.begin(), at.keys.begin() + 4}), "children[0].children[0]");

  int depth = 0;
  // Goes from object to first child, two levels a step. The 50th object's list is left empty by
  // the cut, so the walk takes 49 steps and counts 98.
  for (const Json* j = &p.value; j->is_object() && j->contains("children") && !(*j)["children"].empty();
       j = &(*j)["children"][0])
    depth += 2;
  EXPECT_EQ(depth, 98) << "the kept part stops at the bound";
  Json copy = p.value;  // copying and printing recurse: they must not overflow
  EXPECT_FALSE(copy.dump().empty());
}

TEST(JsonParse, EveryDeepPlaceIsNamedButTheRestIsKept) {
  // 120 levels pass the bound in both spots. The root object is level 1, so the array under
  // "first" starts at level 2 and the one inside "list" at level 3.
  std::string deep = std::string(120, '[') + std::string(120, ']');
  JsonParse p = ParseJson(R"({"keep": 1, "first": )" + deep + R"(, "list": [0, )" + deep + R"(], "after": "x"})");
  ASSERT_EQ(p.tooDeep.size(), 2u);
  EXPECT_EQ(JsonKeyPath(p.tooDeep[0].keys).substr(0, 9), "first[0][");
  EXPECT_EQ(JsonKeyPath(p.tooDeep[1].keys).substr(0, 10), "list[1][0]");
  EXPECT_EQ(p.value["keep"], 1);
  EXPECT_EQ(p.value["after"], "x");
  EXPECT_EQ(p.value["list"][0], 0);
  EXPECT_EQ(ParseJson(Chain(50)).tooDeep.size(), 0u) << "100 levels are allowed";
  EXPECT_EQ(ParseJson(Chain(51)).tooDeep.size(), 1u);
}

TEST(JsonParse, ASyntaxErrorGivesThePlaceAndNoValue) {
  JsonParse p = ParseJson("{\n  \"name\": \"A\",\n}");
  EXPECT_TRUE(p.value.is_discarded());
  EXPECT_NE(p.syntaxError.find("line 3, column 1"), std::string::npos) << p.syntaxError;
  EXPECT_FALSE(ParseJson("{\"a\": 1 // note\n}").ok()) << "comments are not JSON";
  JsonParse c = ParseJson("{\"a\": 1 // note\n}", /*ignoreComments=*/true);
  EXPECT_TRUE(c.ok());
  EXPECT_EQ(c.value["a"], 1);
  EXPECT_FALSE(ParseJson("").ok());
  EXPECT_FALSE(ParseJson(std::string(20000, '[')).ok()) << "unclosed";
}

}  // namespace
}  // namespace bistro
