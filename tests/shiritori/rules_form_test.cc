/*
 * Covers the way from text typed into the rule boxes to stored settings. The number parser is
 * tried alone on a table of strings; then a form is filled from a sample Settings, edited as a
 * player would edit it, and taken back. LoadRuleForm turns numbers into text and flags into 0 or
 * 1, and TakeRuleForm reverses that, storing the rules or, when a number box is bad, leaving the
 * settings as they were. The expectations read the values of SampleSettings back, so a change
 * there must be followed in the tests.
 */
#include "shiritori/rules_form.h"

#include <gtest/gtest.h>

namespace wadorimina::shiritori {
namespace {

TEST(ParseRuleNumberTest, WholeDecimalNumbersWithinRange) {
  struct {
    const char* text;
    int min;
    int max;
    std::optional<int> expected;
  } kCases[] = {
      {"5", 0, 20, 5},
      {"007", 0, 20, 7},
      {"0", 0, 20, 0},
      {"20", 0, 20, 20},
      {"21", 0, 20, std::nullopt},
      {"0", 1, 1000, std::nullopt},
      {"1", 1, 1000, 1},
      {"1000", 1, 1000, 1000},
      {"1001", 1, 1000, std::nullopt},
      {"", 0, 20, std::nullopt},
      {" 5", 0, 20, std::nullopt},
      {"5 ", 0, 20, std::nullopt},
      {"+5", 0, 20, std::nullopt},
      {"-0", 0, 20, std::nullopt},
      {"1e1", 0, 20, std::nullopt},
      {"3.0", 0, 20, std::nullopt},
      {"５", 0, 20, std::nullopt},  // full-width digit, e.g. pasted
      {"abc", 0, 20, std::nullopt},
      {"000000000000000000000000012", 0, 20, 12},
      {"99999999999999999999999", 1, 1000, std::nullopt},  // no overflow
      {"65537", 1, 1000, std::nullopt},  // would wrap to 1 in 16 bits
  };
  for (const auto& c : kCases) {
    const auto got = ParseRuleNumber(c.text, c.min, c.max);
    // Copying the result into an optional<int> lets a refusal and a number go through one
    // comparison, whatever integer type the parser returns.
    EXPECT_EQ(got ? std::optional<int>(*got) : std::nullopt, c.expected)
        << '"' << c.text << "\" in [" << c.min << ", " << c.max << "]";
  }
}

// Neighbouring flags differ, so a box filled from the field next to it fails the load test.
store::Settings SampleSettings() {
  store::Settings s;
  s.MyName = "ぽりん";
  s.YourName = "ぱむ";
  s.CntCapital = 3;
  s.Limit = 50;
  s.Saki = true;
  s.SaySame = false;
  s.Say_N = true;
  s.SayMoji = false;
  s.Forget = true;
  s.NounOnly = false;
  s.Tsuyosa = store::Strength::kEasy;
  return s;
}

TEST(RuleFormTest, LoadShowsSettingsAndNames) {
  const RuleForm form = LoadRuleForm(SampleSettings());
  EXPECT_EQ(form.MyNameHeading, "ぽりんは");
  // The two captions carry different names, MyName here and YourName below, so swapping them
  // fails.
  EXPECT_EQ(form.SakiCaption, "ぽりんが先に言う");
  EXPECT_EQ(form.ForgetCaption, "ぱむの言葉を覚えない");
  EXPECT_EQ(form.CntCapital, "3");
  EXPECT_EQ(form.Limit, "50");
  EXPECT_EQ(form.Saki, 1);
  EXPECT_EQ(form.SaySame, 0);
  EXPECT_EQ(form.Say_N, 1);
  EXPECT_EQ(form.SayMoji, 0);
  EXPECT_EQ(form.Forget, 1);
  EXPECT_EQ(form.NounOnly, 0);
  EXPECT_EQ(form.Tsuyosa, store::Strength::kEasy);
}

TEST(RuleFormTest, TakeStoresEveryRuleAndOnlyThem) {
  store::Settings settings = SampleSettings();
  // HaikuMae has nothing to do with the rules; it must come through the take unchanged.
  settings.HaikuMae = "適当";
  RuleForm form = LoadRuleForm(settings);
  // Every rule gets a value unlike the sample's, such as 7 instead of 3, so a rule that was
  // skipped in storing would show its old value below.
  form.CntCapital = "007";
  form.Limit = "1000";
  form.Saki = 0;
  form.SaySame = 1;
  form.Say_N = 0;
  form.SayMoji = 1;
  form.Forget = 2;  // a greyed box is not a tick
  form.NounOnly = 1;
  form.Tsuyosa = store::Strength::kStrong;
  form.MyNameHeading = "ちがう";  // labels never flow back
  ASSERT_EQ(TakeRuleForm(form, settings), RuleCheck::kOk);
  EXPECT_EQ(settings.CntCapital, 7);
  EXPECT_EQ(settings.Limit, 1000);
  EXPECT_FALSE(settings.Saki);
  EXPECT_TRUE(settings.SaySame);
  EXPECT_FALSE(settings.Say_N);
  EXPECT_TRUE(settings.SayMoji);
  EXPECT_FALSE(settings.Forget);
  EXPECT_TRUE(settings.NounOnly);
  EXPECT_EQ(settings.Tsuyosa, store::Strength::kStrong);
  EXPECT_EQ(settings.MyName, "ぽりん");
  EXPECT_EQ(settings.HaikuMae, "適当");
}

TEST(RuleFormTest, RefusalStoresNothingAndNamesTheFirstBadBox) {
  struct {
    const char* name;
    const char* cnt_capital;
    const char* limit;
    RuleCheck expected;
  } kCases[] = {
      {"length too long", "21", "5", RuleCheck::kBadCntCapital},
      {"length empty", "", "5", RuleCheck::kBadCntCapital},
      {"both bad: length first", "x", "0", RuleCheck::kBadCntCapital},
      {"limit zero", "5", "0", RuleCheck::kBadLimit},
      {"limit too high", "5", "1001", RuleCheck::kBadLimit},
      {"limit pasted text", "5", "10回", RuleCheck::kBadLimit},
  };
  for (const auto& c : kCases) {
    const store::Settings before = SampleSettings();
    store::Settings settings = before;
    RuleForm form = LoadRuleForm(settings);
    form.CntCapital = c.cnt_capital;
    form.Limit = c.limit;
    // These edits are valid and differ from the sample, so storing even one of them before both
    // numbers have passed would be caught. The same goes for the length in the rows with a bad
    // limit: 5 is acceptable, yet the stored 3 must stay.
    form.Saki = 0;
    form.NounOnly = 1;
    form.Tsuyosa = store::Strength::kStrong;
    EXPECT_EQ(TakeRuleForm(form, settings), c.expected) << c.name;
    EXPECT_EQ(settings.CntCapital, before.CntCapital) << c.name;
    EXPECT_EQ(settings.Limit, before.Limit) << c.name;
    EXPECT_EQ(settings.Saki, before.Saki) << c.name;
    EXPECT_EQ(settings.NounOnly, before.NounOnly) << c.name;
    EXPECT_EQ(settings.Tsuyosa, before.Tsuyosa) << c.name;
  }
}

// The ranges quoted to the player must match the limits the refusal cases run into, where 21 and
// 1001 are too high.
TEST(RuleFormTest, Messages) {
  EXPECT_EQ(RuleCheckMessage(RuleCheck::kBadCntCapital),
            "０～２０しか指定できない(;_;)");
  EXPECT_EQ(RuleCheckMessage(RuleCheck::kBadLimit),
            "１～１０００しか指定できない(;_;)");
}

}  // namespace
}  // namespace wadorimina::shiritori
