// Haiku composition: the segment methods, the season-word choices, the word
// draw and the two columns of the haiku screen. No widgets here: the screen
// hands in a HaikuView and the composer tells it what to show.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "haiku/notebook.h"
#include "haiku/season.h"
#include "shell/app_context.h"
#include "shell/app_state.h"
#include "store/store.h"

namespace wadorimina::haiku {

inline constexpr std::string_view kIgnoreSeason = store::kIgnoreSeason;
inline constexpr std::string_view kNoSeason = store::kNoSeason;
inline constexpr std::string_view kRandomMethod = "適当";
inline constexpr std::string_view kOneWord = "一語";

inline constexpr int kRowCount = 10;
inline constexpr int kAttempts = 10;

// A method as read from a method list; nullopt is a Null 俳句方法.
using Method = std::optional<std::string>;

// The four method queries: the first and middle segments, and the last one
// with or without the restriction to the 助詞入り rows.
enum class MethodQuery { kFirst, kMiddle, kLast, kLastWithParticle };

// A composed segment, or one drawn word: its writing and its reading, and
// the first season word its words carry ("" when none does).
struct Segment {
  std::string text;
  std::string reading;
  std::string season_word;
  std::string pictures;  // of its words, one after the other; "" for none
};

// The setting itself unless it is 適当; otherwise one concrete method of the
// query's list drawn at random (one draw), or 一語 when the list has none.
Method PickSegmentMethod(store::Store& store, shell::Random& random,
                         const std::string& setting, MethodQuery query);

// A random word of `sounds` sounds under the season-word choice (one draw
// when there is any); after_particle leaves out the 独立語 words.
std::optional<Segment> PickRandomWord(store::Store& store,
                                      shell::Random& random, int sounds,
                                      const std::string& season_choice,
                                      bool after_particle);

// How a method builds a segment of `sounds` sounds: a first word of a
// sounds (none for 0), the joining text, a second word of b sounds (none for
// 0). A method "～x" is a word of sounds - 1 sounds that may be followed by
// a particle, then x; "一語" one word of them all; "AxB" two words of A
// and B sounds with x between.
struct MethodParts {
  int a = 0;
  std::string join;
  int b = 0;
  bool after_particle = false;
};
MethodParts ParseMethod(const Method& method, int sounds);

// Builds a segment of `sounds` sounds by the method: first word, joining
// text, second word. nullopt when a needed word cannot be found.
std::optional<Segment> ComposeSegment(store::Store& store,
                                      shell::Random& random,
                                      const Method& method, int sounds,
                                      const std::string& season_choice);

// True for a method that puts a particle at the end of its segment.
bool EndsWithParticle(const Method& method);

// The first choice that names a season word, "" when none does.
std::string FirstNamedSeasonWord(std::string_view a, std::string_view b,
                                 std::string_view c);
// -1 for exactly one named season word and none ignored; otherwise the
// number of named season words.
int CountSeasonWords(std::string_view a, std::string_view b,
                     std::string_view c);
// The haiku screen's title for these settings; 今の季節 is named as the
// season of today.
std::string HaikuTitle(const store::Settings& settings,
                       std::chrono::year_month_day today = LocalToday());

// What the composer shows; the haiku screen implements it.
class HaikuView {
 public:
  virtual ~HaikuView() = default;
  virtual void SetTitle(const std::string& title) = 0;
  // Row 0 is the top; word is the left column, talk the right one.
  virtual void SetRow(int row, const std::string& word,
                      const std::string& talk) = 0;
  virtual void FocusStart() = 0;
  // The pictures of a row's words ("" for none); a view without pictures
  // ignores them.
  virtual void SetRowPictures(int row, const std::string& pictures,
                              const std::string& words) {}
};

// The haiku screen's state (LineCount and the twenty labels) and the steps
// that change it. Reads the settings, the data file, the generator and the
// clipboard service from the run's context each time it is used.
class HaikuComposer {
 public:
  using Clock = std::function<std::chrono::year_month_day()>;
  HaikuComposer(shell::AppContext& app, HaikuView& view,
                Clock today = LocalToday);

  void ComposeHaiku();
  void StartHaikuScreen();
  void ShowHaikuTitle();
  void ShowLine(const std::string& text);
  void ShowSegmentLine(const std::string& text, const std::string& reading,
                       const std::string& pictures = "");

  // The segments of the last ComposeHaiku, empty when it failed.
  const std::vector<Segment>& LastPoem() const { return last_poem_; }
  // The clipboard text of the last ComposeHaiku.
  const std::string& LastClip() const { return last_clip_; }

  std::int64_t LineCount() const { return line_count_; }
  const std::string& Word(int row) const { return words_[row]; }
  const std::string& Talk(int row) const { return talks_[row]; }
  const std::string& Pictures(int row) const { return pictures_[row]; }
  // The last ComposeHaiku's poem as the notebook and its card keep it;
  // nullopt when it failed.
  const std::optional<Poem>& KeptPoem() const { return kept_poem_; }

 private:
  struct SegmentSpec;
  std::optional<Segment> ComposeWithAttempts(const SegmentSpec& spec,
                                             MethodQuery query,
                                             Method* method_used);
  void Fail(const SegmentSpec& spec, const std::string& clip);
  void SetRowAndShow(int row, std::string word, std::string talk,
                     std::string pictures);

  shell::AppContext& app_;
  HaikuView& view_;
  Clock today_;
  std::optional<Poem> kept_poem_;
  std::int64_t line_count_ = 0;
  std::array<std::string, kRowCount> words_;
  std::array<std::string, kRowCount> talks_;
  std::array<std::string, kRowCount> pictures_;
  std::vector<Segment> last_poem_;
  std::string last_clip_;
};

}  // namespace wadorimina::haiku
