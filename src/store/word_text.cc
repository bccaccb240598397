#include "store/word_text.h"

#include <iconv.h>

#include <cerrno>

#include "reading/utf8.h"
#include "store/word_records.h"

namespace wadorimina::store {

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

std::optional<TextFault> FaultOf(std::string_view text, bool blank_allowed) {
  if (!blank_allowed && !BlankToNull(std::string(text))) {
    return TextFault::kBlank;
  }
  for (char32_t c : reading::ToU32(text)) {
    if (c == U'"') return TextFault::kQuote;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return TextFault::kControl;
  }
  if (!Utf8ToCp932(text)) return TextFault::kUnencodable;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view bytes) {
  thread_local Converter converter("UTF-8", kCodePage);
  return converter.Convert(bytes);
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
  thread_local Converter converter(kCodePage, "UTF-8");
  return converter.Convert(utf8);
}

std::optional<TextProblem> CheckWordText(std::string_view word,
                                         std::string_view reading,
                                         const Text& part_of_speech,
                                         const Text& season_word) {
  const struct {
    std::string_view column;
    const Text value;
    bool blank_allowed;
  } kValues[] = {
      {"読み", std::string(reading), false},
      {"言葉", std::string(word), false},
      {"品詞", part_of_speech, true},
      {"季語", season_word, true},
  };
  for (const auto& v : kValues) {
    if (!v.value) continue;
    if (auto fault = FaultOf(*v.value, v.blank_allowed)) {
      return TextProblem{v.column, *fault};
    }
  }
  return std::nullopt;
}

std::string TextProblemReason(const TextProblem& problem) {
  const std::string column(problem.column);
  switch (problem.fault) {
    case TextFault::kBlank:
      return column + "が空白だけです";
    case TextFault::kQuote:
      return column + "に \" があります";
    case TextFault::kControl:
      return column + "に改行か制御文字があります";
    case TextFault::kUnencodable:
      return column + "に Shift_JIS で書けない文字（絵文字など）があります";
  }
  return column;
}

}  // namespace wadorimina::store
