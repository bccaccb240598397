// Builds the vocabularies of the data files from Debian's dictionaries, run
// by hand when a dictionary or a reviewed list under data/ changes; the
// build reads only the committed output.
//
//   edict_words [--edict=FILE] [--kanjidic=FILE] [--wordnet=DIR]
//               [--data=DIR] [--review=FILE]
//
// Defaults: /usr/share/edict/edict, /usr/share/edict/kanjidic,
// /usr/share/wordnet, data. Writes, in the data folder:
//   edict_words.tsv   the common (P) entries of EDICT and those of
//                     edict_extra.txt, less exclusions.txt;
//   words.tsv         of those, the words of child_kept.txt, written as
//                     children's books write them, and child_extra.tsv,
//                     where both passes of child_review.tsv know the word;
//                     and every word of the lists under child_groups/;
//   kanji_grades.tsv  the school grade of every kanji, from KANJIDIC.
// Entries on neither child list go to the review file (by WordNet category
// of their gloss, things first), and after them the words of words.tsv
// that child_review.tsv has not judged yet. A summary goes to standard
// error.

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "edict_words/child_writing.h"
#include "edict_words/edict_entry.h"
#include "edict_words/review.h"
#include "edict_words/wordnet.h"
#include "reading/kana.h"
#include "reading/utf8.h"

namespace {

using wadorimina::edict_words::ChildChoices;
using wadorimina::edict_words::ChildVerdict;
using wadorimina::edict_words::ChildWriting;
using wadorimina::edict_words::Choices;
using wadorimina::edict_words::ForChild;
using wadorimina::edict_words::IsChildWriting;
using wadorimina::edict_words::KanjiTable;
using wadorimina::edict_words::MapLine;
using wadorimina::edict_words::NounCategories;
using wadorimina::edict_words::Review;
using wadorimina::edict_words::Verdict;
using wadorimina::edict_words::Word;
using wadorimina::edict_words::WordSet;

// Binary mode keeps the bytes as they are, which the EUC-JP conversion needs. If the file cannot
// be opened, out is left as it was.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

// EUC-JP to UTF-8; a byte that is no EUC-JP is dropped rather than
// stopping the whole run.
bool EucJpToUtf8(const std::string& in, std::string& out) {
  iconv_t cd = iconv_open("UTF-8", "EUC-JP");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.clear();
  std::vector<char> buffer(1 << 16);
  // iconv takes a pointer to non-const text but does not write to its input, so the cast leaves
  // the caller's string unchanged.
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  while (src_left > 0) {
    char* dst = buffer.data();
    std::size_t dst_left = buffer.size();
    const std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    // Appended before the result is looked at, because a call that stops with an error has still
    // converted everything up to that point.
    out.append(buffer.data(), dst - buffer.data());
    if (rc == static_cast<std::size_t>(-1)) {
      // The 64 KiB buffer is full. src and src_left have already moved on, so the next round
      // continues there with an empty buffer.
      if (errno == E2BIG) continue;
      if (errno == EILSEQ || errno == EINVAL) {
        // Steps over one byte and tries again. EINVAL is a character cut off at the end of the
        // input; its bytes are dropped the same way until src_left is 0 and the loop ends.
        ++src;
        --src_left;
        continue;
      }
      iconv_close(cd);
      return false;
    }
  }
  iconv_close(cd);
  return true;
}

// The switch has no default, so a compiler that warns about unhandled enumerators will point here
// when a verdict is added. The names appear in the summary only.
const char* VerdictName(Verdict v) {
  switch (v) {
    case Verdict::kTaken:
      return "taken";
    case Verdict::kNotCommon:
      return "not common";
    case Verdict::kUnsuitable:
      return "vulg/derog/sens/X";
    case Verdict::kExcluded:
      return "exclusion list";
    case Verdict::kNoWordClass:
      return "grammar word";
    case Verdict::kBadReading:
      return "reading not hiragana";
    case Verdict::kDigitWriting:
      return "digits in writing";
    case Verdict::kTooLong:
      return "too long";
    case Verdict::kMalformed:
      return "malformed";
  }
  return "?";
}

const char* ChildVerdictName(ChildVerdict v) {
  switch (v) {
    case ChildVerdict::kKept:
      return "kept";
    case ChildVerdict::kLeftOut:
      return "left out on review";
    case ChildVerdict::kSpecialist:
      return "specialist field";
    case ChildVerdict::kOldOrFormal:
      return "old or formal language";
    case ChildVerdict::kUnjudged:
      return "not yet reviewed";
  }
  return "?";
}

// Thrown by the helpers and by Run for whatever must stop the run; main prints the text and
// returns 1.
struct Failure {
  std::string what;
};

std::string Read(const std::string& path) {
  std::string text;
  if (!ReadFile(path, text)) throw Failure{"cannot read " + path};
  return text;
}

std::string ReadEucJp(const std::string& path) {
  std::string text;
  if (!EucJpToUtf8(Read(path), text)) {
    throw Failure{"cannot convert " + path + " from EUC-JP"};
  }
  return text;
}

// An existing file is replaced. The stream is closed before it is tested, because buffered text
// may reach the disk only then and a full disk would otherwise go unnoticed.
void Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw Failure{"cannot write " + path};
}

// (読み, 言葉) -> 品詞: the order of the word table's key, and a stable diff
// when a dictionary changes.
using Vocabulary = std::map<std::pair<std::string, std::string>, std::string>;

// The map's key is (reading, writing), but the file has the writing first, so the two are swapped
// here. The TAB at the end of a row leaves the fourth column, the season word, empty.
std::string VocabularyText(const std::string& header, const Vocabulary& words) {
  std::string text = header;
  for (const auto& [key, part_of_speech] : words) {
    text += key.second + '\t' + key.first + '\t' + part_of_speech + "\t\n";
  }
  return text;
}

// Lines split on TAB; '#' lines and blank lines skipped.
std::vector<std::vector<std::string>> TsvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream fs(line);
    std::string field;
    while (std::getline(fs, field, '\t')) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

void Summarise(const Vocabulary& words) {
  std::map<std::string, int> nouns_by_head;
  std::map<int, int> by_sounds;
  std::map<std::string, int> by_class;
  for (const auto& [key, part_of_speech] : words) {
    const std::u32string reading = wadorimina::reading::ToU32(key.first);
    // Taking the reference creates the entry with 0, so a head kana that has words but no nouns is
    // still listed. front() needs a reading that is not empty.
    int& nouns = nouns_by_head[wadorimina::reading::ToU8(reading.front())];
    // A search for the substring, so 固有名詞 and 代名詞 are counted as nouns as well.
    if (part_of_speech.find("名詞") != std::string::npos) ++nouns;
    ++by_sounds[wadorimina::reading::CountSounds(key.first)];
    ++by_class[part_of_speech];
  }
  std::cerr << "nouns by head kana:";
  for (const auto& [head, nouns] : nouns_by_head) {
    std::cerr << " " << head << nouns;
  }
  std::cerr << "\nwords by sounds:";
  for (const auto& [sounds, count] : by_sounds) {
    std::cerr << " " << sounds << ":" << count;
  }
  std::cerr << "\n品詞:";
  for (const auto& [label, count] : by_class) {
    std::cerr << " " << label << " " << count;
  }
  std::cerr << "\n";
}

// Reads the inputs, builds both vocabularies, checks them, and only then writes. A Failure from a
// list or a check therefore leaves the earlier output files as they were; keep new checks above
// the first Write.
int Run(const std::map<std::string, std::string>& args) {
  auto arg = [&](const std::string& name, const std::string& fallback) {
    const auto it = args.find(name);
    return it == args.end() ? fallback : it->second;
  };
  const std::string data = arg("data", "data");
  const std::string wordnet = arg("wordnet", "/usr/share/wordnet");
  const std::string edict = ReadEucJp(arg("edict", "/usr/share/edict/edict"));
  const KanjiTable kanji = KanjiTable::ParseKanjidic(
      ReadEucJp(arg("kanjidic", "/usr/share/edict/kanjidic")));
  const NounCategories categories = NounCategories::Parse(
      Read(wordnet + "/index.noun"), Read(wordnet + "/data.noun"));
  const Choices choices = {WordSet::Parse(Read(data + "/exclusions.txt")),
                           WordSet::Parse(Read(data + "/edict_extra.txt"))};
  const ChildChoices child_choices = {
      WordSet::Parse(Read(data + "/child_kept.txt")),
      WordSet::Parse(Read(data + "/child_left_out.txt"))};

  // Built from the whole dictionary before the main loop, because a compound may be cut into words
  // whose own lines come later in the file.
  const wadorimina::edict_words::Lexicon lexicon =
      wadorimina::edict_words::BuildLexicon(edict);
  // (言葉 as generated, 読み) -> 言葉 as children's books write it.
  std::map<std::pair<std::string, std::string>, std::string> book_writings;
  for (const auto& row : TsvRows(Read(data + "/child_writings.tsv"))) {
    // Exactly three fields are required: generated writing, reading and the writing to use
    // instead. If a pair is given twice, the later row counts.
    if (row.size() != 3) throw Failure{"child_writings.tsv: " + row.front()};
    book_writings[{row[0], row[1]}] = row[2];
  }
  std::set<std::pair<std::string, std::string>> rewritten;
  // The lookup goes by the writing that ChildWriting produced, not by EDICT's headword, so a row
  // stops matching when that output changes. Used rows are noted in rewritten, and the loop
  // further down reports the others.
  auto book_writing = [&](const std::string& writing,
                          const std::string& reading) {
    const auto it = book_writings.find({writing, reading});
    if (it == book_writings.end()) return writing;
    rewritten.insert(it->first);
    return it->second;
  };

  Vocabulary all, child;
  std::map<Verdict, int> verdicts;
  std::map<ChildVerdict, int> child_verdicts;
  // Things first, so that the next review starts with the likeliest words.
  std::map<std::tuple<bool, std::string, std::string, std::string>, std::string>
      unjudged;
  std::istringstream lines(edict);
  std::string line;
  std::getline(lines, line);  // the file's own header entry
  while (std::getline(lines, line)) {
    const auto m = MapLine(line, choices);
    ++verdicts[m.verdict];
    // Both ForChild and the vocabularies need a taken word; for other verdicts m.word is empty.
    if (m.verdict != Verdict::kTaken) continue;
    // emplace keeps the first entry: if two lines give the same reading and writing, the part of
    // speech of the earlier one stays.
    all.emplace(std::make_pair(m.word.reading, m.word.word),
                m.word.part_of_speech);
    const auto entry = ForChild(m, child_choices, kanji, &lexicon);
    const ChildVerdict v = entry.verdict;
    ++child_verdicts[v];
    if (v == ChildVerdict::kKept) {
      // Different headwords can meet here. Two words with the same reading whose kanji are both
      // untaught become the same kana, and the first one is kept.
      child.emplace(
          std::make_pair(entry.word.reading,
                         book_writing(entry.word.word, entry.word.reading)),
          entry.word.part_of_speech);
    } else if (v == ChildVerdict::kUnjudged) {
      // WordNet is asked for nouns only, again by substring, so pronouns and proper nouns are
      // included. Other words get "-".
      const std::string category =
          m.word.part_of_speech.find("名詞") != std::string::npos
              ? categories.Of(m.gloss)
              : std::string("-");
      // false sorts before true, so categories that are not abstract come first, then the order is
      // by category, reading and writing. The value is the finished line for the review file.
      unjudged[{NounCategories::IsAbstract(category), category, m.word.reading,
                m.word.word}] = m.word.word + '\t' + m.word.reading + '\t' +
                                m.word.part_of_speech + '\t' + category + '\t' +
                                m.gloss + '\n';
    }
  }
  int hand_made = 0;
  // Hand-made words take the same path as EDICT's: ChildWriting first, then the replacement from
  // child_writings.tsv. The reading is used as it stands in the file, both for the key and for the
  // lookup.
  for (const auto& row : TsvRows(Read(data + "/child_extra.tsv"))) {
    if (row.size() < 3) throw Failure{"child_extra.tsv: a line without 品詞"};
    const std::string writing = book_writing(
        ChildWriting(row[0], row[1], false, kanji, &lexicon), row[1]);
    // A word the dictionary has already supplied is neither replaced nor counted, so hand_made is
    // the number of words that were really added.
    if (child.emplace(std::make_pair(row[1], writing), row[2]).second) {
      ++hand_made;
    }
  }

  // Has to come after child_extra.tsv has been read, since those words use up replacements too. A
  // row that matched nothing is only reported and does not stop the run.
  for (const auto& [key, writing] : book_writings) {
    if (!rewritten.count(key)) {
      std::cerr << "child_writings.tsv: no word " << key.first << " / "
                << key.second << "\n";
    }
  }

  std::string review_error;
  const Review review =
      Review::Parse(Read(data + "/child_review.tsv"), &review_error);
  if (!review_error.empty()) throw Failure{"child_review.tsv " + review_error};
  std::map<Review::Verdict, int> reviewed;
  std::string not_reviewed;
  for (auto it = child.begin(); it != child.end();) {
    const Review::Verdict v = review.Of(it->first.second, it->first.first);
    ++reviewed[v];
    // An unjudged word leaves words.tsv like an unknown one, but its line is saved for the review
    // file. This must be copied before the erase below, which invalidates the iterator.
    if (v == Review::Verdict::kUnjudged) {
      not_reviewed += it->first.second + '\t' + it->first.first + '\t' +
                      it->second + "\tnot judged twice yet\n";
    }
    // A word stays only where both passes knew it; one not yet judged
    // waits in the review file.
    it = v == Review::Verdict::kKnown ? std::next(it) : child.erase(it);
  }

  // The words a child says, group by group: always in, with their own
  // writing and part of speech.
  std::vector<std::filesystem::path> groups;
  for (const auto& e :
       std::filesystem::directory_iterator(data + "/child_groups")) {
    if (e.path().extension() == ".tsv") groups.push_back(e.path());
  }
  // A directory is listed in no particular order. Sorting fixes which file comes last, and so
  // which part of speech holds when two groups contain the same word.
  std::sort(groups.begin(), groups.end());
  int grouped = 0;
  for (const auto& group : groups) {
    for (const auto& row : TsvRows(Read(group.string()))) {
      if (row.size() != 3) {
        throw Failure{group.filename().string() +
                      ": not 言葉, 読み, 品詞: " + row.front()};
      }
      // Assigned, not emplaced, so a group list overrides the part of speech from EDICT or
      // child_extra.tsv. As this runs after the review filter, words of the groups cannot be
      // removed by it.
      child[{row[1], row[0]}] = row[2];
      // Counts rows, not new words: one that is in two groups, or in the vocabulary already, is
      // counted each time.
      ++grouped;
    }
  }
  // Checks the finished vocabulary. Writings from child_writings.tsv and the group lists are typed
  // by hand and have not passed through ChildWriting, so an untaught kanji in them would first
  // show up here.
  for (const auto& [key, part_of_speech] : child) {
    if (!IsChildWriting(key.second, kanji)) {
      throw Failure{"not a child's writing: " + key.second};
    }
  }
  // Only a word judged unknown stops the run; one not yet judged passes. Rows without a reading
  // are skipped, as the review is asked by writing and reading.
  for (const auto& row : TsvRows(Read(data + "/season_words.tsv"))) {
    if (row.size() >= 2 &&
        review.Of(row[0], row[1]) == Review::Verdict::kUnknown) {
      throw Failure{"season_words.tsv: judged unknown: " + row[0]};
    }
  }

  // Shared by the headers of both word files. Its lines start with '#', so TsvRows and
  // WordSet::Parse would skip them as comments.
  const std::string licence =
      "# EDICT is (C) the Electronic Dictionary Research and Development\n"
      "# Group, used under CC BY-SA 4.0; this file is under the same\n"
      "# licence.\n";
  Write(
      data + "/edict_words.tsv",
      VocabularyText("# 言葉 <TAB> 読み <TAB> 品詞 <TAB> 季語 (an empty field "
                     "is Null)\n"
                     "# Generated by tools/edict_words from the common (P) "
                     "entries of\n"
                     "# EDICT (and those of edict_extra.txt), less "
                     "exclusions.txt.\n" +
                         licence +
                         "# Season words are merged in from "
                         "edict_season_words.tsv.\n",
                     all));
  Write(
      data + "/words.tsv",
      VocabularyText("# 言葉 <TAB> 読み <TAB> 品詞 <TAB> 季語 (an empty field "
                     "is Null)\n"
                     "# Generated by tools/edict_words: the words of "
                     "edict_words.tsv that\n"
                     "# child_kept.txt keeps, written with kanji of school "
                     "grades 1 and 2\n"
                     "# only, and the hand-made words of child_extra.tsv,"
                     " of those\n"
                     "# the ones that both passes of child_review.tsv know;"
                     " and the words of\n"
                     "# the lists under child_groups/.\n" +
                         licence +
                         "# Season words are merged in from "
                         "season_words.tsv.\n",
                     child));
  Write(data + "/kanji_grades.tsv",
        "# 漢字 <TAB> school grade, from KANJIDIC (C) the Electronic "
        "Dictionary\n# Research and Development Group, CC BY-SA 4.0.\n" +
            kanji.GradeTable());
  // Without --review the unjudged words are still collected and counted but not written anywhere;
  // there is no default file for them.
  if (const auto it = args.find("review"); it != args.end()) {
    std::string text =
        "# 言葉 <TAB> 読み <TAB> 品詞 <TAB> WordNet category <TAB> gloss\n";
    // The map hands out its rows in the order of its key. The words still to be judged follow in
    // order of reading, because child was walked in its own order.
    for (const auto& [key, row] : unjudged) text += row;
    text += not_reviewed;
    Write(it->second, text);
  }

  std::cerr << all.size() << " words in edict_words.tsv\n";
  for (const auto& [verdict, count] : verdicts) {
    std::cerr << "  " << VerdictName(verdict) << ": " << count << "\n";
  }
  // The total includes the group lists, while the review counts below were taken before those were
  // added, so the two need not agree.
  std::cerr << child.size() << " words in words.tsv (" << hand_made
            << " hand-made, " << grouped << " in " << groups.size()
            << " group lists)\n";
  // Indexing gives 0 for a verdict that did not occur, so all three numbers are printed.
  std::cerr << "  judged known twice: " << reviewed[Review::Verdict::kKnown]
            << ", unknown: " << reviewed[Review::Verdict::kUnknown]
            << ", not yet judged: " << reviewed[Review::Verdict::kUnjudged]
            << "\n";
  for (const auto& [verdict, count] : child_verdicts) {
    std::cerr << "  " << ChildVerdictName(verdict) << ": " << count << "\n";
  }
  Summarise(child);
  return 0;
}

}  // namespace

// Returns 0 on success, 1 when Run throws a Failure and 2 for an argument that is not of the form
// --name=value.
int main(int argc, char** argv) {
  std::map<std::string, std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // The first '=' separates name and value, so a path may contain further ones.
    const std::size_t eq = a.find('=');
    if (!a.starts_with("--") || eq == std::string::npos) {
      std::cerr << "usage: edict_words [--edict=FILE] [--kanjidic=FILE] "
                   "[--wordnet=DIR] [--data=DIR] [--review=FILE]\n";
      return 2;
    }
    // For "--data=out" eq is 6, so the name is the 4 characters from position 2, "data", and the
    // value is "out". The leading "--" means eq is at least 2. A repeated option takes its last
    // value.
    args[a.substr(2, eq - 2)] = a.substr(eq + 1);
  }
  try {
    return Run(args);
  } catch (const Failure& f) {
    std::cerr << "edict_words: " << f.what << "\n";
    return 1;
  }
}
