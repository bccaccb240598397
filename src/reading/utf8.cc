#include "reading/utf8.h"

namespace wadorimina::reading {

namespace {

constexpr char32_t kReplacement = U'\uFFFD';

// Decodes the character at s[i] and moves i behind it: behind the whole
// sequence when it is well formed, otherwise behind its maximal subpart (at
// least one byte). The second byte's range depends on the lead byte; this
// is what rules out overlong forms, surrogates and values above U+10FFFF.
char32_t DecodeAt(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int extra;
  char32_t c;
  unsigned char low = 0x80, high = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    extra = 1;
    c = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    extra = 2;
    c = b & 0x0F;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    extra = 3;
    c = b & 0x07;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return kReplacement;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size()) return kReplacement;
    const auto cb = static_cast<unsigned char>(s[i]);
    if (cb < low || cb > high) return kReplacement;
    low = 0x80;
    high = 0xBF;
    c = (c << 6) | (cb & 0x3F);
    ++i;
  }
  return c;
}

}  // namespace

std::u32string ToU32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) out.push_back(DecodeAt(s, i));
  return out;
}

std::string ToU8(char32_t c) {
  // What ToU32 can never give is written as U+FFFD, so encoding stays
  // well formed.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

std::string ToU8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char32_t c : text) out += ToU8(c);
  return out;
}

std::size_t CharCount(std::string_view s) {
  std::size_t n = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    DecodeAt(s, i);
    ++n;
  }
  return n;
}

std::string FirstChar(std::string_view s) {
  if (s.empty()) return "";
  std::size_t i = 0;
  return ToU8(DecodeAt(s, i));
}

}  // namespace wadorimina::reading
