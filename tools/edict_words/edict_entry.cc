/*
 * Turns EDICT lines into vocabulary words by a chain of tests, each with its own verdict. MapLine
 * has SplitHead cut a line into headword, kana and glosses, reads the word class and tags from the
 * leading brackets of the first gloss, and fills in a word only if no test fails. ForChild takes
 * such a result further: JudgeForChild weighs tags and reviewed lists, and a kept word is
 * rewritten by ChildWriting. BuildLexicon goes over the whole dictionary separately, and its
 * result must be ready before ForChild can cut compounds with it. Nothing is stored between calls;
 * the string views point into the caller's text.
 */
#include "edict_words/edict_entry.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "reading/kana.h"
#include "reading/utf8.h"

namespace wadorimina::edict_words {
namespace {

// Both widths are compared with UTF-32 lengths in MapLine, so they count characters and not bytes:
// 50 kanji fit, although they take 150 bytes in UTF-8.
constexpr std::size_t kWordWidth = 50;
constexpr std::size_t kReadingWidth = 50;

// Tags that a sense may carry and that keep the whole entry away from a
// child's partner.
constexpr std::array<std::string_view, 4> kUnsuitableTags = {"vulg", "derog",
                                                             "sens", "X"};

// EDICT's field tags of learned and professional language.
constexpr std::string_view kSpecialistTags[] = {
    "anat", "archit",  "astron",  "biol",   "bot",   "Buddh", "bus",
    "chem", "Christn", "comp",    "econ",   "engr",  "finc",  "geol",
    "geom", "hanaf",   "law",     "ling",   "MA",    "mahj",  "math",
    "med",  "mil",     "physics", "Shinto", "shogi", "zool"};
// Archaic, obsolete, obscure, honorific and humble language, and four-kanji
// idioms.
constexpr std::string_view kOldOrFormalTags[] = {"arch", "obs", "obsc",
                                                 "hon",  "hum", "yoji"};

// A weak tag is taken only when its group has no strong one: "exp,n" is a
// noun and "adj-f,adv" an adverb, while a bare "adj-f" stays 連体詞.
struct TagLabel {
  std::string_view tag;
  std::string_view label;  // empty: a grammar word, left out
  bool weak = false;
};

// Tags are matched whole, so the order of the rows is free. Verb classes are missing here because
// FindTag knows them by prefix. A row with an empty label still counts as a known word class,
// which is how MapLine tells a grammar word's group from a group such as "uk".
constexpr TagLabel kTagLabels[] = {
    {"n", "名詞"},
    {"n-adv", "名詞"},
    {"n-t", "名詞"},
    {"adj-no", "名詞"},
    {"num", "名詞"},
    {"n-pr", "固有名詞"},
    {"pn", "代名詞"},
    {"adj-i", "形容詞"},
    {"adj-ix", "形容詞"},
    {"adj-ku", "形容詞"},
    {"adj-shiku", "形容詞"},
    {"adj-na", "形容動詞"},
    {"adj-nari", "形容動詞"},
    {"adj-t", "形容動詞"},
    {"adj-pn", "連体詞"},
    {"adv", "副詞"},
    {"adv-to", "副詞"},
    {"conj", "接続詞"},
    {"int", "独立語"},
    {"adj-f", "連体詞", true},
    {"vs", "名詞", true},  // a noun that takes する, when no n is given
    {"exp", "", true},
    {"n-suf", "", true},
    {"n-pref", "", true},
    {"pref", "", true},
    {"suf", "", true},
    {"ctr", "", true},
    {"prt", "", true},
    {"aux", "", true},
    {"aux-v", "", true},
    {"aux-adj", "", true},
    {"cop", "", true},
    {"cop-da", "", true},
    {"unc", "", true},
};

// The result points to static data and may be kept. Tags that name no word class ("uk", "P", a
// sense number "1") give nullptr.
const TagLabel* FindTag(std::string_view tag) {
  for (const TagLabel& t : kTagLabels) {
    if (t.tag == tag) return &t;
  }
  // Every verb class: v1, v5k, vs-i, vk, vz, v2a-s, v4r, vn, vr...
  // (vi and vt only mark transitivity, and vulg is no word class at all.)
  static constexpr TagLabel kVerb = {"v", "動詞"};
  // "vs-" keeps its hyphen so that only "vs-i", "vs-s" and the like are verbs; the bare "vs" is a
  // weak noun in the table above.
  static constexpr std::string_view kVerbPrefixes[] = {
      "v1", "v2", "v4", "v5", "vk", "vn", "vr", "vz", "vs-"};
  for (std::string_view prefix : kVerbPrefixes) {
    if (tag.starts_with(prefix)) return &kVerb;
  }
  return nullptr;
}

// Gives one part more than there are separators, empty parts included: "(n) car/(P)/" gives "(n)
// car", "(P)" and "". Even an empty text gives one part, so callers may use front() without a
// test. The parts are views into text.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(sep, start);
    // Without a further separator end is npos, and end - start is then still at least the length
    // that is left, so substr clips it to the rest of the text.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

// The parenthesised groups at the start of a gloss: "(n,vs) (uk) mould"
// gives "n,vs" and "uk".
std::vector<std::string_view> LeadingGroups(std::string_view gloss) {
  std::vector<std::string_view> groups;
  std::size_t i = 0;
  while (true) {
    while (i < gloss.size() && gloss[i] == ' ') ++i;
    // The first character outside brackets ends the walk, so a bracket within the gloss is not
    // taken for a tag: "(n) (1) dog (Canis familiaris)" gives "n" and "1" only.
    if (i >= gloss.size() || gloss[i] != '(') break;
    const std::size_t close = gloss.find(')', i);
    if (close == std::string_view::npos) break;
    groups.push_back(gloss.substr(i + 1, close - i - 1));
    i = close + 1;
  }
  return groups;
}

// One known tag is enough. "exp" counts too although its label is empty, while "uk" or "1" does
// not.
bool IsKnownPartOfSpeechGroup(std::string_view group) {
  for (std::string_view tag : Split(group, ',')) {
    if (FindTag(tag) != nullptr) return true;
  }
  return false;
}

// Any parenthesised tag anywhere in the glosses, e.g. "(n) (2) (vulg) ...".
bool HasUnsuitableTag(std::string_view glosses) {
  std::size_t open = glosses.find('(');
  while (open != std::string_view::npos) {
    const std::size_t close = glosses.find(')', open);
    if (close == std::string_view::npos) break;
    for (std::string_view tag :
         Split(glosses.substr(open + 1, close - open - 1), ',')) {
      for (std::string_view bad : kUnsuitableTags) {
        // Tags are compared whole, so a remark such as "(sensitive)" does not match "sens". All
        // senses are searched, since one unsuitable meaning is enough to reject the entry.
        if (tag == bad) return true;
      }
    }
    open = glosses.find('(', close);
  }
  return false;
}

// Hiragana only: the reading has been converted before it is tested.
bool IsSmallKana(char32_t c) {
  return c == U'ぁ' || c == U'ぃ' || c == U'ぅ' || c == U'ぇ' || c == U'ぉ' ||
         c == U'っ' || c == U'ゃ' || c == U'ゅ' || c == U'ょ' || c == U'ゎ';
}

// Takes hiragana from ぁ (U+3041) to ん (U+3093), with ー anywhere but in first place. ゔ (U+3094) and
// ゕ (U+3095) lie just past the range and fail, as does an empty reading.
bool IsStoredReading(std::u32string_view reading) {
  if (reading.empty() || reading[0] == U'ー' || IsSmallKana(reading[0])) {
    return false;
  }
  for (char32_t c : reading) {
    if (c != U'ー' && (c < 0x3041 || c > 0x3093)) return false;
  }
  return true;
}

// Full-width digits count as well as ASCII ones; kanji numerals such as 三 do not.
bool HasDigit(std::u32string_view text) {
  for (char32_t c : text) {
    if ((c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９')) return true;
  }
  return false;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// "(n) (1) (uk) dog (Canis familiaris)" -> "dog (Canis familiaris)".
std::string_view FirstGloss(std::string_view sense) {
  // The same walk as in LeadingGroups, but what is kept is the text after the groups. A bracket
  // that is never closed stops it, and the gloss then starts at that bracket.
  std::size_t i = 0;
  while (true) {
    while (i < sense.size() && sense[i] == ' ') ++i;
    if (i >= sense.size() || sense[i] != '(') break;
    const std::size_t close = sense.find(')', i);
    if (close == std::string_view::npos) break;
    i = close + 1;
  }
  return sense.substr(i);
}

bool HasAny(const std::vector<std::string>& tags,
            std::span<const std::string_view> wanted) {
  for (const std::string& tag : tags) {
    for (std::string_view w : wanted) {
      if (tag == w) return true;
    }
  }
  return false;
}

}  // namespace

// A line without a TAB is stored with an empty reading, the mark by which Contains accepts the
// word in every reading. Trimming comes first, so "犬" followed by a lone TAB is also such a line.
// Repeated lines fall together in the set.
WordSet WordSet::Parse(std::string_view text) {
  WordSet list;
  for (std::string_view line : Split(text, '\n')) {
    line = Trim(line);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
      list.entries_.emplace(std::string(line), std::string());
    } else {
      list.entries_.emplace(std::string(Trim(line.substr(0, tab))),
                            std::string(Trim(line.substr(tab + 1))));
    }
  }
  return list;
}

// Asks for the entry without a reading first, then for the exact pair. A list with 辛い TAB からい
// matches (辛い, からい) but not (辛い, つらい); a bare 辛い matches both.
bool WordSet::Contains(std::string_view word, std::string_view reading) const {
  return entries_.count({std::string(word), std::string()}) > 0 ||
         entries_.count({std::string(word), std::string(reading)}) > 0;
}

std::optional<std::string> MapPartOfSpeech(std::string_view tags) {
  const TagLabel* weak = nullptr;
  for (std::string_view tag : Split(tags, ',')) {
    const TagLabel* found = FindTag(tag);
    if (found == nullptr) continue;
    if (!found->weak) {
      if (found->label.empty()) return std::nullopt;
      return std::string(found->label);
    }
    // Only the first weak tag is remembered. "vs,n" passes over vs and returns at n; "exp,adj-f"
    // has no strong tag, so exp decides and its empty label gives nullopt.
    if (weak == nullptr) weak = found;
  }
  if (weak == nullptr || weak->label.empty()) return std::nullopt;
  return std::string(weak->label);
}

// The three views point into line, so the result must not outlive that text. "車 [くるま] /(n) car/"
// gives 車, くるま and "(n) car/", without the slash that opens the glosses.
std::optional<Head> SplitHead(std::string_view line) {
  // HEADWORD [READING] /gloss/gloss/.../(P)/  or  KANA /gloss/.../
  const std::size_t slash = line.find(" /");
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view head = Trim(line.substr(0, slash));
  Head out{head, head, line.substr(slash + 2)};
  if (const std::size_t open = head.find(" [");
      open != std::string_view::npos) {
    const std::size_t close = head.find(']', open);
    // An opened but unclosed reading makes the line malformed; the headword is not used as the
    // kana in its place.
    if (close == std::string_view::npos) return std::nullopt;
    out.headword = head.substr(0, open);
    out.kana = head.substr(open + 2, close - open - 2);
  }
  if (out.headword.empty() || out.kana.empty()) return std::nullopt;
  return out;
}

// Sense numbers come along as tags: "(n) (1) (uk) dog" gives n, 1 and uk. The tag lists here hold
// no numbers, so these match nothing.
std::vector<std::string> FirstSenseTags(std::string_view glosses) {
  std::vector<std::string> tags;
  const std::string_view first = glosses.substr(0, glosses.find('/'));
  for (std::string_view group : LeadingGroups(first)) {
    for (std::string_view tag : Split(group, ',')) tags.emplace_back(tag);
  }
  return tags;
}

// Looks at the first sense only: a word with an archaic meaning further down stays in the lexicon.
bool IsLexiconWord(const Head& head) {
  static constexpr std::string_view kNotWords[] = {"arch", "obs", "obsc"};
  return !HasAny(FirstSenseTags(head.glosses), kNotWords);
}

// The (P) mark is not asked for, so uncommon words can cut a compound too. Lines with the same
// writing add their readings to one entry, in dictionary order.
Lexicon BuildLexicon(std::string_view dictionary) {
  Lexicon lexicon;
  for (std::string_view line : Split(dictionary, '\n')) {
    const std::optional<Head> head = SplitHead(Trim(line));
    if (!head || !IsLexiconWord(*head)) continue;
    const std::u32string word = reading::ToU32(head->headword);
    // all_of is true for an empty word, hence the separate test. The range is the block of CJK
    // Unified Ideographs; kana and 々 (U+3005) lie outside it, so a word containing either is left
    // out.
    if (word.empty() || !std::all_of(word.begin(), word.end(), [](char32_t c) {
          return c >= 0x4E00 && c <= 0x9FFF;
        })) {
      continue;
    }
    lexicon[word].push_back(reading::ToHiragana(reading::ToU32(head->kana)));
  }
  return lexicon;
}

// The tests run in a fixed order and the first that fails gives the verdict, so each line is
// counted under one reason only. A line that SplitHead rejects keeps the default kMalformed.
Mapped MapLine(std::string_view line, const Choices& choices) {
  Mapped out;
  const std::optional<Head> head = SplitHead(line);
  if (!head) return out;
  const std::string_view headword = head->headword;
  const std::string_view kana = head->kana;
  const std::string_view glosses = head->glosses;

  const std::vector<std::string_view> senses = Split(glosses, '/');
  bool common = false;
  for (std::string_view s : senses) {
    if (s == "(P)") common = true;
  }
  // The reading is converted first, so a katakana entry is found on the extra list under its
  // hiragana reading.
  if (!common && !choices.extra.Contains(headword, reading::ToHiragana(kana))) {
    out.verdict = Verdict::kNotCommon;
    return out;
  }
  if (HasUnsuitableTag(glosses)) {
    out.verdict = Verdict::kUnsuitable;
    return out;
  }

  std::vector<std::string> first_tags = FirstSenseTags(glosses);
  std::optional<std::string> part_of_speech;
  for (std::string_view group : LeadingGroups(senses.front())) {
    if (IsKnownPartOfSpeechGroup(group)) {
      part_of_speech = MapPartOfSpeech(group);
      // The search ends at the first word-class group even if that group maps to nothing: an entry
      // that begins "(suf) (n)" remains a grammar word.
      break;
    }
  }
  if (!part_of_speech) {
    out.verdict = Verdict::kNoWordClass;
    return out;
  }

  const std::u32string reading = reading::ToHiragana(reading::ToU32(kana));
  if (!IsStoredReading(reading)) {
    out.verdict = Verdict::kBadReading;
    return out;
  }
  // The variable reading hides the namespace of that name, but lookup before :: passes over
  // variables, so reading:: still works here.
  const std::u32string writing = reading::ToU32(headword);
  if (HasDigit(writing)) {
    out.verdict = Verdict::kDigitWriting;
    return out;
  }
  if (writing.size() > kWordWidth || reading.size() > kReadingWidth) {
    out.verdict = Verdict::kTooLong;
    return out;
  }
  out.word = {std::string(headword), reading::ToU8(reading),
              std::move(*part_of_speech)};
  // Kept beside the converted reading because ChildWriting chooses katakana or hiragana by the
  // dictionary's own spelling.
  out.kana = std::string(kana);
  out.usually_kana =
      std::find(first_tags.begin(), first_tags.end(), "uk") != first_tags.end();
  out.gloss = std::string(FirstGloss(senses.front()));
  out.tags = std::move(first_tags);
  // Tested last, so kExcluded counts only words that would otherwise have been taken. The result
  // is cleared again because word may be filled only with kTaken.
  if (choices.excluded.Contains(out.word.word, out.word.reading)) {
    out = Mapped{};
    out.verdict = Verdict::kExcluded;
    return out;
  }
  out.verdict = Verdict::kTaken;
  return out;
}

// The tags are judged before the lists: a word tagged "med" is kSpecialist even if it is on the
// kept list. A word on both lists is left out.
ChildVerdict JudgeForChild(const Mapped& m, const ChildChoices& choices) {
  if (HasAny(m.tags, kSpecialistTags)) return ChildVerdict::kSpecialist;
  if (HasAny(m.tags, kOldOrFormalTags)) return ChildVerdict::kOldOrFormal;
  if (choices.left_out.Contains(m.word.word, m.word.reading)) {
    return ChildVerdict::kLeftOut;
  }
  if (choices.kept.Contains(m.word.word, m.word.reading)) {
    return ChildVerdict::kKept;
  }
  return ChildVerdict::kUnjudged;
}

// The word is filled in only for kKept and stays empty otherwise. Just the writing changes;
// reading and part of speech are those of m.
ChildEntry ForChild(const Mapped& m, const ChildChoices& choices,
                    const KanjiTable& kanji, const Lexicon* lexicon) {
  ChildEntry out;
  out.verdict = JudgeForChild(m, choices);
  if (out.verdict == ChildVerdict::kKept) {
    out.word = {
        ChildWriting(m.word.word, m.kana, m.usually_kana, kanji, lexicon),
        m.word.reading, m.word.part_of_speech};
  }
  return out;
}

}  // namespace wadorimina::edict_words
