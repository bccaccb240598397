#include "registration/picture_names.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wadorimina::registration {
namespace {

std::vector<std::string> Found(const char* query, std::size_t most = 100) {
  std::vector<std::string> pictures;
  for (const PictureName* p : FindPictures(query, most)) {
    pictures.push_back(p->picture);
  }
  return pictures;
}

bool Has(const std::vector<std::string>& v, const char* picture) {
  return std::find(v.begin(), v.end(), picture) != v.end();
}

TEST(PictureNamesTest, FoundByNameOrKeywordInEitherKana) {
  EXPECT_GT(PictureNames().size(), 1000u);
  // ネコ is the cat's name; ねこ finds it as well.
  EXPECT_TRUE(Has(Found("ねこ"), "🐈"));
  EXPECT_TRUE(Has(Found("ネコ"), "🐈"));
  // 犬 is a keyword of the dog, not its name.
  EXPECT_TRUE(Has(Found("犬"), "🐕"));
  // Names first: the apple whose name holds りんご before its keywords'.
  const auto apples = Found("リンゴ");
  ASSERT_FALSE(apples.empty());
  EXPECT_TRUE(apples.front() == "🍎" || apples.front() == "🍏");
  EXPECT_EQ(Found("ねこ", 2).size(), 2u);
  EXPECT_TRUE(Found("").empty());
  EXPECT_TRUE(Found("ぬぬぬぬぬ").empty());
}

}  // namespace
}  // namespace wadorimina::registration
