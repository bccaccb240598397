// The settings record and its table Ｔ環境, with defaults from
// Ｔ環境オリジナル.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/store.h"

namespace wadorimina::store {

// The computer player's strength at shiritori (つよさ).
enum class Strength { kEasy, kNormal, kStrong };  // やさしい, ふつう, つよい

struct Settings {
  std::string MyName;
  std::string YourName;
  std::int16_t CntCapital = 0;
  bool Saki = false;
  std::int16_t Limit = 100;
  bool SaySame = false;
  bool Say_N = false;
  bool SayMoji = false;
  bool Forget = false;
  bool NounOnly = false;
  std::string HaikuMae;
  std::string HaikuNaka;
  std::string HaikuAto;
  std::string MaeKigo;
  std::string NakaKigo;
  std::string AtoKigo;
  std::string LastControl;
  std::string StartForm;
  Strength Tsuyosa = Strength::kNormal;
  bool Koe = true;            // the computer reads aloud
  bool LargeText = false;     // every screen one size larger
  bool GrownupsOnly = false;  // some screens ask a grown-up's question first
  bool FullScreen = false;    // every screen fills the display
  bool EdeKotaeru = false;    // the child may answer with picture cards
  bool KanaBoard = false;     // the hiragana board opens with its screen
  bool KanaText = false;      // every text in a first-grader's script
  // By kSettingKeys position, for each row LoadSettings could not read: the
  // field's value then, in its stored form. Such a field holds no stored
  // value, so SaveSettings leaves its row alone until a screen changes it.
  std::array<std::optional<std::string>, 26> not_read;
  // Rows LoadSettings found missing and could not add (another program held
  // the file): the next SaveSettings adds them, finishing the load's work.
  std::array<bool, 26> not_added{};
};

// The keys in the order both LoadSettings and SaveSettings walk them.
inline constexpr std::array<std::string_view, 26> kSettingKeys = {
    "ぼくの名前",       "きみの名前",     "言葉の文字数",   "先攻",
    "何回続ける",       "同じ言葉を言う", "んを言う",       "文字数外を言う",
    "俳句１段落",       "俳句２段落",     "俳句３段落",     "俳句１季語",
    "俳句２季語",       "俳句３季語",     "言葉を覚えない", "名詞しか言わない",
    "最終コントロール", "開始時画面",     "つよさ",         "声で読む",
    "大きい文字",       "おとなの人だけ", "全画面",         "えでこたえる",
    "ひらがなボード",   "ひらがな表示"};

static_assert(std::tuple_size_v<decltype(Settings::not_read)> ==
              kSettingKeys.size());
static_assert(std::tuple_size_v<decltype(Settings::not_added)> ==
              kSettingKeys.size());

inline constexpr std::string_view kDefaultMyName = "ぽりん";
inline constexpr std::string_view kDefaultYourName = "ぱむ";
// Used when neither table holds a number for the key.
inline constexpr std::int16_t kBuiltInCntCapital = 0;
inline constexpr std::int16_t kBuiltInLimit = 100;

// Fills every field, adding a row with its default for every missing key.
// On a failure the fields read so far keep their values, the rest are
// marked not_read (an empty name takes the built-in one), and the failure
// is returned; a missing row that could not be added is not one.
std::optional<Failure> LoadSettings(Store& store, Settings& settings);
// Writes every field into the rows that exist, all or nothing; an empty
// name, haiku method or haiku season word deletes its row. Adds only the
// rows marked not_added, and never writes a not_read row whose field is
// unchanged.
std::optional<Failure> SaveSettings(Store& store, const Settings& settings);
// 内容 of the key in Ｔ環境オリジナル, "" when there is none (or Null).
std::string ReadDefaultSetting(Store& store, std::string_view key);

// The stored names of the strengths; an unknown or missing name is ふつう.
std::string_view StrengthText(Strength strength);
Strength ParseStrength(const Text& text);

int BoolToBit(std::optional<bool> value);
bool BitToBool(int value);

// The stored text forms; ParseBool also reads -1/0/1 and any case of
// true/false, and Null or anything else as false.
std::string BoolText(bool value);
bool ParseBool(const Text& text);
// Decimal digits (optionally signed, blanks around) within 16 bits.
std::optional<std::int16_t> ParseInt16(const Text& text);

}  // namespace wadorimina::store
