/*
 * Parse turns rows of word, reading and two y or n answers, parted by tabs, into verdicts that Of
 * looks up by word and reading together, and it reports a misshapen row through the error string.
 */
#include "edict_words/review.h"

#include <gtest/gtest.h>

namespace wadorimina::edict_words {
namespace {

TEST(Review, AWordIsKnownOnlyWhereBothPassesSaidYes) {
  std::string error;
  const Review review = Review::Parse(
      "# 言葉 読み A B\n"
      "犬\tいぬ\ty\ty\n"
      "\n"
      "ざぜん\tざぜん\ty\tn\n"
      "正午\tしょうご\tn\ty\n"
      "データ\tでーた\tn\tn\r\n",
      &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(review.size(), 4u);
  const struct {
    const char* word;
    const char* reading;
    Review::Verdict expected;
  } kCases[] = {
      {"犬", "いぬ", Review::Verdict::kKnown},
      {"ざぜん", "ざぜん", Review::Verdict::kUnknown},
      {"正午", "しょうご", Review::Verdict::kUnknown},
      {"データ", "でーた", Review::Verdict::kUnknown},
      // The writing is part of the key: another writing is not judged.
      {"いぬ", "いぬ", Review::Verdict::kUnjudged},
      {"ねこ", "ねこ", Review::Verdict::kUnjudged},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(review.Of(c.word, c.reading), c.expected) << c.word;
  }
}

TEST(Review, AMisshapenLineIsNamedAndNothingIsJudged) {
  for (const char* text : {"犬\tいぬ\ty\n", "犬\tいぬ\ty\tmaybe\n",
                           "\tいぬ\ty\ty\n", "犬\tいぬ\ty\ty\tn\n"}) {
    std::string error;
    const Review review =
        Review::Parse(std::string("ねこ\tねこ\ty\ty\n") + text, &error);
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << text << " gave " << error;
    EXPECT_EQ(review.size(), 0u) << text;
  }
}

}  // namespace
}  // namespace wadorimina::edict_words
