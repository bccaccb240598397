#include "registration/sound_count.h"

#include <cstdint>

#include "reading/kana.h"
#include "reading/romaji.h"
#include "reading/utf8.h"

namespace wadorimina::registration {
namespace {

// Full-width digits, like the other counts the child reads ("最初の５文字").
std::string Wide(std::int64_t n) {
  return reading::ToU8(reading::ToFullWidth(reading::ToU32(std::to_string(n))));
}

}  // namespace

std::string SoundCountLine(std::string_view typed_reading) {
  if (typed_reading.empty()) return "";
  const std::int64_t n = reading::CountSounds(
      reading::FixLongVowelMark(reading::FromRomaji(typed_reading)));
  const std::string head = Wide(n) + "音：";
  if (n == 5 || n == 7) return head + "はいくの" + Wide(n) + "音にぴったり";
  if (n < 5) return head + "５音まであと" + Wide(5 - n) + "音";
  if (n == 6) return head + "７音まであと１音";
  return head + "はいくには長すぎます";
}

}  // namespace wadorimina::registration
