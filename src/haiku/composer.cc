/*
 * Composes a poem of three segments from the stored words and shows it line by line in a fixed set
 * of scrolling rows. ComposeHaiku takes the segments in order: ComposeWithAttempts picks a method,
 * ParseMethod splits it into sound counts and a joining text, and ComposeSegment draws the words.
 * The first segment's method decides which methods the last may draw from. A finished poem goes to
 * the rows, the clipboard, the voice if it is on, and the kept poem; a segment that cannot be
 * found ends the run through Fail.
 */
#include "haiku/composer.h"

#include <utility>
#include <vector>

#include "reading/kana.h"
#include "reading/utf8.h"
#include "store/word_records.h"

namespace wadorimina::haiku {
namespace {

constexpr char32_t kTilde = U'～';  // U+FF5E

// A digit character's value; any other character counts 0.
int DigitValue(char32_t c) { return c >= U'0' && c <= U'9' ? c - U'0' : 0; }

bool IsNamed(std::string_view choice) {
  return choice != kIgnoreSeason && choice != kNoSeason;
}

}  // namespace

// A setting other than kRandomMethod is used as it stands. Otherwise one of the store's methods
// for the segment is drawn; both kinds of last segment are number 3 and differ only in the flag.
Method PickSegmentMethod(store::Store& store, shell::Random& random,
                         const std::string& setting, MethodQuery query) {
  if (setting != kRandomMethod) return setting;
  const int segment = query == MethodQuery::kFirst    ? 1
                      : query == MethodQuery::kMiddle ? 2
                                                      : 3;
  const std::vector<store::Text> methods =
      store.HaikuMethods(segment, query == MethodQuery::kLastWithParticle);
  // Falls back to a single word, and keeps random.Index from being asked for one of zero.
  if (methods.empty()) return std::string(kOneWord);
  const auto k = random.Index(static_cast<std::int64_t>(methods.size()));
  return methods[static_cast<std::size_t>(k)];
}

// Draws a Kid and then looks up its row; if either is missing there is no word. The store gets its
// random numbers through the callback, so the choice stays with the Random passed in.
std::optional<Segment> PickRandomWord(store::Store& store,
                                      shell::Random& random, int sounds,
                                      const std::string& season_choice,
                                      bool after_particle) {
  const store::HaikuFilter filter{sounds, season_choice, after_particle};
  const std::optional<store::Kid> kid = store.DrawHaikuWord(
      filter, [&](std::int64_t n) { return random.Index(n); });
  if (!kid) return std::nullopt;
  std::optional<store::WordRow> row = store.FindWordByKid(*kid);
  if (!row) return std::nullopt;
  // Has to come before the return, which moves the reading and the word out of the row.
  std::string pictures =
      store.FindPicture(row->reading, row->word).value_or("");
  return Segment{std::move(row->word), std::move(row->reading),
                 row->season_word.value_or(""), std::move(pictures)};
}

// Knows three forms. kOneWord gives all the sounds to a. A leading ～ keeps one sound for the last
// character: "～の" with 5 sounds gives a = 4 and join "の". Anything else is read as digit, joining
// character, digit: "3の1" gives a = 3, join "の", b = 1. A missing or empty method leaves the parts
// at their defaults.
MethodParts ParseMethod(const Method& method, int sounds) {
  MethodParts parts;
  const std::u32string m = method ? reading::ToU32(*method) : U"";
  if (method && *method == kOneWord) {
    parts.a = sounds;
  } else if (!m.empty() && m.front() == kTilde) {
    parts.a = sounds - 1;
    parts.join = reading::ToU8(m.back());
    parts.after_particle = true;
  } else if (!m.empty()) {
    parts.a = DigitValue(m.front());
    if (m.size() > 1) parts.join = reading::ToU8(m[1]);
    parts.b = DigitValue(m.back());
  }
  return parts;
}

// A part of 0 sounds draws no word and adds nothing, so "4の0" is one word with "の" after it. A
// single miss fails the whole segment, and trying again is left to the caller. Text and reading
// get the same join, so they stay parallel.
std::optional<Segment> ComposeSegment(store::Store& store,
                                      shell::Random& random,
                                      const Method& method, int sounds,
                                      const std::string& season_choice) {
  const auto [a, join, b, after_particle] = ParseMethod(method, sounds);

  Segment first;
  if (a != 0) {
    auto word = PickRandomWord(store, random, a, season_choice, after_particle);
    if (!word) return std::nullopt;
    first = std::move(*word);
  }
  Segment second;
  if (b != 0) {
    auto word = PickRandomWord(store, random, b, season_choice, after_particle);
    if (!word) return std::nullopt;
    second = std::move(*word);
  }
  // When both words carry a season word, the first one's is kept.
  return Segment{
      first.text + join + second.text, first.reading + join + second.reading,
      first.season_word.empty() ? second.season_word : first.season_word,
      first.pictures + second.pictures};
}

// True when nothing follows the joining character: the ～ form, or a final 0 as in "4の0". "5 0" is
// false, because a blank in second place, half or full width, joins nothing.
bool EndsWithParticle(const Method& method) {
  if (!method) return false;
  const std::u32string m = reading::ToU32(*method);
  if (m.empty()) return false;
  if (m.front() == kTilde) return true;
  // A method of one character has no second character, so none that is blank.
  const bool blank_second = m.size() > 1 && (m[1] == U' ' || m[1] == U'\u3000');
  return m.back() == U'0' && !blank_second;
}

std::string FirstNamedSeasonWord(std::string_view a, std::string_view b,
                                 std::string_view c) {
  for (std::string_view choice : {a, b, c}) {
    if (IsNamed(choice)) return std::string(choice);
  }
  return "";
}

// Returns -1 for exactly one named season with no segment set to kIgnoreSeason, otherwise the
// number of named ones. One name and two kNoSeason give -1; one name, one kIgnoreSeason and one
// kNoSeason give 1.
int CountSeasonWords(std::string_view a, std::string_view b,
                     std::string_view c) {
  int ignored = 0;
  int named = 0;
  for (std::string_view choice : {a, b, c}) {
    if (choice == kIgnoreSeason) ++ignored;
    if (IsNamed(choice)) ++named;
  }
  return ignored == 0 && named == 1 ? -1 : named;
}

// Only a count of -1 makes it a 俳句 with the season in brackets. The first named season is then
// also the only one, so w is the right one to show.
std::string HaikuTitle(const store::Settings& settings,
                       std::chrono::year_month_day today) {
  const std::string w = ResolveSeasonChoice(
      FirstNamedSeasonWord(settings.MaeKigo, settings.NakaKigo,
                           settings.AtoKigo),
      today);
  const int c =
      CountSeasonWords(settings.MaeKigo, settings.NakaKigo, settings.AtoKigo);
  if (c == -1) return settings.MyName + "の俳句(" + w + ")";
  return settings.MyName + "の川柳";
}

// --- the composer ---

struct HaikuComposer::SegmentSpec {
  int sounds;
  // Refers to the setting itself, so a spec must not outlive the settings. The season choice is a
  // copy, being already resolved for the day.
  const std::string& method_setting;
  std::string season_choice;
  std::string_view indent;
  std::string_view failure_line;
  std::string_view failure_clip;
};

HaikuComposer::HaikuComposer(shell::AppContext& app, HaikuView& view,
                             Clock today)
    : app_(app), view_(view), today_(std::move(today)) {}

// Picks the method anew on each try, so under kRandomMethod one that finds no words does not doom
// the segment; a fixed setting just draws again. method_used may be null and is written only on
// success.
std::optional<Segment> HaikuComposer::ComposeWithAttempts(
    const SegmentSpec& spec, MethodQuery query, Method* method_used) {
  store::Store& store = app_.db();
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    Method method =
        PickSegmentMethod(store, app_.random, spec.method_setting, query);
    auto segment = ComposeSegment(store, app_.random, method, spec.sounds,
                                  spec.season_choice);
    if (segment) {
      if (method_used) *method_used = std::move(method);
      return segment;
    }
  }
  return std::nullopt;
}

// clip holds the segments found so far, each followed by "、", so the clipboard shows how far the
// poem got before the failure text.
void HaikuComposer::Fail(const SegmentSpec& spec, const std::string& clip) {
  ShowLine(std::string(spec.failure_line));
  ShowLine("詠めませんでしたm(_ _)m");
  last_clip_ = clip + std::string(spec.failure_clip);
  app_.services->SetClipboardText(last_clip_);
  view_.FocusStart();
}

void HaikuComposer::ComposeHaiku() {
  const store::Settings& s = app_.settings;
  // Asked once, so that the resolved seasons, the poem's date and its picture belong to one day
  // even if midnight passes meanwhile.
  const std::chrono::year_month_day today = today_();
  const SegmentSpec first{5,
                          s.HaikuMae,
                          ResolveSeasonChoice(s.MaeKigo, today),
                          "  ",
                          "最初の５文字の言葉を思い付かない(;_;)",
                          "最初の５文字の言葉を思い付かない、詠めませんでした"};
  const SegmentSpec middle{7,
                           s.HaikuNaka,
                           ResolveSeasonChoice(s.NakaKigo, today),
                           "    ",
                           "次の７文字の言葉を思い付かない(;_;)",
                           "次の７文字の言葉を思い付かない、詠めませんでした"};
  const SegmentSpec last{5,
                         s.HaikuAto,
                         ResolveSeasonChoice(s.AtoKigo, today),
                         "      ",
                         "最後の５文字の言葉を思い付かない(;_;)",
                         "最後の５文字の言葉を思い付かない、詠めませんでした"};

  // Cleared before the first attempt, so that after a failure the previous poem is not taken for
  // this one.
  last_poem_.clear();
  last_clip_.clear();
  kept_poem_.reset();
  ShowLine("");
  ShowLine("では一句....");

  Method method1;
  auto seg1 = ComposeWithAttempts(first, MethodQuery::kFirst, &method1);
  if (!seg1) return Fail(first, "");
  ShowSegmentLine(std::string(first.indent) + seg1->text,
                  std::string(first.indent) + seg1->reading, seg1->pictures);
  std::string clip = seg1->text + "、";

  auto seg2 = ComposeWithAttempts(middle, MethodQuery::kMiddle, nullptr);
  if (!seg2) return Fail(middle, clip);
  ShowSegmentLine(std::string(middle.indent) + seg2->text,
                  std::string(middle.indent) + seg2->reading, seg2->pictures);
  clip += seg2->text + "、";

  // The last segment follows the first one's particle, not the middle one's.
  const MethodQuery last_query = EndsWithParticle(method1)
                                     ? MethodQuery::kLastWithParticle
                                     : MethodQuery::kLast;
  auto seg3 = ComposeWithAttempts(last, last_query, nullptr);
  if (!seg3) return Fail(last, clip);
  ShowSegmentLine(std::string(last.indent) + seg3->text,
                  std::string(last.indent) + seg3->reading, seg3->pictures);
  clip += seg3->text;

  // Counts sounds in the reading, not characters in the text, and looks at the last segment alone:
  // 6 sounds there bring the 字余り line.
  if (reading::CountSounds(seg3->reading) <= 5) {
    ShowLine("お粗末さま m(_ _)m");
  } else {
    ShowLine("字余り。お粗末さま m(_ _)m");
  }
  // Copied, not moved, because the voice below still needs the three readings.
  last_poem_ = {*seg1, *seg2, *seg3};
  last_clip_ = clip;
  app_.services->SetClipboardText(clip);
  // Read from the readings: the voice cannot read kanji.
  if (s.Koe) {
    app_.services->Speak(seg1->reading + "、" + seg2->reading + "、" +
                         seg3->reading);
  }

  Poem poem{today, s.MyName, "", {}};
  for (std::size_t i = 0; i < 3; ++i) {
    poem.lines[i] = {last_poem_[i].text, last_poem_[i].reading};
    // The earliest segment with a season word decides the card's picture.
    if (poem.season.empty()) poem.season = last_poem_[i].season_word;
  }
  // A poem without a season word still gets the picture of its day.
  if (poem.season.empty()) poem.season = SeasonOf(today);
  kept_poem_ = std::move(poem);

  view_.FocusStart();
  ShowLine("");
  ShowLine("「はいく」ボタンを押したらもう一句詠みます");
}

void HaikuComposer::StartHaikuScreen() {
  // Makes the next line shown the first, which blanks the rows in ShowSegmentLine.
  line_count_ = 0;
  // The greeting takes the poem off the screen; its card goes with it, so
  // that a card is never of a poem composed under the methods before.
  kept_poem_.reset();
  ShowHaikuTitle();
  ShowLine("俳句だか川柳だかわからんと怒らないでね(^_^;)");
  ShowLine("いっしょけんめい考えるから");
  ShowLine("");
  ShowLine("「はいく」ボタンを押したら一句詠みます");
}

void HaikuComposer::ShowHaikuTitle() {
  view_.SetTitle(HaikuTitle(app_.settings, today_()));
}

void HaikuComposer::ShowLine(const std::string& text) {
  ShowSegmentLine(text, "");
}

void HaikuComposer::ShowSegmentLine(const std::string& text,
                                    const std::string& reading,
                                    const std::string& pictures) {
  ++line_count_;
  if (line_count_ == 1) {
    for (int row = 0; row < kRowCount; ++row) SetRowAndShow(row, "", "", "");
  }
  std::int64_t row = line_count_ + 1;
  if (row > kRowCount - 1) {
    row = kRowCount - 1;
    // Goes from the top down, since each row takes over the one below it before that one is
    // overwritten.
    for (int r = 0; r < kRowCount - 1; ++r) {
      SetRowAndShow(r, words_[r + 1], talks_[r + 1], pictures_[r + 1]);
    }
  }
  SetRowAndShow(static_cast<int>(row), text, reading, pictures);
}

// Stores the row and then shows the stored copy, which keeps the arrays and the view in step;
// scrolling reads the arrays and does not ask the view.
void HaikuComposer::SetRowAndShow(int row, std::string word, std::string talk,
                                  std::string pictures) {
  words_[row] = std::move(word);
  talks_[row] = std::move(talk);
  pictures_[row] = std::move(pictures);
  view_.SetRow(row, words_[row], talks_[row]);
  view_.SetRowPictures(row, pictures_[row], words_[row]);
}

}  // namespace wadorimina::haiku
