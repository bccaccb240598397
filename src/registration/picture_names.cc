/*
 * Parses the built-in emoji table on first use and searches it by name and keyword. Query and
 * table texts are folded to hiragana only for comparing, so results keep their original spelling.
 * The pointers returned point into the one static table and stay valid while the program runs.
 */
#include "registration/picture_names.h"

#include <sstream>

#include "reading/kana.h"

namespace wadorimina::registration {

// data/emoji_names.tsv, compiled in (picture_names_data.cc).
extern const char* const kPictureNamesTsv;

namespace {

// Neighbouring separators give an empty part, a trailing one does not: "a||b" gives three parts,
// "a|" one.
std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, by)) parts.push_back(part);
  return parts;
}

// Hiragana, so that ネコ is found by ねこ and the other way round.
std::string Folded(std::string_view text) { return reading::ToHiragana(text); }

}  // namespace

const std::vector<PictureName>& PictureNames() {
  static const std::vector<PictureName> names = [] {
    std::vector<PictureName> all;
    std::istringstream in(kPictureNamesTsv);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      const std::vector<std::string> f = Split(line, '\t');
      // Picture and name are required; a line without a third field gets no keywords.
      if (f.size() < 2 || f[0].empty()) continue;
      all.push_back(
          {f[0], f[1],
           f.size() > 2 ? Split(f[2], '|') : std::vector<std::string>{}});
    }
    return all;
  }();
  return names;
}

std::vector<const PictureName*> FindPictures(std::string_view query,
                                             std::size_t most) {
  std::vector<const PictureName*> found;
  const std::string q = Folded(query);
  // An empty string is found in every name, so it has to be stopped here.
  if (q.empty()) return found;
  const auto& names = PictureNames();
  for (const PictureName& n : names) {
    if (found.size() >= most) return found;
    if (Folded(n.name).find(q) != std::string::npos) found.push_back(&n);
  }
  for (const PictureName& n : names) {
    if (found.size() >= most) break;
    // Already listed by the first pass. The break below likewise keeps an emoji with two matching
    // keywords from appearing twice.
    if (Folded(n.name).find(q) != std::string::npos) continue;
    for (const std::string& k : n.keywords) {
      if (Folded(k).find(q) != std::string::npos) {
        found.push_back(&n);
        break;
      }
    }
  }
  return found;
}

}  // namespace wadorimina::registration
