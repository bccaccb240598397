// What the shiritori rule screen shows and takes back, without widgets: the
// screen copies these values into and out of its controls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/settings.h"

namespace wadorimina::shiritori {

inline constexpr int kMinCntCapital = 0;
inline constexpr int kMaxCntCapital = 20;
inline constexpr int kMinLimit = 1;
inline constexpr int kMaxLimit = 1000;

// The value of a number box: one or more ASCII digits and nothing else (no
// sign, no blank), within [min, max]. Leading zeros are allowed: "007" is 7.
std::optional<std::int16_t> ParseRuleNumber(std::string_view text, int min,
                                            int max);

// The controls of the rule screen; check boxes hold 0 or 1.
struct RuleForm {
  std::string MyNameHeading;  // lblMyName
  std::string SakiCaption;    // lblSaki
  std::string ForgetCaption;  // lblMyRuleCaption(4)
  std::string CntCapital;     // txtCntCapital
  std::string Limit;          // txtLimit
  int Saki = 0;
  int SaySame = 0;
  int Say_N = 0;
  int SayMoji = 0;
  int Forget = 0;
  int NounOnly = 0;
  int EdeKotaeru = 0;                                  // chkEdeKotaeru
  store::Strength Tsuyosa = store::Strength::kNormal;  // cmbTsuyosa
};

// The rows of cmbTsuyosa, weakest first.
inline constexpr store::Strength kStrengths[] = {
    store::Strength::kEasy, store::Strength::kNormal, store::Strength::kStrong};

RuleForm LoadRuleForm(const store::Settings& settings);

enum class RuleCheck { kOk, kBadCntCapital, kBadLimit };

// Checks the word length, then the limit; only when both are good are the
// eight rules and the strength stored into settings. Names are never
// touched.
RuleCheck TakeRuleForm(const RuleForm& form, store::Settings& settings);

// The message for a refused check ("" for kOk).
std::string RuleCheckMessage(RuleCheck check);

}  // namespace wadorimina::shiritori
