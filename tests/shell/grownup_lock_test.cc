// The grown-up's question: always answerable, never the same twice running,
// and asked only while the lock is on.
#include "shell/grownup_lock.h"

#include <gtest/gtest.h>

#include "shell/app_context.h"
#include "shell/scripted_services.h"

namespace wadorimina::shell {
namespace {

// Runs 2000 questions from each of three fixed seeds, so a failure repeats exactly. Each question
// becomes the last one handed to the next call, which is how a repeat would show; the first is
// compared with a default question.
TEST(GrownupQuestion, ManyQuestionsAreAnswerableAndNeverRepeatTheLast) {
  for (std::uint64_t seed : {1u, 2u, 99u}) {
    Random random(seed);
    GrownupQuestion last;
    int sums = 0, products = 0;
    for (int i = 0; i < 2000; ++i) {
      const GrownupQuestion q = NextGrownupQuestion(random, last);
      ASSERT_FALSE(q == last);
      last = q;
      ASSERT_GE(q.left, 10);
      ASSERT_LE(q.left, 99);
      if (q.product) {
        ++products;
        ASSERT_GE(q.right, 3);
        ASSERT_LE(q.right, 9);
      } else {
        ++sums;
        ASSERT_GE(q.right, 10);
        ASSERT_LE(q.right, 99);
        // The ones carry.
        ASSERT_GE(q.left % 10 + q.right % 10, 10) << q.left << "+" << q.right;
      }
      // Both kinds reach 30 at the least: 10 × 3 is 30, and a sum whose ones carry has tens of at
      // least 10 + 10 and ones of at least 10, as in 11 + 19.
      ASSERT_GE(q.Answer(), 30);
      ASSERT_TRUE(AnswersGrownupQuestion(q, std::to_string(q.Answer())));
    }
    // A loose bound: out of 2000 questions each kind must come up more than a quarter of the time,
    // so neither is crowded out.
    EXPECT_GT(sums, 500);
    EXPECT_GT(products, 500);
  }
}

TEST(GrownupQuestion, TypedAnswers) {
  const GrownupQuestion q{47, 38, false};  // 85
  struct {
    const char* typed;
    bool right;
  } cases[] = {
      {"85", true},   {"８５", true}, {" 85 ", true},  {"　８5　", true},
      {"085", true},  {"84", false},  {"", false},     {"８５点", false},
      {"8 5", false}, {"-85", false}, {"85.0", false}, {"9999999", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnswersGrownupQuestion(q, c.typed), c.right) << c.typed;
  }
  // The third field picks the product: 23 × 7 is 161, where the sum would be 30.
  EXPECT_TRUE(AnswersGrownupQuestion({23, 7, true}, "161"));
}

TEST(GrownupQuestion, TextShowsTheSumInFullWidthDigits) {
  const std::string sum = GrownupQuestionText({47, 38, false});
  EXPECT_NE(sum.find("４７ ＋ ３８ ＝"), std::string::npos) << sum;
  EXPECT_NE(GrownupQuestionText({23, 7, true}).find("２３ × ７ ＝"),
            std::string::npos);
}

TEST(GrownupLets, AsksOnlyWhileTheLockIsOnAndLetsOnlyTheRightAnswer) {
  ScriptedServices services;
  AppContext app;
  app.services = &services;
  EXPECT_TRUE(GrownupLets(app));
  EXPECT_TRUE(services.digit_questions.empty());

  app.settings.GrownupsOnly = true;
  EXPECT_FALSE(GrownupLets(app));  // cancelled: the empty queue
  services.digit_answers = {"1"};
  EXPECT_FALSE(GrownupLets(app));  // wrong
  EXPECT_EQ(services.beeps, 1);
  ASSERT_EQ(services.digit_questions.size(), 2u);
  // A cancelled question is not put again: the next call asks a different one.
  EXPECT_NE(services.digit_questions[0], services.digit_questions[1]);
  // The right answer, worked out from the question the box shows.
  services.answer_digits = [](const std::string&) {
    return std::optional(std::to_string(LastGrownupQuestion().Answer()));
  };
  EXPECT_TRUE(GrownupLets(app));
  EXPECT_EQ(services.beeps, 1);
  // Turning the lock on asks too.
  app.settings.GrownupsOnly = false;
  // The callback set above still gives right answers, so the queued cancel has to be taken before
  // it for the refusal below.
  services.digit_answers = {std::nullopt};
  EXPECT_FALSE(GrownupLets(app, true));
  // Four questions in all: cancelled, wrong, right and this one. The very first call, with the
  // lock off, added none.
  ASSERT_EQ(services.digit_questions.size(), 4u);
  for (std::size_t i = 1; i < services.digit_questions.size(); ++i) {
    EXPECT_NE(services.digit_questions[i], services.digit_questions[i - 1]);
  }
}

}  // namespace
}  // namespace wadorimina::shell
