// The line beside the reading box that counts the sounds while they are
// typed, and tells whether they make one of a haiku's segments. No widgets.
#pragma once

#include <string>
#include <string_view>

namespace wadorimina::registration {

// "" for an empty reading; otherwise the count, as the word would be stored
// (romaji read as hiragana, the half-width long-vowel mark mended), and how it
// stands to five and seven: "５音：はいくの５音にぴったり",
// "３音：５音まであと２音", "６音：７音まであと１音",
// "８音：はいくには長すぎます".
std::string SoundCountLine(std::string_view typed_reading);

}  // namespace wadorimina::registration
