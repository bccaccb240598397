// Romaji typed on a machine without a Japanese input method, read as
// hiragana. The spellings are a table; the few rules that no table row can
// say (っ from a doubled consonant, ん before a consonant) are in the loop.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wadorimina::reading {

struct RomajiSpelling {
  std::string_view romaji;  // lower-case ASCII
  std::string_view kana;    // hiragana (う゛ for the v row)
};

// Hepburn, kunrei and the spellings Japanese input methods accept.
std::span<const RomajiSpelling> RomajiSpellings();

// The hiragana that text spells when it is romaji throughout (ASCII or
// full-width Latin letters, ' after n, - for ー, at least one letter);
// nullopt for anything else, so that the caller treats it as kana.
std::optional<std::string> RomajiToHiragana(std::string_view text);

// The hiragana text spells when it is romaji throughout, else text itself:
// typed romaji then goes on as if the hiragana had been typed.
std::string FromRomaji(std::string_view text);

}  // namespace wadorimina::reading
