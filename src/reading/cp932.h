// Shift_JIS as Windows writes it (code page 932) <-> UTF-8, the encoding of
// the word-list files. iconv has the last word on every text; the common
// characters are remembered per thread, so a million words need not make a
// million iconv round trips.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wadorimina::reading {

// nullopt when a byte sequence is not CP932, or a character has no CP932
// form.
std::optional<std::string> Cp932ToUtf8(std::string_view bytes);
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// True when the text is well-formed UTF-8 of BMP characters that CP932
// encodes, none of them one that refused (when given) turns away. One pass,
// nothing allocated; false says only "ask Utf8ToCp932".
bool Cp932EncodesAll(std::string_view utf8,
                     bool (*refused)(char32_t) = nullptr);

}  // namespace wadorimina::reading
