/*
 * Carries the rules between the settings and the texts and 0/1 values of the rule screen.
 * LoadRuleForm fills a form from the settings, and TakeRuleForm checks the two numbers with
 * ParseRuleNumber before it writes anything back. RuleCheckMessage words the refusal.
 */
#include "shiritori/rules_form.h"

namespace wadorimina::shiritori {

std::optional<std::int16_t> ParseRuleNumber(std::string_view text, int min,
                                            int max) {
  if (text.empty()) return std::nullopt;
  long value = 0;
  for (char c : text) {
    // Works on bytes, so full-width digits, which are several bytes in UTF-8, are refused too.
    if (c < '0' || c > '9') return std::nullopt;
    // With max 20, "2005" runs 2, 20, 200 cut to 21, then 215 cut to 21 again, and is refused at
    // the end.
    value = value * 10 + (c - '0');
    // Long runs of digits must not overflow; anything past max is refused.
    if (value > max) value = static_cast<long>(max) + 1;
  }
  if (value < min || value > max) return std::nullopt;
  // The cast keeps the value only while max fits in 16 bits, as both limits in use do.
  return static_cast<std::int16_t>(value);
}

RuleForm LoadRuleForm(const store::Settings& settings) {
  using store::BoolToBit;
  RuleForm form;
  form.MyNameHeading = settings.MyName + "は";
  form.CntCapital = std::to_string(settings.CntCapital);
  form.Saki = BoolToBit(settings.Saki);
  form.SakiCaption = settings.MyName + "が先に言う";
  form.SaySame = BoolToBit(settings.SaySame);
  form.Limit = std::to_string(settings.Limit);
  form.Say_N = BoolToBit(settings.Say_N);
  form.SayMoji = BoolToBit(settings.SayMoji);
  form.Forget = BoolToBit(settings.Forget);
  form.ForgetCaption = settings.YourName + "の言葉を覚えない";
  form.NounOnly = BoolToBit(settings.NounOnly);
  form.EdeKotaeru = BoolToBit(settings.EdeKotaeru);
  form.Tsuyosa = settings.Tsuyosa;
  return form;
}

RuleCheck TakeRuleForm(const RuleForm& form, store::Settings& settings) {
  using store::BitToBool;
  const auto cnt_capital =
      ParseRuleNumber(form.CntCapital, kMinCntCapital, kMaxCntCapital);
  // When both numbers are bad, only this one is reported.
  if (!cnt_capital) return RuleCheck::kBadCntCapital;
  const auto limit = ParseRuleNumber(form.Limit, kMinLimit, kMaxLimit);
  if (!limit) return RuleCheck::kBadLimit;
  // Nothing is stored above this point, so a refused form leaves no half-changed settings.
  settings.CntCapital = *cnt_capital;
  settings.Saki = BitToBool(form.Saki);
  settings.SaySame = BitToBool(form.SaySame);
  settings.Limit = *limit;
  settings.Say_N = BitToBool(form.Say_N);
  settings.SayMoji = BitToBool(form.SayMoji);
  settings.Forget = BitToBool(form.Forget);
  settings.NounOnly = BitToBool(form.NounOnly);
  settings.EdeKotaeru = BitToBool(form.EdeKotaeru);
  settings.Tsuyosa = form.Tsuyosa;
  return RuleCheck::kOk;
}

// The texts spell out the limits and must be edited together with the constants in the header.
std::string RuleCheckMessage(RuleCheck check) {
  switch (check) {
    case RuleCheck::kOk:
      return "";
    case RuleCheck::kBadCntCapital:
      return "０～２０しか指定できない(;_;)";
    case RuleCheck::kBadLimit:
      return "１～１０００しか指定できない(;_;)";
  }
  return "";
}

}  // namespace wadorimina::shiritori
