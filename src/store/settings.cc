/*
 * Moves the settings record between memory and its table through a single field table, which ties
 * each key to a member of Settings and to the way its text is read and written. LoadSettings and
 * SaveSettings both walk that table by position, each inside one Store transaction, and convert
 * values with the small parse and format functions here. The record also carries load results to
 * the next save: not_read keeps a save from overwriting a row that was never seen, and not_added
 * tells it which missing rows to create. A load therefore has to come before a save on the same
 * record.
 */
#include "store/settings.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "store/word_records.h"

namespace wadorimina::store {
namespace {

// kText and kTextKeepEmpty load alike and differ only in saving: an empty kText deletes its row,
// an empty kTextKeepEmpty is written as "".
enum class Kind { kText, kNumber, kBool, kTextKeepEmpty, kStrength };

// Of the four member pointers an entry sets just the one its kind selects; the switches on kind
// dereference it unchecked. built_in serves kNumber alone.
struct Field {
  std::string_view key;
  Kind kind;
  std::string Settings::*text = nullptr;
  std::int16_t Settings::*number = nullptr;
  bool Settings::*flag = nullptr;
  std::int16_t built_in = 0;
  Strength Settings::*strength = nullptr;
  // For keys newer than many data files, whose defaults table lacks them.
  std::string_view built_in_text = {};
};

// Indexed by the value of Strength, so the order here must follow the enum.
constexpr std::string_view kStrengthNames[] = {"やさしい", "ふつう", "つよい"};

// Walked in kSettingKeys order (Forget and NounOnly after the haiku keys).
const std::array<Field, kSettingKeys.size()>& Fields() {
  // Entry i must hold kSettingKeys[i]: the same i indexes not_read and not_added, and positions 0
  // and 1 are treated as the two names. An entry left out would still compile, with a null text
  // pointer.
  static const std::array<Field, kSettingKeys.size()> kFields = {{
      {kSettingKeys[0], Kind::kText, &Settings::MyName},
      {kSettingKeys[1], Kind::kText, &Settings::YourName},
      {kSettingKeys[2], Kind::kNumber, nullptr, &Settings::CntCapital, nullptr,
       kBuiltInCntCapital},
      {kSettingKeys[3], Kind::kBool, nullptr, nullptr, &Settings::Saki},
      {kSettingKeys[4], Kind::kNumber, nullptr, &Settings::Limit, nullptr,
       kBuiltInLimit},
      {kSettingKeys[5], Kind::kBool, nullptr, nullptr, &Settings::SaySame},
      {kSettingKeys[6], Kind::kBool, nullptr, nullptr, &Settings::Say_N},
      {kSettingKeys[7], Kind::kBool, nullptr, nullptr, &Settings::SayMoji},
      {kSettingKeys[8], Kind::kText, &Settings::HaikuMae},
      {kSettingKeys[9], Kind::kText, &Settings::HaikuNaka},
      {kSettingKeys[10], Kind::kText, &Settings::HaikuAto},
      {kSettingKeys[11], Kind::kText, &Settings::MaeKigo},
      {kSettingKeys[12], Kind::kText, &Settings::NakaKigo},
      {kSettingKeys[13], Kind::kText, &Settings::AtoKigo},
      {kSettingKeys[14], Kind::kBool, nullptr, nullptr, &Settings::Forget},
      {kSettingKeys[15], Kind::kBool, nullptr, nullptr, &Settings::NounOnly},
      {kSettingKeys[16], Kind::kTextKeepEmpty, &Settings::LastControl},
      {kSettingKeys[17], Kind::kTextKeepEmpty, &Settings::StartForm},
      {.key = kSettingKeys[18],
       .kind = Kind::kStrength,
       .strength = &Settings::Tsuyosa,
       .built_in_text = kStrengthNames[1]},
      {.key = kSettingKeys[19],
       .kind = Kind::kBool,
       .flag = &Settings::Koe,
       .built_in_text = "True"},
      {.key = kSettingKeys[20],
       .kind = Kind::kBool,
       .flag = &Settings::LargeText,
       .built_in_text = "False"},
      {.key = kSettingKeys[21],
       .kind = Kind::kBool,
       .flag = &Settings::GrownupsOnly,
       .built_in_text = "False"},
      {.key = kSettingKeys[22],
       .kind = Kind::kBool,
       .flag = &Settings::FullScreen,
       .built_in_text = "False"},
      {.key = kSettingKeys[23],
       .kind = Kind::kBool,
       .flag = &Settings::EdeKotaeru,
       .built_in_text = "False"},
      {.key = kSettingKeys[24],
       .kind = Kind::kBool,
       .flag = &Settings::KanaBoard,
       .built_in_text = "False"},
      {.key = kSettingKeys[25],
       .kind = Kind::kBool,
       .flag = &Settings::KanaText,
       .built_in_text = "False"},
  }};
  return kFields;
}

// The field as SaveSettings stores it.
std::string StoredForm(const Field& f, const Settings& settings) {
  switch (f.kind) {
    case Kind::kText:
    case Kind::kTextKeepEmpty:
      return settings.*f.text;
    case Kind::kNumber:
      return std::to_string(settings.*f.number);
    case Kind::kBool:
      return BoolText(settings.*f.flag);
    case Kind::kStrength:
      return std::string(StrengthText(settings.*f.strength));
  }
  return {};
}

// Changes ASCII letters only; the bytes of multi-byte UTF-8 characters fall outside A to Z and
// pass through.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

std::string_view StrengthText(Strength strength) {
  return kStrengthNames[static_cast<int>(strength)];
}

Strength ParseStrength(const Text& text) {
  if (text) {
    const std::string t = TrimBlanks(*text);
    for (int i = 0; i < 3; ++i) {
      if (t == kStrengthNames[i]) return static_cast<Strength>(i);
    }
  }
  return Strength::kNormal;
}

std::string BoolText(bool value) { return value ? "True" : "False"; }

bool ParseBool(const Text& text) {
  if (!text) return false;
  const std::string t = Lower(TrimBlanks(*text));
  return t == "true" || t == "-1" || t == "1";
}

std::optional<std::int16_t> ParseInt16(const Text& text) {
  if (!text) return std::nullopt;
  std::string t = TrimBlanks(*text);
  // from_chars accepts a minus sign but no plus, so "+5" is cut to "5" first.
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  int value = 0;
  const char* end = t.data() + t.size();
  auto [ptr, ec] = std::from_chars(t.data(), end, value);
  // ptr != end turns away trailing characters such as "12a"; 40000 fits an int but not 16 bits, so
  // it is turned away as well.
  if (t.empty() || ec != std::errc() || ptr != end || value < -32768 ||
      value > 32767) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(value);
}

int BoolToBit(std::optional<bool> value) {
  return value.value_or(false) ? 1 : 0;
}

// Stricter than ParseBool: -1 counts as false here.
bool BitToBool(int value) { return value == 1; }

std::string ReadDefaultSetting(Store& store, std::string_view key) {
  const std::optional<Text> row = store.FindDefaultSetting(key);
  // The outer optional is empty when there is no row, the inner one when the row holds Null; both
  // give "".
  return row && *row ? **row : std::string();
}

std::optional<Failure> LoadSettings(Store& store, Settings& settings) {
  std::optional<Failure> failure;
  // Transact returns false both when it cannot begin and when the commit fails; walked tells the
  // two apart.
  bool walked = false;
  bool adding = true;
  std::vector<std::size_t> added;
  auto give_up = [&](std::size_t i) {
    const Field& f = Fields()[i];
    if (i < 2 && (settings.*f.text).empty()) {
      settings.*f.text =
          std::string(i == 0 ? kDefaultMyName : kDefaultYourName);
    }
    // Taken after a built-in name is filled in, so an untouched ぽりん compares equal in SaveSettings
    // and the unread row stays as it is.
    settings.not_read[i] = StoredForm(f, settings);
  };
  const bool committed = store.Transact([&] {
    for (std::size_t i = 0; i < Fields().size(); ++i) {
      const Field& f = Fields()[i];
      // After one failure the rest are not tried: each would wait for the
      // same lock again.
      if (failure) {
        give_up(i);
        continue;
      }
      std::optional<Text> row;
      std::string text;
      try {
        row = store.FindSetting(f.key);
        if (!row) {
          text = i == 0   ? std::string(kDefaultMyName)
                 : i == 1 ? std::string(kDefaultYourName)
                          : ReadDefaultSetting(store, f.key);
          if (text.empty()) text = f.built_in_text;
          // Normalised before it is stored: with no usable default, 何回続ける gets the row "100".
          if (f.kind == Kind::kNumber) {
            text = std::to_string(ParseInt16(text).value_or(f.built_in));
          }
        }
      } catch (const std::exception& e) {
        // Caught inside the body, so the transaction can still commit rows added before the
        // failure.
        failure = store.Classify(e);
        give_up(i);
        continue;
      }
      settings.not_read[i].reset();
      settings.not_added[i] = false;
      if (!row) {
        // A row that cannot be added now is added by the next save; the
        // field takes the default all the same.
        try {
          if (adding) {
            store.AddSetting(f.key, text);
            added.push_back(i);
          }
        } catch (const std::exception& e) {
          // The result is dropped because a failed add is not a failed load, but the call still
          // lets the store note damage.
          store.Classify(e);
          adding = false;
        }
        // adding is still true only if this row went in; after one failed add, each later missing
        // row is marked without a try.
        settings.not_added[i] = !adding;
        row = Text(text);
      }
      switch (f.kind) {
        case Kind::kText:
        case Kind::kTextKeepEmpty:
          settings.*f.text = row->value_or("");
          break;
        case Kind::kNumber:
          settings.*f.number = ParseInt16(*row).value_or(f.built_in);
          break;
        case Kind::kBool:
          settings.*f.flag = ParseBool(*row);
          break;
        case Kind::kStrength:
          settings.*f.strength = ParseStrength(*row);
          break;
      }
    }
    walked = true;
  });
  if (!walked && !failure) {
    // The transaction itself could not begin.
    failure = store.last_failure();
    for (std::size_t i = 0; i < Fields().size(); ++i) give_up(i);
  }
  if (!committed) {
    // These adds succeeded but went with the rollback, so the next save has to repeat them.
    for (std::size_t i : added) settings.not_added[i] = true;
  }
  return failure;
}

std::optional<Failure> SaveSettings(Store& store, const Settings& settings) {
  const bool committed = store.Transact([&] {
    for (std::size_t i = 0; i < Fields().size(); ++i) {
      const Field& f = Fields()[i];
      const std::string value = StoredForm(f, settings);
      // An empty not_read equals no string, so a field that was read is never skipped here.
      if (settings.not_read[i] == value) continue;
      if (!store.FindSetting(f.key)) {
        // An empty text is stored as no row.
        if (settings.not_added[i] &&
            !(f.kind == Kind::kText && value.empty())) {
          store.AddSetting(f.key, value);
        }
        continue;
      }
      if (f.kind == Kind::kText && value.empty()) {
        store.DeleteSetting(f.key);
      } else {
        store.UpdateSetting(f.key, value);
      }
    }
  });
  if (committed) return std::nullopt;
  return store.last_failure();
}

}  // namespace wadorimina::store
