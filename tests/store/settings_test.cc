/*
 * Loads the settings record from a fresh temporary data file, saves it, and compares both the
 * record's fields and the rows behind them. A load takes each key from the settings table, asks
 * the defaults table only when the row is missing, and then falls back on a value of its own; a
 * key that had no row gets one. A save changes existing rows and adds none, so the tests load once
 * before they save. Text is kept in two layers, where a missing row and a row holding Null are
 * different cases.
 */
#include "store/settings.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "store/store_test_access.h"
#include "support/temp_data_file.h"

namespace wadorimina::store {
namespace {

using testing::TempDataFile;

// Ｔ環境オリジナル with a default for every key but the two names.
void FillDefaults(Store& s) {
  // つよさ, 声で読む and 大きい文字 have no entry here, so after this a load still takes these from its
  // built-in values.
  const std::pair<const char*, const char*> kDefaults[] = {
      {"言葉の文字数", "0"},       {"先攻", "True"},
      {"何回続ける", "50"},        {"同じ言葉を言う", "False"},
      {"んを言う", "False"},       {"文字数外を言う", "True"},
      {"俳句１段落", "適当"},      {"俳句２段落", "一語"},
      {"俳句３段落", "適当"},      {"俳句１季語", "春"},
      {"俳句２季語", "(なし)"},    {"俳句３季語", "(なし)"},
      {"言葉を覚えない", "False"}, {"名詞しか言わない", "True"},
      {"最終コントロール", "2"},   {"開始時画面", "メニュー"},
  };
  for (const auto& [key, value] : kDefaults) {
    s.PutDefaultSetting(key, std::string(value));
  }
}

// With no rows at all, each field must come from a fallback, and the load must leave the table
// complete.
TEST(LoadSettings, EmptyTableGetsARowForEveryKeyFromTheDefaults) {
  TempDataFile f;
  FillDefaults(f.store());
  Settings s;
  LoadSettings(f.store(), s);

  // FindSetting is true when the row exists, even if its content is Null.
  for (std::string_view key : kSettingKeys) {
    EXPECT_TRUE(f.store().FindSetting(key)) << key;
  }
  // The same count as the key list shows that no row is added for a key outside the list.
  EXPECT_EQ(store::StoreTestAccess::Database(f.store())
                .execAndGet("SELECT count(*) FROM Ｔ環境")
                .getInt(),
            static_cast<int>(kSettingKeys.size()));
  // FillDefaults has no entry for the two names, so these values come from the loader itself.
  EXPECT_EQ(s.MyName, "ぽりん");
  EXPECT_EQ(s.YourName, "ぱむ");
  EXPECT_EQ(s.CntCapital, 0);
  EXPECT_TRUE(s.Saki);
  EXPECT_EQ(s.Limit, 50);
  EXPECT_FALSE(s.SaySame);
  EXPECT_TRUE(s.SayMoji);
  EXPECT_EQ(s.HaikuNaka, "一語");
  EXPECT_EQ(s.MaeKigo, "春");
  EXPECT_TRUE(s.NounOnly);
  EXPECT_EQ(s.LastControl, "2");
  EXPECT_EQ(s.StartForm, "メニュー");
  // The first star needs a row, the second needs content that is not Null.
  EXPECT_EQ(**f.store().FindSetting("ぼくの名前"), "ぽりん");
}

TEST(SaveSettings, EmptyTextSettingIsDeletedAndComesBackFromDefaults) {
  TempDataFile f;
  FillDefaults(f.store());
  Settings s;
  // This load creates the rows; without it the save below would have nothing to change.
  LoadSettings(f.store(), s);
  s.MaeKigo = "";
  s.StartForm = "";
  SaveSettings(f.store(), s);
  // Emptying the season word removes its row, so the next load treats the key as missing and asks
  // the defaults table.
  EXPECT_FALSE(f.store().FindSetting("俳句１季語"));
  // The start screen and the last button keep their row, even empty.
  EXPECT_EQ(**f.store().FindSetting("開始時画面"), "");

  s.MaeKigo = "夏";  // chosen after the deletion: lives only in memory
  SaveSettings(f.store(), s);
  EXPECT_FALSE(f.store().FindSetting("俳句１季語"));

  Settings again;
  LoadSettings(f.store(), again);
  // 春 returns from the defaults because the row is gone. The start screen still has its row, so
  // its empty text wins over the default メニュー.
  EXPECT_EQ(again.MaeKigo, "春");
  EXPECT_EQ(again.StartForm, "");
}

TEST(SaveSettings, NeverAddsAMissingKey) {
  TempDataFile f;
  FillDefaults(f.store());
  Settings s;
  LoadSettings(f.store(), s);
  // The row is removed while the loaded record still holds a limit, so the save meets a field
  // without a row.
  f.store().DeleteSetting("何回続ける");
  s.Limit = 7;
  s.Saki = false;
  s.MyName = "ろぼ";
  SaveSettings(f.store(), s);
  // Limit 7 is dropped silently, while the fields whose rows exist are still written.
  EXPECT_FALSE(f.store().FindSetting("何回続ける"));
  EXPECT_EQ(**f.store().FindSetting("先攻"), "False");
  EXPECT_EQ(**f.store().FindSetting("ぼくの名前"), "ろぼ");
}

TEST(SaveSettings, RoundTripsEveryField) {
  TempDataFile f;
  Settings s;
  LoadSettings(f.store(), s);
  // The values are given by position and must follow the order in which Settings declares its
  // fields; a field added in the middle shifts those after it. No text here is empty, as saving an
  // empty one can delete its row.
  s = Settings{"ろぼ",
               "はな",
               3,
               true,
               12,
               true,
               true,
               false,
               true,
               true,
               "一語",
               "～の",
               "2の2",
               "春",
               "(なし)",
               "(無視)",
               "4",
               "しりとり",
               Strength::kStrong,
               false,
               {},
               {}};
  SaveSettings(f.store(), s);
  Settings back;
  LoadSettings(f.store(), back);
  EXPECT_EQ(back.MyName, s.MyName);
  EXPECT_EQ(back.YourName, s.YourName);
  EXPECT_EQ(back.CntCapital, 3);
  EXPECT_EQ(back.Limit, 12);
  // SayMoji is the one false value among these six, so a load that turned every switch on would
  // fail here.
  EXPECT_EQ(std::tie(back.Saki, back.SaySame, back.Say_N, back.SayMoji,
                     back.Forget, back.NounOnly),
            std::make_tuple(true, true, true, false, true, true));
  EXPECT_EQ(back.HaikuAto, "2の2");
  EXPECT_EQ(back.AtoKigo, "(無視)");
  EXPECT_EQ(back.LastControl, "4");
  EXPECT_EQ(back.StartForm, "しりとり");
  EXPECT_EQ(back.Tsuyosa, Strength::kStrong);
  EXPECT_FALSE(back.Koe);
  // The strength is stored as its Japanese name, not as a number.
  EXPECT_EQ(**f.store().FindSetting("つよさ"), "つよい");
}

// Data files older than the strength and the voice have neither key in
// either table: they read as ふつう and on, and get rows saying so.
TEST(LoadSettings, StrengthAndVoice) {
  // Two layers of optional keep three cases apart: no row, a row holding Null, and a row with
  // text.
  struct {
    const char* name;
    std::optional<Text> stored;  // nullopt: no row
    Text default_text;
    Strength strength;
  } kCases[] = {
      {"missing from both tables", std::nullopt, std::nullopt,
       Strength::kNormal},
      {"from the defaults", std::nullopt, Text("やさしい"), Strength::kEasy},
      {"stored", Text("つよい"), Text("やさしい"), Strength::kStrong},
      {"unknown name", Text("むずかしい"), std::nullopt, Strength::kNormal},
      {"Null", Text(std::nullopt), std::nullopt, Strength::kNormal},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDataFile f;
    // The star removes only the outer layer, so the Null case still adds a row, with Null as its
    // content.
    if (c.stored) f.store().AddSetting("つよさ", *c.stored);
    if (c.default_text) f.store().PutDefaultSetting("つよさ", c.default_text);
    Settings s;
    LoadSettings(f.store(), s);
    EXPECT_EQ(s.Tsuyosa, c.strength);
    // No case gives the voice a value in either table, so it must be on each time.
    EXPECT_TRUE(s.Koe);
    // Only a missing row is written by the load, and it gets the name of the strength that was
    // chosen, for example やさしい when that came from the defaults.
    if (!c.stored) {
      EXPECT_EQ(**f.store().FindSetting("つよさ"), StrengthText(c.strength));
      EXPECT_EQ(**f.store().FindSetting("声で読む"), "True");
    }
  }
}

// Larger text is off unless a table says otherwise, also in data files
// older than the key, and it is saved like any other switch.
TEST(LoadSettings, LargeText) {
  struct {
    const char* name;
    std::optional<Text> stored;  // nullopt: no row
    Text default_text;
    bool large;
  } kCases[] = {
      {"missing from both tables", std::nullopt, std::nullopt, false},
      {"from the defaults", std::nullopt, Text("True"), true},
      {"stored", Text("True"), Text("False"), true},
      {"Null", Text(std::nullopt), std::nullopt, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDataFile f;
    if (c.stored) f.store().AddSetting("大きい文字", *c.stored);
    if (c.default_text)
      f.store().PutDefaultSetting("大きい文字", c.default_text);
    Settings s;
    LoadSettings(f.store(), s);
    EXPECT_EQ(s.LargeText, c.large);
    // Flipping the loaded value tests saving in both directions. In the cases without a stored
    // row, the save works only because the load has just added one.
    s.LargeText = !s.LargeText;
    SaveSettings(f.store(), s);
    Settings back;
    LoadSettings(f.store(), back);
    EXPECT_EQ(back.LargeText, !c.large);
  }
}

TEST(LoadSettings, BooleanTextsReadBack) {
  // 1, -1 and "true" in different letter cases read as true; Null, empty text and the unknown word
  // "yes" read as false.
  struct {
    Text stored;
    bool expected;
  } kCases[] = {
      {"True", true},        {"False", false}, {"true", true}, {"TRUE", true},
      {"false", false},      {"-1", true},     {"1", true},    {"0", false},
      {std::nullopt, false}, {"yes", false},   {"", false},
  };
  for (const auto& c : kCases) {
    TempDataFile f;
    f.store().AddSetting("先攻", c.stored);
    Settings s;
    LoadSettings(f.store(), s);
    EXPECT_EQ(s.Saki, c.expected) << c.stored.value_or("(Null)");
  }
}

TEST(LoadSettings, NumberThatIsNoNumberTakesTheBuiltInDefault) {
  // A stored row that cannot be used does not lead to the defaults table: "abc" gives 0 and 100,
  // not the 5 waiting there. Spaces and leading zeros are accepted, so " 007 " reads as 7.
  struct {
    std::optional<Text> stored;  // nullopt: no row at all
    Text default_text;
    int cnt_capital;
    int limit;
  } kCases[] = {
      {std::nullopt, std::nullopt, 0, 100},     // missing from both tables
      {Text(std::nullopt), Text("5"), 0, 100},  // Null
      {Text("abc"), Text("5"), 0, 100},
      {Text("99999"), Text("5"), 0, 100},  // beyond 16 bits
      {Text(" 007 "), std::nullopt, 7, 7},
      {std::nullopt, Text("4"), 4, 4},
  };
  for (const auto& c : kCases) {
    TempDataFile f;
    // Both keys get the same text but have different built-in values, 0 and 100, so one case shows
    // both fallbacks.
    for (const char* key : {"言葉の文字数", "何回続ける"}) {
      if (c.stored) f.store().AddSetting(key, *c.stored);
      if (c.default_text) f.store().PutDefaultSetting(key, c.default_text);
    }
    Settings s;
    LoadSettings(f.store(), s);
    EXPECT_EQ(s.CntCapital, c.cnt_capital);
    EXPECT_EQ(s.Limit, c.limit);
    if (!c.stored) {
      // The row added stores the number, not the default's text.
      EXPECT_EQ(**f.store().FindSetting("何回続ける"), std::to_string(c.limit));
    }
  }
}

TEST(LoadSettings, TextSettingMissingEverywhereIsEmpty) {
  TempDataFile f;
  Settings s;
  LoadSettings(f.store(), s);
  EXPECT_EQ(s.HaikuMae, "");
  // The load adds a row with empty text here, although a save would delete the row of an emptied
  // haiku season.
  EXPECT_EQ(**f.store().FindSetting("俳句１段落"), "");
  EXPECT_EQ(ReadDefaultSetting(f.store(), "俳句１段落"), "");
}

// The conversion to a number treats Null as off. The way back tests for exactly 1, so 2 is false
// rather than true as any nonzero number.
TEST(CheckBoxConverters, OnlyOneAndTrueMatch) {
  EXPECT_EQ(BoolToBit(true), 1);
  EXPECT_EQ(BoolToBit(false), 0);
  EXPECT_EQ(BoolToBit(std::nullopt), 0);
  EXPECT_TRUE(BitToBool(1));
  EXPECT_FALSE(BitToBool(0));
  EXPECT_FALSE(BitToBool(2));
}

}  // namespace
}  // namespace wadorimina::store
