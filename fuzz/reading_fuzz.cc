// Whatever a child types, the reading rules neither crash nor break their
// own promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "reading/kana.h"
#include "reading/utf8.h"
#include "shiritori/tail.h"

using namespace wadorimina;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::u32string chars = reading::ToU32(text);
  // Decoding never loses a character's place: re-encoding and decoding again
  // gives the same characters.
  if (reading::ToU32(reading::ToU8(chars)) != chars) std::abort();

  const std::string normal = reading::NormalizeReading(text);
  for (char32_t c : reading::ToU32(normal)) {
    const bool hiragana = c >= U'ぁ' && c <= U'ゖ';
    const bool allowed =
        hiragana || c == U'ー' || c == U'゛' || c == U'ゝ' || c == U'ゞ';
    if (!allowed) std::abort();
  }
  if (reading::CountSounds(normal) >
      static_cast<int>(reading::CharCount(normal))) {
    std::abort();
  }
  if (!normal.empty() && shiritori::TailOf(normal).empty()) std::abort();
  reading::FixLongVowelMark(text);
  return 0;
}
