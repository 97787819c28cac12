/*
 * Takes a restaurant record through its JSON codec both ways: a good one must come back equal to
 * what was read, and a bad one must be refused whole.
 */
#include "game/levels/restaurant.h"

#include <gtest/gtest.h>

#include "engine/core/field_json.h"

namespace bistro::testing {
namespace {

TEST(RestaurantTest, ReadsAndWritesItsRecord) {
  const Json j = Json::parse(R"({"restaurantName": "海边小馆", "days": [{"numCustomers": 8}, {"numCustomers": 12}]})");
  Restaurant r;
  std::string expected;
  ASSERT_TRUE(json_field::Codec<Restaurant>::Read(j, r, expected));
  EXPECT_EQ(r.restaurantName, "海边小馆");
  ASSERT_EQ(r.days.size(), 2u);
  EXPECT_EQ(r.days[1].numCustomers, 12);
  EXPECT_EQ(json_field::Codec<Restaurant>::Write(r), j);
}

TEST(RestaurantTest, ABadRecordChangesNothingAndSaysWhatWasExpected) {
  // Wrong types at three depths, an unknown key, and a list in place of the record.
  for (const char* text : {R"({"days": [{"numCustomers": "many"}]})", R"({"restaurantName": 3})",
                           R"({"menu": []})", R"([1, 2])", R"({"days": {"numCustomers": 1}})"}) {
    // The name is set beforehand, so a read that fails halfway and leaves traces in it would show.
    Restaurant r;
    r.restaurantName = "kept";
    std::string expected;
    EXPECT_FALSE(json_field::Codec<Restaurant>::Read(Json::parse(text), r, expected)) << text;
    EXPECT_EQ(r.restaurantName, "kept") << text;
    EXPECT_NE(expected.find("restaurant"), std::string::npos);
  }
}

}  // namespace
}  // namespace bistro::testing
