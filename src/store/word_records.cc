/*
 * Converts optional word values between what a screen shows and what the store keeps, and passes
 * single saves and row counts on to the store. SaveWord sends both optional values through
 * NoneToNull and derives the character and sound counts from the reading, so a caller cannot hand
 * in counts that disagree with it. The blank helpers work on UTF-8 text and treat a space and
 * U+3000 alike.
 */
#include "store/word_records.h"

#include "reading/kana.h"
#include "reading/utf8.h"

namespace wadorimina::store {

WriteResult SaveWord(Store& store, std::string_view word,
                     std::string_view reading, const Text& part_of_speech,
                     const Text& season_word) {
  return store.PutWord(word, reading, NoneToNull(part_of_speech),
                       NoneToNull(season_word),
                       static_cast<int>(reading::CharCount(reading)),
                       reading::CountSounds(reading));
}

std::int64_t CountRecords(Store& store, const ShiritoriFilter& draw) {
  return store.CountShiritoriWords(draw);
}

std::int64_t CountRecords(Store& store, const HaikuFilter& draw) {
  return store.CountHaikuWords(draw);
}

Text NullToNone(const Text& value) {
  return value ? value : Text(std::string(kNone));
}

Text NoneToNull(const Text& value) {
  // The match is exact and untrimmed: a single space stays a value here, while BlankToNull makes
  // it Null.
  if (!value || value->empty() || *value == kNone) return std::nullopt;
  return value;
}

std::string TrimBlanks(std::string_view text) {
  // Decoded first so that U+3000, three bytes in UTF-8, is one element to compare from either end.
  // With blanks only, b reaches e and the result is empty.
  std::u32string t = reading::ToU32(text);
  auto blank = [](char32_t c) { return c == U' ' || c == U'\u3000'; };
  std::size_t b = 0, e = t.size();
  while (b < e && blank(t[b])) ++b;
  while (e > b && blank(t[e - 1])) --e;
  return reading::ToU8(std::u32string_view(t).substr(b, e - b));
}

bool IsBlank(std::string_view text) {
  // Strict decoding yields only blanks exactly when the bytes are nothing
  // but blanks, so the bytes can be looked at as they are.
  while (!text.empty()) {
    if (text.front() == ' ') {
      text.remove_prefix(1);
    } else if (text.starts_with("\u3000")) {
      text.remove_prefix(3);
    } else {
      return false;
    }
  }
  return true;
}

Text BlankToNull(const Text& value) {
  if (!value || IsBlank(*value)) return std::nullopt;
  return value;
}

}  // namespace wadorimina::store
