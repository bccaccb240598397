#include "reading/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "reading/utf8.h"

namespace wadorimina::reading {

namespace {

constexpr char kCodePage[] = "CP932";

// One descriptor per direction for the whole run: the check runs for every
// word stored, and opening iconv costs more than converting a word.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::optional<std::string> Convert(std::string_view in) {
    if (!ok()) return std::nullopt;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the start state
    std::string out(in.size() * 2 + 16, '\0');
    char* in_ptr = const_cast<char*>(in.data());
    std::size_t in_left = in.size();
    std::size_t done = 0;
    while (in_left > 0) {
      char* out_ptr = out.data() + done;
      std::size_t out_left = out.size() - done;
      const std::size_t r = iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
      done = out.size() - out_left;
      if (r != static_cast<std::size_t>(-1)) break;
      if (errno != E2BIG) return std::nullopt;  // not representable, or cut
      out.resize(out.size() * 2);
    }
    out.resize(done);
    return out;
  }

 private:
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t cd_;
};

std::optional<std::string> IconvToCp932(std::string_view utf8) {
  thread_local Converter converter(kCodePage, "UTF-8");
  return converter.Convert(utf8);
}

// CP932 codes of BMP characters, asked of iconv once per character and
// thread and remembered. CP932 is stateless, so a text converts exactly as
// its characters do one by one, and a million words need not make a million
// iconv round trips.
class CodeTable {
 public:
  // The code (one byte below 0x100, else lead byte << 8 | trail byte), or
  // nullopt when CP932 has none.
  std::optional<std::uint16_t> CodeOf(char32_t c) {
    std::uint8_t& state = state_[c];
    if (state == kUnknown) {
      const std::optional<std::string> bytes = IconvToCp932(ToU8(c));
      state = kNone;
      if (bytes && bytes->size() == 1) {
        code_[c] = static_cast<unsigned char>((*bytes)[0]);
        state = kOne;
      } else if (bytes && bytes->size() == 2) {
        code_[c] = static_cast<std::uint16_t>(
            static_cast<unsigned char>((*bytes)[0]) << 8 |
            static_cast<unsigned char>((*bytes)[1]));
        state = kTwo;
      }
    }
    if (state == kNone) return std::nullopt;
    return code_[c];
  }
  bool IsTwoBytes(char32_t c) const { return state_[c] == kTwo; }

 private:
  enum : std::uint8_t { kUnknown, kNone, kOne, kTwo };
  std::array<std::uint8_t, 0x10000> state_{};
  std::array<std::uint16_t, 0x10000> code_{};
};

CodeTable& Codes() {
  thread_local CodeTable table;
  return table;
}

std::optional<std::string> IconvToUtf8(std::string_view bytes) {
  thread_local Converter converter("UTF-8", kCodePage);
  return converter.Convert(bytes);
}

// The characters of CP932's one- and two-byte codes, asked of iconv once
// per code and thread and remembered, for the same reason as CodeTable.
class CharTable {
 public:
  // The UTF-8 of the one character that the code of one or two bytes
  // stands for, or nullptr when it is no whole character.
  const std::string_view* Of(std::string_view code) {
    const std::size_t slot =
        code.size() == 1 ? static_cast<unsigned char>(code[0])
                         : 0x100 + (static_cast<unsigned char>(code[0]) << 8 |
                                    static_cast<unsigned char>(code[1]));
    Entry& e = entries_[slot];
    if (e.state == kUnknown) {
      e.state = kNone;
      const std::optional<std::string> text = IconvToUtf8(code);
      if (text && !text->empty() && text->size() <= sizeof e.utf8 &&
          CharCount(*text) == 1) {
        std::copy(text->begin(), text->end(), e.utf8);
        e.view = std::string_view(e.utf8, text->size());
        e.state = kSome;
      }
    }
    return e.state == kSome ? &e.view : nullptr;
  }

 private:
  enum : std::uint8_t { kUnknown, kNone, kSome };
  struct Entry {
    std::uint8_t state = kUnknown;
    char utf8[4] = {};
    std::string_view view;
  };
  std::vector<Entry> entries_ = std::vector<Entry>(0x100 + 0x10000);
};

CharTable& Chars() {
  thread_local CharTable table;
  return table;
}

// One BMP character of well-formed UTF-8 at p, moving p past it; nullopt
// (p unchanged) for anything else, which the callers leave to iconv.
std::optional<char32_t> NextBmp(const unsigned char*& p,
                                const unsigned char* end) {
  const unsigned char b = *p;
  if (b < 0x80) {
    ++p;
    return b;
  }
  if (b >= 0xC2 && b <= 0xDF) {
    if (end - p < 2 || (p[1] & 0xC0) != 0x80) return std::nullopt;
    const char32_t c = (char32_t(b & 0x1F) << 6) | (p[1] & 0x3F);
    p += 2;
    return c;
  }
  if (b >= 0xE0 && b <= 0xEF) {
    if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) {
      return std::nullopt;
    }
    const char32_t c = (char32_t(b & 0x0F) << 12) |
                       (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    p += 3;
    return c;
  }
  return std::nullopt;
}

}  // namespace

bool Cp932EncodesAll(std::string_view utf8, bool (*refused)(char32_t)) {
  CodeTable& codes = Codes();
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p < end) {
    const std::optional<char32_t> c = NextBmp(p, end);
    if (!c || (refused && refused(*c)) || !codes.CodeOf(*c)) return false;
  }
  return true;
}

std::optional<std::string> Cp932ToUtf8(std::string_view bytes) {
  CharTable& chars = Chars();
  std::string out;
  out.reserve(bytes.size() * 3 / 2 + 8);
  for (std::size_t at = 0; at < bytes.size();) {
    const std::string_view* one = chars.Of(bytes.substr(at, 1));
    if (one) {
      out += *one;
      ++at;
      continue;
    }
    const std::string_view* two =
        at + 1 < bytes.size() ? chars.Of(bytes.substr(at, 2)) : nullptr;
    if (!two) return IconvToUtf8(bytes);  // iconv has the last word
    out += *two;
    at += 2;
  }
  return out;
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
  CodeTable& codes = Codes();
  std::string out(utf8.size(), '\0');  // never longer than the UTF-8
  std::size_t done = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p < end) {
    const std::optional<char32_t> c = NextBmp(p, end);
    const std::optional<std::uint16_t> code =
        c ? codes.CodeOf(*c) : std::nullopt;
    if (!code) return IconvToCp932(utf8);  // iconv has the last word
    if (codes.IsTwoBytes(*c)) {
      out[done++] = static_cast<char>(*code >> 8);
    }
    out[done++] = static_cast<char>(*code & 0xFF);
  }
  out.resize(done);
  return out;
}

}  // namespace wadorimina::reading
