/*
 * Finds emoji pictures for nouns in steps. ReadAnnotations collects a name and keywords for each
 * emoji from XML, and Propose matches these terms against the nouns' writings and readings. Choose
 * then combines proposals with earlier judgements into one picture for each pair of word and
 * reading, and returns the proposals nobody has judged. The order of proposals matters, because
 * the first kept one wins a pair.
 */
#include "pictures/picture_match.h"

#include <algorithm>
#include <unordered_map>

#include "reading/kana.h"
#include "reading/utf8.h"

namespace wadorimina::pictures {
namespace {

// Works in one pass and does not rescan its output, so "&amp;lt;" becomes "&lt;" and not "<". An
// '&' that starts none of the listed entities is copied as it stands.
std::string Unescape(std::string_view text) {
  static const std::pair<std::string_view, std::string_view> kEntities[] = {
      {"&amp;", "&"},
      {"&lt;", "<"},
      {"&gt;", ">"},
      {"&quot;", "\""},
      {"&apos;", "'"}};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& [entity, plain] : kEntities) {
        if (text.substr(i, entity.size()) == entity) {
          out += plain;
          i += entity.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// The range holds Unicode's five skin tone modifiers. The whole sequence is searched, since a
// modifier follows the character it colours.
bool HasSkinTone(std::string_view emoji) {
  for (char32_t c : reading::ToU32(emoji)) {
    if (c >= 0x1F3FB && c <= 0x1F3FF) return true;
  }
  return false;
}

// The value of attribute name in one tag, or "" when it has none.
std::string Attribute(std::string_view tag, std::string_view name) {
  const std::string key = std::string(name) + "=\"";
  const auto at = tag.find(key);
  if (at == std::string_view::npos) return "";
  const auto start = at + key.size();
  const auto end = tag.find('"', start);
  if (end == std::string_view::npos) return "";
  return Unescape(tag.substr(start, end - start));
}

}  // namespace

void ReadAnnotations(std::string_view xml, std::vector<Annotation>& into) {
  std::unordered_map<std::string, std::size_t> seen;
  // Starting from what into already holds lets a second call add to the same emoji instead of
  // listing them twice. Positions are stored rather than pointers, as push_back may move the
  // elements.
  for (std::size_t i = 0; i < into.size(); ++i) seen[into[i].emoji] = i;
  constexpr std::string_view kOpen = "<annotation ";
  constexpr std::string_view kClose = "</annotation>";
  for (std::size_t at = xml.find(kOpen); at != std::string_view::npos;
       at = xml.find(kOpen, at + 1)) {
    const auto tag_end = xml.find('>', at);
    const auto close = xml.find(kClose, at);
    // A cut-off element ends the reading; the annotations gathered before it stay in into.
    if (tag_end == std::string_view::npos || close == std::string_view::npos ||
        close < tag_end) {
      break;
    }
    const std::string_view tag = xml.substr(at, tag_end - at);
    const std::string emoji = Attribute(tag, "cp");
    if (emoji.empty() || HasSkinTone(emoji)) continue;
    const std::string body =
        Unescape(xml.substr(tag_end + 1, close - tag_end - 1));
    // into.size() is the place a new emoji is about to take. For a known emoji try_emplace keeps
    // the old place and added is false.
    auto [it, added] = seen.try_emplace(emoji, into.size());
    if (added) into.push_back({emoji, "", {}});
    Annotation& a = into[it->second];
    if (Attribute(tag, "type") == "tts") {
      // The first name that is not blank stays, so text read earlier takes precedence over later
      // text.
      if (a.name.empty()) a.name = Trim(body);
      continue;
    }
    std::size_t start = 0;
    // "a|b" has size 3: the pieces start at 0 and 2, then start becomes 4 and the loop ends. An
    // empty piece, as after a final bar, is dropped below.
    while (start <= body.size()) {
      auto bar = body.find('|', start);
      if (bar == std::string::npos) bar = body.size();
      std::string keyword =
          Trim(std::string_view(body).substr(start, bar - start));
      if (!keyword.empty() && std::find(a.keywords.begin(), a.keywords.end(),
                                        keyword) == a.keywords.end()) {
        a.keywords.push_back(std::move(keyword));
      }
      start = bar + 1;
    }
  }
}

std::vector<Proposal> Propose(const std::vector<Noun>& nouns,
                              const std::vector<Annotation>& annotations,
                              const Readings& readings) {
  // A term stands for a noun when it is the writing, or when its hiragana
  // form is the reading (リンゴ and りんご both stand for りんご).
  std::unordered_map<std::string, std::vector<std::size_t>> by_term;
  auto add_term = [&](const std::string& term, std::size_t noun) {
    auto& list = by_term[term];
    if (list.empty() || list.back() != noun) list.push_back(noun);
  };
  for (std::size_t i = 0; i < nouns.size(); ++i) {
    // The prefixes let one map hold both kinds of key without taking a writing for a reading.
    // Nouns that are read alike share one "r:" list.
    add_term("w:" + nouns[i].word, i);
    add_term("r:" + nouns[i].reading, i);
  }
  auto nouns_of = [&](const std::string& term) {
    std::vector<std::size_t> found;
    std::vector<std::string> keys = {"w:" + term,
                                     "r:" + reading::ToHiragana(term)};
    // A term may have several entries in readings, and each adds a key to try.
    const auto [from, to] = readings.equal_range(term);
    for (auto it = from; it != to; ++it) keys.push_back("r:" + it->second);
    for (const std::string& key : keys) {
      if (auto it = by_term.find(key); it != by_term.end()) {
        for (std::size_t n : it->second) {
          // A noun reached by both its writing and its reading is listed once.
          if (std::find(found.begin(), found.end(), n) == found.end()) {
            found.push_back(n);
          }
        }
      }
    }
    return found;
  };

  std::unordered_map<std::string, std::size_t> emoji_per_keyword;
  for (const Annotation& a : annotations) {
    // ReadAnnotations keeps a keyword once per emoji, so for its output this counts distinct
    // emoji.
    for (const std::string& k : a.keywords) ++emoji_per_keyword[k];
  }

  std::vector<std::vector<Proposal>> per_noun(nouns.size());
  auto propose = [&](std::size_t n, const Annotation& a, MatchKind how,
                     const std::string& term) {
    // The first match between a noun and an emoji stands. A later keyword match does not replace a
    // name match.
    for (const Proposal& p : per_noun[n]) {
      if (p.emoji == a.emoji) return;
    }
    per_noun[n].push_back(
        {nouns[n].word, nouns[n].reading, a.emoji, how, term});
  };
  // All names are matched before any keyword, which puts them first in each noun's list. In a
  // single loop, a keyword of an early emoji would come ahead of the name of a later one, and
  // Choose could then pick it.
  for (const Annotation& a : annotations) {
    if (a.name.empty()) continue;
    for (std::size_t n : nouns_of(a.name))
      propose(n, a, MatchKind::kName, a.name);
  }
  for (const Annotation& a : annotations) {
    for (const std::string& k : a.keywords) {
      // A keyword on exactly kMostEmojiPerKeyword emoji still counts; one more and it is passed
      // over.
      if (emoji_per_keyword[k] > kMostEmojiPerKeyword) continue;
      for (std::size_t n : nouns_of(k)) propose(n, a, MatchKind::kKeyword, k);
    }
  }
  std::vector<Proposal> all;
  for (auto& list : per_noun) {
    for (auto& p : list) all.push_back(std::move(p));
  }
  return all;
}

// Takes the first three columns and ignores the rest. Lines with fewer than two tabs are skipped
// without a report. In "a\tb\tc\td" the tabs are at 1, 3 and 5, so the third column has 5 - 3 - 1
// = 1 character.
std::vector<PictureKey> ParsePictureLines(std::string_view text) {
  std::vector<PictureKey> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const auto t1 = line.find('\t');
    if (t1 == std::string_view::npos) continue;
    const auto t2 = line.find('\t', t1 + 1);
    if (t2 == std::string_view::npos) continue;
    auto t3 = line.find('\t', t2 + 1);
    if (t3 == std::string_view::npos) t3 = line.size();
    rows.emplace_back(std::string(line.substr(0, t1)),
                      std::string(line.substr(t1 + 1, t2 - t1 - 1)),
                      std::string(line.substr(t2 + 1, t3 - t2 - 1)));
  }
  return rows;
}

Chosen Choose(const std::vector<Proposal>& proposals,
              const Judgements& judgements) {
  // try_emplace does not overwrite, so the order of the three fills is their precedence: extra
  // pictures, then kept proposals, then the remaining kept judgements.
  std::map<std::pair<std::string, std::string>, std::string> picture;
  for (const auto& [word, reading, emoji] : judgements.extra) {
    picture.try_emplace({word, reading}, emoji);
  }
  Chosen chosen;
  for (const Proposal& p : proposals) {
    const PictureKey key{p.word, p.reading, p.emoji};
    // A kept proposal may become the picture, a left-out one is dropped, and one in neither set is
    // reported, even if its pair already has a picture.
    if (judgements.kept.count(key) != 0) {
      picture.try_emplace({p.word, p.reading}, p.emoji);
    } else if (judgements.left_out.count(key) == 0) {
      chosen.unjudged.push_back(p);
    }
  }
  // A pair judged before stays judged when its word leaves the vocabulary:
  // a child may still teach it.
  for (const auto& [word, reading, emoji] : judgements.kept) {
    picture.try_emplace({word, reading}, emoji);
  }
  // The map gives one row per pair, sorted by word and then reading, whatever the order of the
  // proposals.
  for (auto& [pair, emoji] : picture) {
    chosen.pictures.push_back({pair.first, pair.second, emoji});
  }
  return chosen;
}

}  // namespace wadorimina::pictures
