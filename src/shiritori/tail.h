// The character the next shiritori word must begin with.
#pragma once

#include <string>
#include <string_view>

namespace wadorimina::shiritori {

// One character: itself. Otherwise the last character, except that a final
// long-vowel mark (ー or ｰ) gives the character before it unchanged and a
// final small ゃゅょっぁぃぅぇぉ gives its large form. "" for "".
std::string TailOf(std::string_view reading);

// The first character of a reading ("" for "").
std::string HeadOf(std::string_view reading);

}  // namespace wadorimina::shiritori
