/*
 * Decides whether a word record's values fit a word-list file, and words the refusal.
 * CheckWordText passes each value that is set to FaultOf and stops at the first fault, which
 * TextProblemReason turns into a sentence for the user. FaultOf tries one quick pass and looks for
 * the kind of fault only when that pass does not accept the text.
 */
#include "store/word_text.h"

#include "reading/cp932.h"
#include "reading/utf8.h"
#include "store/word_records.h"

namespace wadorimina::store {

namespace {

// Keep this in step with the two tests in FaultOf's loop: a character added only here would be
// refused by the quick pass, yet get no fault of its own there.
bool NotInAField(char32_t c) {
  return c < 0x20 || c == U'"' || (c >= 0x7F && c <= 0x9F);
}

std::optional<TextFault> FaultOf(std::string_view text, bool blank_allowed) {
  if (!blank_allowed && IsBlank(text)) {
    return TextFault::kBlank;
  }
  // The common case, decided in one pass; anything else takes the full
  // check below.
  if (reading::Cp932EncodesAll(text, NotInAField)) return std::nullopt;
  // The earliest bad character names the fault: a tab before a quote gives kControl, not kQuote.
  for (char32_t c : reading::ToU32(text)) {
    if (c == U'"') return TextFault::kQuote;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return TextFault::kControl;
  }
  if (!reading::Utf8ToCp932(text)) return TextFault::kUnencodable;
  return std::nullopt;
}

}  // namespace

std::optional<TextProblem> CheckWordText(std::string_view word,
                                         std::string_view reading,
                                         const Text& part_of_speech,
                                         const Text& season_word) {
  const struct {
    std::string_view column;
    std::optional<std::string_view> value;
    bool blank_allowed;
  } kValues[] = {
      {"読み", reading, false},
      {"言葉", word, false},
      {"品詞", part_of_speech, true},
      {"季語", season_word, true},
  };
  // Table order decides what is reported: a blank reading comes before a quote in the word.
  for (const auto& v : kValues) {
    if (!v.value) continue;
    if (auto fault = FaultOf(*v.value, v.blank_allowed)) {
      return TextProblem{v.column, *fault};
    }
  }
  return std::nullopt;
}

std::string TextProblemReason(const TextProblem& problem) {
  const std::string column(problem.column);
  switch (problem.fault) {
    case TextFault::kBlank:
      return column + "が空白だけです";
    case TextFault::kQuote:
      return column + "に \" があります";
    case TextFault::kControl:
      return column + "に改行か制御文字があります";
    case TextFault::kUnencodable:
      return column + "に Shift_JIS で書けない文字（絵文字など）があります";
  }
  return column;
}

}  // namespace wadorimina::store
