#include "edict_words/wordnet.h"

#include <gtest/gtest.h>

namespace wadorimina::edict_words {
namespace {

// Lines of index.noun and data.noun: "dog" has two pointer symbols to skip
// before its senses, and its most frequent sense comes first.
constexpr const char* kIndex =
    "  1 This software and database is being provided to you\n"
    "dog n 2 2 @ ~ 2 1 02084071 10114209\n"
    "idea n 1 1 @ 1 1 05833840\n"
    "toy n 1 0 1 0 03964744\n";
constexpr const char* kData =
    "  1 This software and database is being provided to you\n"
    "02084071 05 n 03 dog 0 domestic_dog 0 | a member of the genus Canis\n"
    "03964744 06 n 01 plaything 0 toy 0 | an artifact designed to be played\n"
    "05833840 09 n 01 idea 0 | the content of cognition\n"
    "10114209 18 n 02 frump 0 dog 0 | a dull unattractive woman\n";

TEST(NounCategories, OfTheMostFrequentSenseOfTheGloss) {
  const NounCategories categories = NounCategories::Parse(kIndex, kData);
  struct {
    const char* gloss;
    const char* category;
  } kCases[] = {
      {"dog (Canis (lupus) familiaris)", "noun.animal"},
      {"a dog", "noun.animal"},
      {"Idea", "noun.cognition"},
      // A phrase WordNet lacks falls back to its last word.
      {"stuffed toy", "noun.artifact"},
      {"frisbee", ""},
      {"", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(categories.Of(c.gloss), c.category) << c.gloss;
  }
  EXPECT_TRUE(NounCategories::IsAbstract("noun.cognition"));
  EXPECT_FALSE(NounCategories::IsAbstract("noun.animal"));
}

}  // namespace
}  // namespace wadorimina::edict_words
