// The computer's choice of a shiritori word and the game history, over the
// data file. Nothing here shows anything.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shell/app_state.h"
#include "shiritori/judges.h"
#include "store/settings.h"
#include "store/store.h"

namespace wadorimina::shiritori {

using store::Kid;

// Draws one row of a selection with every row equally likely: a draw of r
// picks row Int(r * n). Gives nothing (and draws nothing) when n is 0.
using RowDraw = std::optional<Kid> (*)(store::Store&, shell::Random&,
                                       const store::ShiritoriFilter&);
// Through the store's in-memory index: a count, then the k-th row (by kids
// while a large file's index is still being built).
std::optional<Kid> DrawByIndex(store::Store& db, shell::Random& random,
                               const store::ShiritoriFilter& filter);
// By reading every matching row from SQLite and indexing into them; the
// reference the benchmark and the tests compare with.
std::optional<Kid> DrawByRows(store::Store& db, shell::Random& random,
                              const store::ShiritoriFilter& filter);

// Whether a word is already in the history, and who said it when.
struct SaidBefore {
  bool not_yet = true;
  int turn = 0;
  std::string name;
};

struct ReadWordResult {
  bool found = false;
  std::string word;     // 言葉
  std::string reading;  // 読み
};

// Most refusals ChooseWord makes before it gives up.
inline constexpr int kMaxRefusals = 10;
// Words a strength weighs against each other, the first draw among them:
// つよい needs more to find the rare tails, and each costs a row read.
inline constexpr int kEasyCandidates = 12;
inline constexpr int kStrongCandidates = 20;

// The numbers 0..n-1 in a random order, one draw per number taken, without
// holding n of them (sparse Fisher-Yates).
class RandomOrder {
 public:
  RandomOrder(shell::Random& random, std::int64_t n) : random_(random), n_(n) {}
  std::optional<std::int64_t> Next();

 private:
  shell::Random& random_;
  std::int64_t n_;
  std::int64_t taken_ = 0;
  std::unordered_map<std::int64_t, std::int64_t> moved_;
};

// The words of the running game, kept beside the history table so that the
// repetition judge still sees them when the table cannot be written.
struct GameWords {
  std::vector<store::HistoryRow> rows;
  // False once clearing the table failed: it may hold an earlier game's
  // words, and only rows says what was said.
  bool table_cleared = true;
};

// Short-lived: built for one event, since the data file can be changed
// between events. Within the event it remembers the last word row and the
// last history look-up, so that the reply's several questions about one
// candidate cost one search each; its own history writes forget the latter.
class GameStore {
 public:
  // game_words, when given, follows every history write and clear.
  GameStore(store::Store& db, const store::Settings& settings,
            shell::Random& random, RowDraw draw = DrawByIndex,
            GameWords* game_words = nullptr)
      : db_(db),
        settings_(settings),
        random_(random),
        draw_(draw),
        game_words_(game_words) {}

  // A word for the computer: with no head the first word of a game, else a
  // word whose reading begins with head. Refuses words ending in ん (unless
  // Say_N) and words already said (unless SaySame), at most 11 draws. At
  // ふつう that word is the choice; やさしい and つよい weigh it against a few
  // more that keep every rule, by the nouns their tails begin, unless it is
  // one of the computer's rule-breaking habits.
  std::optional<Kid> ChooseWord(const std::optional<std::string>& head);
  // Up to count words, in random order, that would pass every judge of a
  // word beginning with head (any head when unset): length, ん, not yet
  // said, and nouns only when NounOnly.
  std::vector<Kid> Hints(const std::optional<std::string>& head, int count);
  // Nouns whose reading begins with head, of the length the rules ask for.
  std::int64_t NounsAfter(std::string_view head);
  // The game's verdict on the word if it were said now; nothing for an
  // unknown key.
  std::optional<Fault> Judge(Kid kid);
  // length 0: any length.
  std::optional<Kid> PickWord(int length);
  std::optional<Kid> PickWordByHead(std::string_view head, int length);

  // An unknown key gives not_yet false with turn 0 and no name.
  SaidBefore NotYetSaidByKey(Kid kid);
  SaidBefore NotYetSaid(std::string_view word, std::string_view reading);
  ReadWordResult ReadWord(Kid kid);
  // The speaker follows from the turn and who began. False when the row
  // could not be stored (a pair already there counts as stored); the game
  // goes on, remembering the word in game_words.
  bool RecordTurn(std::string_view word, std::string_view reading, int turn);
  bool ClearHistory();

 private:
  store::ShiritoriFilter Filter(std::optional<std::string> head,
                                int length) const;
  std::optional<Kid> DrawAllowed(const std::optional<std::string>& head,
                                 int length);
  Kid Stronger(Kid chosen, const std::optional<std::string>& head);
  store::ShiritoriFilter NounsFilter(std::string_view head) const;
  const std::optional<store::WordRow>& WordByKid(Kid kid);

  struct HistoryLookup {
    std::string reading;
    std::string word;
    SaidBefore said;
  };

  store::Store& db_;
  const store::Settings& settings_;
  shell::Random& random_;
  RowDraw draw_;
  GameWords* game_words_;
  std::optional<Kid> last_kid_;
  std::optional<store::WordRow> last_row_;
  std::optional<HistoryLookup> last_history_;
};

}  // namespace wadorimina::shiritori
