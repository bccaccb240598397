// Proposes a picture for each noun of the default vocabulary from CLDR's
// Japanese emoji names and keywords, run by hand when the vocabulary or a
// judged list under data/ changes; the build reads only the output.
//
//   pictures [--cldr=DIR] [--data=DIR] [--review=FILE]
//
// Defaults: /usr/share/unicode/cldr/common, data. Reads words.tsv and
// season_words.tsv, edict_words.tsv for the readings of kanji names,
// picture_kept.txt, picture_left_out.txt and picture_extra.tsv; writes, in the
// data folder:
//   pictures.tsv     言葉, 読み and 絵 of every word with a picture;
//   emoji_names.tsv  every emoji with its name and keywords, for the
//                    registration screen's chooser.
// Proposals on neither judged list go to the review file. A summary goes to
// standard error.

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/picture_match.h"

namespace {

using namespace wadorimina::pictures;

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

std::string Read(const std::string& path) {
  std::string text;
  if (!ReadFile(path, text)) {
    std::cerr << "pictures: cannot read " << path << "\n";
    std::exit(1);
  }
  return text;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream ss(line);
  std::string field;
  while (std::getline(ss, field, '\t')) fields.push_back(field);
  return fields;
}

bool IsNoun(const std::string& part_of_speech) {
  return part_of_speech.find("名詞") != std::string::npos ||
         part_of_speech.find("固有") != std::string::npos;
}

// The nouns of the data file that mkdata assembles: the nouns of words.tsv
// and every season word, which it stores as a noun unless words.tsv has it.
std::vector<Noun> ReadNouns(const std::string& data) {
  std::vector<Noun> nouns;
  std::set<std::pair<std::string, std::string>> seen;
  std::istringstream words(Read(data + "/words.tsv"));
  for (std::string line; std::getline(words, line);) {
    if (line.empty() || line[0] == '#') continue;
    const auto f = Fields(line);
    if (f.size() < 2) continue;
    seen.insert({f[0], f[1]});
    if (f.size() > 2 && IsNoun(f[2])) nouns.push_back({f[0], f[1]});
  }
  std::istringstream seasons(Read(data + "/season_words.tsv"));
  for (std::string line; std::getline(seasons, line);) {
    if (line.empty() || line[0] == '#') continue;
    const auto f = Fields(line);
    if (f.size() < 2 || !seen.insert({f[0], f[1]}).second) continue;
    nouns.push_back({f[0], f[1]});
  }
  return nouns;
}

// The writings and readings of the larger vocabulary, which writes kanji
// where the children's vocabulary writes kana.
Readings ReadReadings(const std::string& data) {
  Readings readings;
  std::istringstream words(Read(data + "/edict_words.tsv"));
  for (std::string line; std::getline(words, line);) {
    if (line.empty() || line[0] == '#') continue;
    const auto f = Fields(line);
    if (f.size() >= 2 && f[0] != f[1]) readings.emplace(f[0], f[1]);
  }
  return readings;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "|") + p;
  return out;
}

bool WriteOrFail(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) std::cerr << "pictures: cannot write " << path << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> args = {
      {"cldr", "/usr/share/unicode/cldr/common"}, {"data", "data"}};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto eq = arg.find('=');
    if (arg.rfind("--", 0) != 0 || eq == std::string::npos) {
      std::cerr
          << "usage: pictures [--cldr=DIR] [--data=DIR] [--review=FILE]\n";
      return 2;
    }
    args[arg.substr(2, eq - 2)] = arg.substr(eq + 1);
  }
  const std::string& data = args["data"];

  std::vector<Annotation> annotations;
  ReadAnnotations(Read(args["cldr"] + "/annotations/ja.xml"), annotations);
  ReadAnnotations(Read(args["cldr"] + "/annotationsDerived/ja.xml"),
                  annotations);

  const std::vector<Noun> nouns = ReadNouns(data);
  const std::vector<Proposal> proposals =
      Propose(nouns, annotations, ReadReadings(data));
  Judgements judgements;
  for (auto& k : ParsePictureLines(Read(data + "/picture_kept.txt"))) {
    judgements.kept.insert(std::move(k));
  }
  for (auto& k : ParsePictureLines(Read(data + "/picture_left_out.txt"))) {
    judgements.left_out.insert(std::move(k));
  }
  judgements.extra = ParsePictureLines(Read(data + "/picture_extra.tsv"));
  const Chosen chosen = Choose(proposals, judgements);

  std::ostringstream out;
  out << "# 言葉 <TAB> 読み <TAB> 絵\n"
         "# Generated by tools/pictures: the proposals of picture_kept.txt\n"
         "# and the pairs of picture_extra.tsv. Emoji names from Unicode CLDR\n"
         "# (Unicode License).\n";
  std::set<std::pair<std::string, std::string>> noun_set;
  for (const Noun& n : nouns) noun_set.insert({n.word, n.reading});
  std::size_t nouns_with_picture = 0;
  for (const Choice& c : chosen.pictures) {
    out << c.word << '\t' << c.reading << '\t' << c.emoji << '\n';
    nouns_with_picture += noun_set.count({c.word, c.reading});
  }
  if (!WriteOrFail(data + "/pictures.tsv", out.str())) return 1;

  std::ostringstream names;
  names << "# 絵 <TAB> 名前 <TAB> キーワード|…, from Unicode CLDR's Japanese\n"
           "# annotations (Unicode License). Generated by tools/pictures.\n";
  for (const Annotation& a : annotations) {
    if (a.name.empty()) continue;
    names << a.emoji << '\t' << a.name << '\t' << Join(a.keywords) << '\n';
  }
  if (!WriteOrFail(data + "/emoji_names.tsv", names.str())) return 1;

  if (const auto it = args.find("review"); it != args.end()) {
    std::map<std::string, const Annotation*> by_emoji;
    for (const Annotation& a : annotations) by_emoji[a.emoji] = &a;
    std::ostringstream review;
    for (const Proposal& p : chosen.unjudged) {
      review << p.word << '\t' << p.reading << '\t' << p.emoji << '\t'
             << (p.how == MatchKind::kName ? "name:" : "keyword:") << p.term
             << '\t' << by_emoji[p.emoji]->name << '\n';
    }
    if (!WriteOrFail(it->second, review.str())) return 1;
  }
  std::cerr << "pictures: " << nouns.size() << " nouns, " << proposals.size()
            << " proposals, " << chosen.unjudged.size() << " not yet judged; "
            << nouns_with_picture << " nouns with a picture, "
            << chosen.pictures.size() << " words in pictures.tsv\n";
  return 0;
}
