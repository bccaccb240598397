#include "edict_words/child_writing.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

#include "reading/kana.h"
#include "reading/utf8.h"

namespace wadorimina::edict_words {
namespace {

constexpr int kTaughtGrades = 2;

bool IsKana(char32_t c) {
  return (c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FA) ||
         c == U'ー';
}

bool IsKanji(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
         c == U'々' || c == U'〆' || c == U'ヶ';
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t end = std::min(line.find(' ', i), line.size());
    if (end > i) fields.push_back(line.substr(i, end - i));
    i = end;
  }
  return fields;
}

// か→が, は→ば and ぱ, ...: the first sound of the second part of a compound
// is often voiced (本箱 ほんばこ).
std::vector<char32_t> Voiced(char32_t c) {
  static constexpr std::u32string_view kPlain =
      U"かきくけこさしすせそたちつてとはひふへほはひふへほ";
  static constexpr std::u32string_view kVoiced =
      U"がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽ";
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < kPlain.size(); ++i) {
    if (kPlain[i] == c) out.push_back(kVoiced[i]);
  }
  return out;
}

// The forms a kanji's reading takes inside a word: voiced at the front, or
// ending in っ before the next sound (学校 がっこう).
std::vector<std::u32string> Variants(const std::u32string& r) {
  std::vector<std::u32string> out = {r};
  for (char32_t v : Voiced(r.front())) out.push_back(v + r.substr(1));
  const char32_t last = r.back();
  if (r.size() >= 2 &&
      (last == U'つ' || last == U'ち' || last == U'く' || last == U'き')) {
    const std::size_t n = out.size();
    for (std::size_t i = 0; i < n; ++i) {
      out.push_back(out[i].substr(0, out[i].size() - 1) + U"っ");
    }
  }
  return out;
}

struct Step {
  enum Kind { kNone, kKana, kKanji, kWord, kRun } kind = kNone;
  std::size_t reading_len = 0;
  std::size_t chars = 1;  // of the writing
};

// Costs of a match: the fewer parts the better, and a run matched as a
// whole only when nothing else fits.
constexpr int kPartCost = 1;
constexpr int kRunCost = 100;

// Matches the writing to the reading: kana to the same kana, a dictionary
// word inside a run of kanji to its reading, each kanji to one of its
// readings, or (at a cost) a whole run of kanji to any part of the reading.
// best[i][j]: the least cost from writing position i and reading position j
// to the end.
class Aligner {
 public:
  Aligner(const std::u32string& word, const std::u32string& reading,
          const KanjiTable& kanji, const Lexicon* lexicon)
      : w_(word), r_(reading), kanji_(kanji), lexicon_(lexicon) {
    run_end_.resize(w_.size() + 1, 0);
    for (std::size_t i = w_.size(); i-- > 0;) {
      run_end_[i] = IsKanji(w_[i]) ? (i + 1 < w_.size() && IsKanji(w_[i + 1])
                                          ? run_end_[i + 1]
                                          : i + 1)
                                   : i;
    }
    memo_.assign((w_.size() + 1) * (r_.size() + 1), kUnknown);
    step_.assign((w_.size() + 1) * (r_.size() + 1), Step{});
  }

  // The steps of a best match, or nullopt when none exists.
  std::optional<std::vector<Step>> Align() {
    if (Best(0, 0) >= kNever) return std::nullopt;
    std::vector<Step> steps;
    std::size_t i = 0, j = 0;
    while (i < w_.size()) {
      const Step s = step_[Index(i, j)];
      steps.push_back(s);
      i += s.chars;
      j += s.reading_len;
    }
    return steps;
  }

  std::size_t RunEnd(std::size_t i) const { return run_end_[i]; }
  std::size_t RunStart(std::size_t i) const {
    while (i > 0 && IsKanji(w_[i - 1])) --i;
    return i;
  }

 private:
  static constexpr int kUnknown = -1;
  static constexpr int kNever = std::numeric_limits<int>::max() / 2;

  std::size_t Index(std::size_t i, std::size_t j) const {
    return i * (r_.size() + 1) + j;
  }

  int Best(std::size_t i, std::size_t j) {
    if (i == w_.size()) return j == r_.size() ? 0 : kNever;
    int& memo = memo_[Index(i, j)];
    if (memo != kUnknown) return memo;
    memo = kNever;
    Step& step = step_[Index(i, j)];
    const char32_t c = w_[i];
    if (IsKana(c)) {
      const std::u32string h = reading::ToHiragana(std::u32string(1, c));
      if (r_.compare(j, h.size(), h) == 0) {
        const int rest = Best(i + 1, j + h.size());
        if (rest < memo) memo = rest, step = {Step::kKana, h.size(), 1};
      }
      return memo;
    }
    auto take = [&](Step::Kind kind, std::size_t chars, std::size_t len,
                    int cost) {
      const int rest = Best(i + chars, j + len);
      if (rest < kNever && rest + cost < memo) {
        memo = rest + cost;
        step = {kind, len, chars};
      }
    };
    for (const std::u32string& v : Readings(i)) {
      if (r_.compare(j, v.size(), v) == 0) {
        take(Step::kKanji, 1, v.size(), kPartCost);
      }
    }
    const std::size_t run_start = RunStart(i);
    const std::size_t end = run_end_[i];
    if (lexicon_ != nullptr) {
      // Words of two kanji or more, shorter than their whole run.
      for (std::size_t chars = 2; i + chars <= end; ++chars) {
        if (chars == end - run_start) break;
        const auto it = lexicon_->find(w_.substr(i, chars));
        if (it == lexicon_->end()) continue;
        for (const std::u32string& v : it->second) {
          if (r_.compare(j, v.size(), v) == 0) {
            take(Step::kWord, chars, v.size(), kPartCost);
          }
        }
      }
    }
    if (i == run_start) {
      for (std::size_t len = 1; j + len <= r_.size(); ++len) {
        take(Step::kRun, end - i, len, kRunCost);
      }
    }
    return memo;
  }

  std::vector<std::u32string> Readings(std::size_t i) const {
    const char32_t c = w_[i] == U'々' && i > 0 ? w_[i - 1] : w_[i];
    if (c == U'ヶ') return {U"か", U"が", U"こ"};
    std::vector<std::u32string> out;
    if (const KanjiTable::Kanji* k = kanji_.Find(c)) {
      for (const std::u32string& r : k->readings) {
        for (std::u32string& v : Variants(r)) out.push_back(std::move(v));
      }
    }
    return out;
  }

  const std::u32string& w_;
  const std::u32string& r_;
  const KanjiTable& kanji_;
  const Lexicon* lexicon_;
  std::vector<std::size_t> run_end_;
  std::vector<int> memo_;
  std::vector<Step> step_;
};

// Whether a kanji stands in one of its native (kun) readings.
bool IsNative(const KanjiTable& kanji, char32_t c, std::u32string_view part) {
  const KanjiTable::Kanji* k = kanji.Find(c);
  if (k == nullptr) return false;
  for (const std::u32string& reading : k->native) {
    for (const std::u32string& v : Variants(reading)) {
      if (v == part) return true;
    }
  }
  return false;
}

// Whether a child reads a taught kanji as it stands beside kana: in a
// reading of two sounds or more (大 おお in 大そうじ), in a native (kun)
// reading (切 き in うら切る), or in one in which it is a word by itself;
// not in a rare one-sound reading (子 す in 椅子).
bool Readable(const KanjiTable& kanji, char32_t c, std::u32string_view part,
              const Lexicon* lexicon) {
  if (lexicon == nullptr || reading::CountSounds(reading::ToU8(part)) >= 2) {
    return true;
  }
  auto among = [&](const std::vector<std::u32string>& readings) {
    for (const std::u32string& reading : readings) {
      for (const std::u32string& v : Variants(reading)) {
        if (v == part) return true;
      }
    }
    return false;
  };
  if (const KanjiTable::Kanji* k = kanji.Find(c); k && among(k->native)) {
    return true;
  }
  const auto it = lexicon->find(std::u32string(1, c));
  return it != lexicon->end() && among(it->second);
}

}  // namespace

KanjiTable KanjiTable::ParseKanjidic(std::string_view text) {
  KanjiTable table;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string_view> fields = Fields(line);
    const std::u32string head = reading::ToU32(fields.front());
    if (head.size() != 1) continue;
    Kanji k;
    std::set<std::u32string> seen;
    for (std::size_t f = 1; f < fields.size(); ++f) {
      const std::string_view field = fields[f];
      if (field.front() == '{' || field == "T1" || field == "T2") break;
      if (field.size() == 2 && field[0] == 'G' && field[1] >= '1' &&
          field[1] <= '6') {
        k.grade = field[1] - '0';
        continue;
      }
      // Readings are kana, with '-' for an affix and '.' before okurigana.
      std::u32string r = reading::ToU32(field);
      std::erase(r, U'-');
      if (r.empty() || !IsKana(r.front())) continue;
      const bool kun = r.front() >= 0x3041 && r.front() <= 0x3096;
      if (const std::size_t dot = r.find(U'.'); dot != std::u32string::npos) {
        r.erase(dot);
      }
      r = reading::ToHiragana(r);
      if (r.empty()) continue;
      if (seen.insert(r).second) k.readings.push_back(r);
      if (kun) k.native.push_back(r);
    }
    table.kanji_[head.front()] = std::move(k);
  }
  return table;
}

bool KanjiTable::IsTaught(char32_t c) const {
  const Kanji* k = Find(c);
  return k != nullptr && k->grade >= 1 && k->grade <= kTaughtGrades;
}

const KanjiTable::Kanji* KanjiTable::Find(char32_t c) const {
  const auto it = kanji_.find(c);
  return it == kanji_.end() ? nullptr : &it->second;
}

std::string KanjiTable::GradeTable() const {
  std::string out;
  for (int grade = 1; grade <= 6; ++grade) {
    for (const auto& [c, k] : kanji_) {
      if (k.grade == grade) {
        out += reading::ToU8(c) + '\t' + std::to_string(grade) + '\n';
      }
    }
  }
  return out;
}

bool IsChildWriting(std::string_view word, const KanjiTable& kanji) {
  const std::u32string w = reading::ToU32(word);
  return std::all_of(w.begin(), w.end(), [&](char32_t c) {
    return IsKana(c) || kanji.IsTaught(c);
  });
}

std::string ChildWriting(std::string_view word, std::string_view kana,
                         bool usually_kana, const KanjiTable& kanji,
                         const Lexicon* lexicon) {
  const std::u32string k = reading::ToU32(kana);
  if (usually_kana) return reading::ToU8(k);
  if (IsChildWriting(word, kanji)) return std::string(word);
  const std::u32string w = reading::ToU32(word);
  const std::u32string r = reading::ToHiragana(k);
  const bool writable =
      r.size() == k.size() && std::all_of(w.begin(), w.end(), [](char32_t c) {
        return IsKana(c) || IsKanji(c);
      });
  if (!writable) return reading::ToU8(k);
  Aligner aligner(w, r, kanji, lexicon);
  const std::optional<std::vector<Step>> steps = aligner.Align();
  if (!steps) return reading::ToU8(k);

  // Kana put in come from the dictionary's reading as it stands, so that
  // a loanword part stays katakana (歯ブラシ はブラシ).
  std::u32string out;
  std::size_t i = 0, j = 0;
  // A book writes a Sino-Japanese word in one script: かんこう, not かん光.
  // Kanji stay beside kana put in only in their native readings, where
  // each part is a word of its own (車いす).
  bool put_in_kana = false, kept_sino = false;
  for (const Step& s : *steps) {
    const std::u32string_view chars = std::u32string_view(w).substr(i, s.chars);
    const std::u32string_view run = std::u32string_view(w).substr(
        aligner.RunStart(i), aligner.RunEnd(i) - aligner.RunStart(i));
    // A run holding 々 is written in kana whole: 人々 ひとびと.
    const bool repeats = s.kind != Step::kKana && run.find(U'々') != run.npos;
    auto is_taught = [&](char32_t c) { return IsKana(c) || kanji.IsTaught(c); };
    // Beside a kanji put in kana, a taught one must be readable alone.
    const bool mixed = !std::all_of(run.begin(), run.end(), is_taught);
    const bool taught =
        std::all_of(chars.begin(), chars.end(), is_taught) &&
        (s.kind != Step::kKanji || !mixed ||
         Readable(kanji, chars.front(),
                  std::u32string_view(r).substr(j, s.reading_len), lexicon));
    const std::u32string_view part =
        std::u32string_view(r).substr(j, s.reading_len);
    if (s.kind == Step::kKana || (taught && !repeats)) {
      out += chars;
      if (s.kind != Step::kKana &&
          (s.kind != Step::kKanji || !IsNative(kanji, chars.front(), part))) {
        kept_sino = true;
      }
    } else {
      out += std::u32string_view(k).substr(j, s.reading_len);
      put_in_kana = true;
    }
    i += s.chars;
    j += s.reading_len;
  }
  if (put_in_kana && kept_sino) return reading::ToU8(k);
  return reading::ToU8(out);
}

}  // namespace wadorimina::edict_words
