/*
 * Counts the sounds of a reading as it is typed and phrases, in full-width digits, how that count
 * stands to a haiku's five and seven.
 */
#include "registration/sound_count.h"

#include <cstdint>

#include "reading/kana.h"
#include "reading/romaji.h"
#include "reading/utf8.h"

namespace wadorimina::registration {

std::string SoundCountLine(std::string_view typed_reading) {
  if (typed_reading.empty()) return "";
  const std::int64_t n = reading::CountSounds(
      reading::FixLongVowelMark(reading::FromRomaji(typed_reading)));
  const std::string head = reading::FullWidthNumber(n) + "音：";
  if (n == 5 || n == 7)
    return head + "はいくの" + reading::FullWidthNumber(n) + "音にぴったり";
  // Two sounds, for example, leave 5 - 2 = 3 to go.
  if (n < 5)
    return head + "５音まであと" + reading::FullWidthNumber(5 - n) + "音";
  if (n == 6) return head + "７音まであと１音";
  return head + "はいくには長すぎます";
}

}  // namespace wadorimina::registration
