/*
 * Turns typed romaji into hiragana, reading it once from left to right. Fold first brings the text
 * to lower-case ASCII; then each round either applies a rule for ん or っ, which uses up a single
 * letter, or looks up a whole spelling in a map built from the table. The rules look one or two
 * letters ahead and are tried before the map. The conversion is all or nothing: a letter that fits
 * nowhere gives nullopt, and FromRomaji then hands back the text as typed.
 */
#include "reading/romaji.h"

#include <algorithm>
#include <unordered_map>

#include "reading/utf8.h"

namespace wadorimina::reading {
namespace {

// Where two systems spell one kana differently both rows are here (shi and
// si, chi and ti, tsu and tu, fu and hu, ji and zi, ja, zya and jya).
constexpr RomajiSpelling kSpellings[] = {
    {"a", "あ"},
    {"i", "い"},
    {"u", "う"},
    {"e", "え"},
    {"o", "お"},

    {"ka", "か"},
    {"ki", "き"},
    {"ku", "く"},
    {"ke", "け"},
    {"ko", "こ"},
    {"kya", "きゃ"},
    {"kyi", "きぃ"},
    {"kyu", "きゅ"},
    {"kye", "きぇ"},
    {"kyo", "きょ"},
    {"ca", "か"},
    {"cu", "く"},
    {"co", "こ"},
    {"qa", "くぁ"},
    {"qi", "くぃ"},
    {"qe", "くぇ"},
    {"qo", "くぉ"},
    {"kwa", "くぁ"},

    {"ga", "が"},
    {"gi", "ぎ"},
    {"gu", "ぐ"},
    {"ge", "げ"},
    {"go", "ご"},
    {"gya", "ぎゃ"},
    {"gyi", "ぎぃ"},
    {"gyu", "ぎゅ"},
    {"gye", "ぎぇ"},
    {"gyo", "ぎょ"},
    {"gwa", "ぐぁ"},

    {"sa", "さ"},
    {"si", "し"},
    {"shi", "し"},
    {"ci", "し"},
    {"su", "す"},
    {"se", "せ"},
    {"ce", "せ"},
    {"so", "そ"},
    {"sha", "しゃ"},
    {"shu", "しゅ"},
    {"she", "しぇ"},
    {"sho", "しょ"},
    {"sya", "しゃ"},
    {"syi", "しぃ"},
    {"syu", "しゅ"},
    {"sye", "しぇ"},
    {"syo", "しょ"},

    {"za", "ざ"},
    {"zi", "じ"},
    {"ji", "じ"},
    {"zu", "ず"},
    {"ze", "ぜ"},
    {"zo", "ぞ"},
    {"ja", "じゃ"},
    {"ju", "じゅ"},
    {"je", "じぇ"},
    {"jo", "じょ"},
    {"zya", "じゃ"},
    {"zyi", "じぃ"},
    {"zyu", "じゅ"},
    {"zye", "じぇ"},
    {"zyo", "じょ"},
    {"jya", "じゃ"},
    {"jyi", "じぃ"},
    {"jyu", "じゅ"},
    {"jye", "じぇ"},
    {"jyo", "じょ"},

    {"ta", "た"},
    {"ti", "ち"},
    {"chi", "ち"},
    {"tu", "つ"},
    {"tsu", "つ"},
    {"te", "て"},
    {"to", "と"},
    {"cha", "ちゃ"},
    {"chu", "ちゅ"},
    {"che", "ちぇ"},
    {"cho", "ちょ"},
    {"tya", "ちゃ"},
    {"tyi", "ちぃ"},
    {"tyu", "ちゅ"},
    {"tye", "ちぇ"},
    {"tyo", "ちょ"},
    {"cya", "ちゃ"},
    {"cyu", "ちゅ"},
    {"cye", "ちぇ"},
    {"cyo", "ちょ"},
    {"tsa", "つぁ"},
    {"tsi", "つぃ"},
    {"tse", "つぇ"},
    {"tso", "つぉ"},
    {"tha", "てゃ"},
    {"thi", "てぃ"},
    {"thu", "てゅ"},
    {"the", "てぇ"},
    {"tho", "てょ"},
    {"twu", "とぅ"},

    {"da", "だ"},
    {"di", "ぢ"},
    {"du", "づ"},
    {"de", "で"},
    {"do", "ど"},
    {"dya", "ぢゃ"},
    {"dyi", "ぢぃ"},
    {"dyu", "ぢゅ"},
    {"dye", "ぢぇ"},
    {"dyo", "ぢょ"},
    {"dha", "でゃ"},
    {"dhi", "でぃ"},
    {"dhu", "でゅ"},
    {"dhe", "でぇ"},
    {"dho", "でょ"},
    {"dwu", "どぅ"},

    {"na", "な"},
    {"ni", "に"},
    {"nu", "ぬ"},
    {"ne", "ね"},
    {"no", "の"},
    {"nya", "にゃ"},
    {"nyi", "にぃ"},
    {"nyu", "にゅ"},
    {"nye", "にぇ"},
    {"nyo", "にょ"},

    {"ha", "は"},
    {"hi", "ひ"},
    {"hu", "ふ"},
    {"fu", "ふ"},
    {"he", "へ"},
    {"ho", "ほ"},
    {"hya", "ひゃ"},
    {"hyi", "ひぃ"},
    {"hyu", "ひゅ"},
    {"hye", "ひぇ"},
    {"hyo", "ひょ"},
    {"fa", "ふぁ"},
    {"fi", "ふぃ"},
    {"fe", "ふぇ"},
    {"fo", "ふぉ"},
    {"fya", "ふゃ"},
    {"fyu", "ふゅ"},
    {"fyo", "ふょ"},

    {"ba", "ば"},
    {"bi", "び"},
    {"bu", "ぶ"},
    {"be", "べ"},
    {"bo", "ぼ"},
    {"bya", "びゃ"},
    {"byi", "びぃ"},
    {"byu", "びゅ"},
    {"bye", "びぇ"},
    {"byo", "びょ"},

    {"pa", "ぱ"},
    {"pi", "ぴ"},
    {"pu", "ぷ"},
    {"pe", "ぺ"},
    {"po", "ぽ"},
    {"pya", "ぴゃ"},
    {"pyi", "ぴぃ"},
    {"pyu", "ぴゅ"},
    {"pye", "ぴぇ"},
    {"pyo", "ぴょ"},

    {"ma", "ま"},
    {"mi", "み"},
    {"mu", "む"},
    {"me", "め"},
    {"mo", "も"},
    {"mya", "みゃ"},
    {"myi", "みぃ"},
    {"myu", "みゅ"},
    {"mye", "みぇ"},
    {"myo", "みょ"},

    {"ya", "や"},
    {"yu", "ゆ"},
    {"ye", "いぇ"},
    {"yo", "よ"},

    {"ra", "ら"},
    {"ri", "り"},
    {"ru", "る"},
    {"re", "れ"},
    {"ro", "ろ"},
    {"rya", "りゃ"},
    {"ryi", "りぃ"},
    {"ryu", "りゅ"},
    {"rye", "りぇ"},
    {"ryo", "りょ"},

    {"wa", "わ"},
    {"wi", "うぃ"},
    {"we", "うぇ"},
    {"wo", "を"},
    {"wu", "う"},
    {"wha", "うぁ"},
    {"whi", "うぃ"},
    {"whe", "うぇ"},
    {"who", "うぉ"},

    // ヴ is う゛ in this program's readings.
    {"va", "う゛ぁ"},
    {"vi", "う゛ぃ"},
    {"vu", "う゛"},
    {"ve", "う゛ぇ"},
    {"vo", "う゛ぉ"},

    // Small kana, as input methods spell them.
    {"xa", "ぁ"},
    {"xi", "ぃ"},
    {"xu", "ぅ"},
    {"xe", "ぇ"},
    {"xo", "ぉ"},
    {"la", "ぁ"},
    {"li", "ぃ"},
    {"lu", "ぅ"},
    {"le", "ぇ"},
    {"lo", "ぉ"},
    {"xya", "ゃ"},
    {"xyu", "ゅ"},
    {"xyo", "ょ"},
    {"lya", "ゃ"},
    {"lyu", "ゅ"},
    {"lyo", "ょ"},
    {"xtu", "っ"},
    {"ltu", "っ"},
    {"xtsu", "っ"},
    {"ltsu", "っ"},
    {"xwa", "ゎ"},
    {"lwa", "ゎ"},

    {"n'", "ん"},
    {"nn", "ん"},
    {"xn", "ん"},
    {"-", "ー"},
};

// Length of xtsu and ltsu. A longer row in the table would not be found unless this grows with it.
constexpr std::size_t kLongestSpelling = 4;

// Built on the first call and kept for the run. If a spelling is listed twice the first row wins,
// since emplace does not overwrite.
const std::unordered_map<std::string_view, std::string_view>& SpellingMap() {
  static const auto map = [] {
    std::unordered_map<std::string_view, std::string_view> m;
    for (const RomajiSpelling& s : kSpellings) m.emplace(s.romaji, s.kana);
    return m;
  }();
  return map;
}

bool IsVowel(char c) {
  return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o';
}

// Lower-case ASCII, or "" when a character is neither a Latin letter, ' nor -
// (full-width forms fold to ASCII).
std::string Fold(std::string_view text) {
  std::string out;
  for (char32_t c : ToU32(text)) {
    // Width goes first, so that a full-width capital still meets the next step: Ｋ (U+FF2B) becomes
    // K, then k.
    if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    // One foreign character empties the whole result; a space or a digit is enough.
    if (!((c >= 'a' && c <= 'z') || c == '\'' || c == '-')) return {};
    out.push_back(static_cast<char>(c));
  }
  return out;
}

}  // namespace

// The rows are static, so the span stays valid for the run. The rules for ん and っ in
// RomajiToHiragana are not part of it.
std::span<const RomajiSpelling> RomajiSpellings() { return kSpellings; }

std::optional<std::string> RomajiToHiragana(std::string_view text) {
  const std::string s = Fold(text);
  // Turns away empty text, text that Fold refused, and text of nothing but - and '.
  if (s.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos) {
    return std::nullopt;
  }
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    // At the end of the text this is a null character, neither vowel nor y, ' or n, so a final n
    // becomes ん.
    const char next = i + 1 < s.size() ? s[i + 1] : '\0';
    // n alone before a consonant or at the end is ん (shinbun, ringon); nn
    // before a vowel is ん followed by the n row (konnichiwa, Hepburn).
    if (c == 'n' && !IsVowel(next) && next != 'y' && next != '\'' &&
        next != 'n') {
      out += "ん";
      ++i;
      continue;
    }
    // Only the first n is used up, so konnichiwa goes こ, ん, に. Without a vowel or y behind it, nn
    // falls through to the map and both letters make one ん.
    if (c == 'n' && next == 'n' && i + 2 < s.size() &&
        (IsVowel(s[i + 2]) || s[i + 2] == 'y')) {
      out += "ん";
      ++i;
      continue;
    }
    // Hepburn's m before b, m, p (shimbun).
    if (c == 'm' && (next == 'b' || next == 'm' || next == 'p')) {
      // This test stands before the doubling rule, so the mm of gamma gives がんま and not がっま.
      out += "ん";
      ++i;
      continue;
    }
    // A doubled consonant is っ (kitte), as is the t of tch (matcha).
    if (c != 'n' && !IsVowel(c) && c != '\'' && c != '-' &&
        (next == c ||
         (c == 't' && next == 'c' && i + 2 < s.size() && s[i + 2] == 'h'))) {
      // One letter is used up and the other starts the next kana: kitte goes き, っ, て. A doubled
      // letter with nothing after it, as in kitt, ends in nullopt.
      out += "っ";
      ++i;
      continue;
    }
    bool matched = false;
    // Tries the longest piece first, cut to what is left of s: for tsuki it looks up tsuk, then
    // tsu, adds つ and goes on at ki.
    for (std::size_t len = std::min(kLongestSpelling, s.size() - i); len > 0;
         --len) {
      auto it = SpellingMap().find(std::string_view(s).substr(i, len));
      if (it == SpellingMap().end()) continue;
      out += it->second;
      i += len;
      matched = true;
      break;
    }
    // What was already converted is dropped too: kit fails at its t although ki was read.
    if (!matched) return std::nullopt;
  }
  return out;
}

// Text that is no romaji, such as kana already typed, comes back unchanged, and so does empty
// text.
std::string FromRomaji(std::string_view text) {
  return RomajiToHiragana(text).value_or(std::string(text));
}

}  // namespace wadorimina::reading
