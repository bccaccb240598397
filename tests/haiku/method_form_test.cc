// The haiku method screen's form without widgets: what it shows, when it
// asks before saving, and what it stores.
#include "haiku/method_form.h"

#include <gtest/gtest.h>

namespace wadorimina::haiku {
namespace {

TEST(MethodFormTest, AsksOnlyWhenTwoOrThreeSegmentsNameASeasonWord) {
  struct {
    const char* mae;
    const char* naka;
    const char* ato;
    bool asks;
  } kCases[] = {
      {"(なし)", "(なし)", "(なし)", false},
      {"春", "(なし)", "(なし)", false},  // one named, none ignored
      {"(無視)", "秋", "(なし)", false},  // one named beside an ignored
      {"(無視)", "(無視)", "(無視)", false},
      {"春", "夏", "(なし)", true},
      {"(無視)", "冬", "冬", true},  // the same word twice counts twice
      {"今の季節", "春", "秋", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.mae) + c.naka + c.ato);
    MethodForm form;
    form.MaeKigo = c.mae;
    form.NakaKigo = c.naka;
    form.AtoKigo = c.ato;
    EXPECT_EQ(NamesSeasonWordsTwice(form), c.asks);
  }
}

TEST(MethodFormTest, LoadsAndTakesTheSixTextsAsTheyAre) {
  store::Settings settings;
  settings.HaikuMae = "一語";
  settings.HaikuNaka = "3の4";
  settings.HaikuAto = "～よ";
  settings.MaeKigo = "(なし)";
  settings.NakaKigo = "夏";
  settings.AtoKigo = "(無視)";
  settings.MyName = "ぽりん";
  MethodForm form = LoadMethodForm(settings);
  EXPECT_EQ(form.HaikuMae, "一語");
  EXPECT_EQ(form.HaikuNaka, "3の4");
  EXPECT_EQ(form.HaikuAto, "～よ");
  EXPECT_EQ(form.MaeKigo, "(なし)");
  EXPECT_EQ(form.NakaKigo, "夏");
  EXPECT_EQ(form.AtoKigo, "(無視)");

  // A text no list offers is stored unchecked; other fields stay.
  form.HaikuMae = "どこにもない方法";
  form.AtoKigo = "";
  TakeMethodForm(form, settings);
  EXPECT_EQ(settings.HaikuMae, "どこにもない方法");
  EXPECT_EQ(settings.AtoKigo, "");
  EXPECT_EQ(settings.NakaKigo, "夏");
  EXPECT_EQ(settings.MyName, "ぽりん");
}

}  // namespace
}  // namespace wadorimina::haiku
