/*
 * Runs a game between the view and the data file, one short call for each thing the child does.
 * StartGame opens the input and may let the computer speak first; PlayerTurn then takes the typed
 * word through the judges, records it and hands its tail to ComputerReply, whose word in
 * my_reading_ is what the player's next word must follow on from. During a game times_ counts the
 * words that have passed, and 0 marks that nothing has been said yet. A verdict that ends the game
 * goes through Lost and StopGame before it returns false, so the caller only has to return.
 */
#include "shiritori/game.h"

#include <utility>

#include "reading/kana.h"
#include "reading/romaji.h"
#include "reading/utf8.h"
#include "shell/kana_texts.h"
#include "shiritori/judges.h"
#include "shiritori/picture_cards.h"
#include "shiritori/spoken.h"
#include "shiritori/tail.h"
#include "store/word_records.h"

namespace wadorimina::shiritori {

namespace {

// The busy pointer for the computer's search, also when a step throws.
class Busy {
 public:
  explicit Busy(GameView& view) : view_(view) { view_.SetBusy(true); }
  ~Busy() { view_.SetBusy(false); }
  // SetBusy calls nest, so each true needs just one false; a copy would add a second false when it
  // is destroyed.
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  GameView& view_;
};

}  // namespace

std::string RuleQuestion() {
  return "ルールの設定をすると、今のしりとりは終わりです。\rよろしいですか？\r";
}

std::string LeaveQuestion(bool game_running) {
  if (game_running) {
    return "え、もう終わり(;_;)しりとりをやめるときは、「はい」\r"
           "降参して新しく始めるときは、「いいえ」\r"
           "つづけるときは、「ｷｬﾝｾﾙ」\r";
  }
  return "え、もう終わり(;_;)\r本当に終わるなら「はい」\r"
         "「いいえ」で、またはじめるよ(^^)";
}

ShiriGame::ShiriGame(GameView& view, std::function<store::Store&()> db,
                     const store::Settings& settings, shell::Random& random)
    : view_(view), db_(std::move(db)), settings_(settings), random_(random) {}

// A GameStore lasts for one step at most; said_ is lent to it by pointer and so outlives it, from
// one turn to the next.
GameStore ShiriGame::Words() {
  return GameStore(db_(), settings_, random_, draw_, &said_);
}

void ShiriGame::Prepare() {
  talk_lines_ = 0;
  ShowShiriHeadings();
  ShowTalk(kFirstTalk);
  view_.SetBoxText(Box::kYourTalk, "");
  view_.SetBoxText(Box::kYourWord, "");
  // ShowTimes prints times_ + 1, so -1 reads as 0回目 before a game and the 0 set by StartGame as
  // 1回目.
  times_ = -1;
  ShowTimes();
  my_picture_.clear();
  your_picture_.clear();
  ShowPictures();
  StopGame();
}

void ShiriGame::ShowShiriHeadings() {
  view_.SetMyName(settings_.MyName);
  view_.SetYourName(settings_.YourName);
  std::string title = "しりとり";
  if (settings_.CntCapital != 0) {
    title = reading::FullWidthNumber(settings_.CntCapital) + "文字" + title;
  }
  view_.SetTitle(title);
}

void ShiriGame::ShowTimes() {
  view_.SetTimes(std::to_string(settings_.Limit) + "回までのうち、" +
                 std::to_string(times_ + 1) + "回目");
}

void ShiriGame::ShowTalk(std::string_view text, TalkKind kind) {
  // The written form is shown only: its reading is read out beside it.
  const std::string spoken = kind == TalkKind::kText      ? SpokenLine(text)
                             : kind == TalkKind::kReading ? std::string(text)
                                                          : std::string();
  ShowTalkSaying(text, kind, spoken);
}

void ShiriGame::ShowTalkSaying(std::string_view text, TalkKind kind,
                               std::string_view spoken) {
  // In kana the word takes one line, its reading: the writing goes beside it.
  if (settings_.KanaText && kind == TalkKind::kWord) return;
  std::string line;
  if (settings_.KanaText) {
    // The game's own words in kana; the vocabulary's as they are stored.
    line = kind == TalkKind::kText ? shell::KanaForm(text) : std::string(text);
    // my_word_ must already hold the word whose reading is shown: ねこ for 猫 becomes ねこ（猫）, while a
    // word written as it is read gets no brackets.
    if (kind == TalkKind::kReading && my_word_ != text) {
      line += "（" + my_word_ + "）";
    }
  } else {
    if (kind == TalkKind::kWord) line = "[言葉（漢字）] ";
    if (kind == TalkKind::kReading) line = "[読み] ";
    line += text;
  }
  WriteTalk(std::move(line), spoken, false);
}

void ShiriGame::WriteTalk(std::string line, std::string_view spoken,
                          bool in_place_of_last) {
  // Any line written takes the newest place from a hint; ShowHint sets the flag again after its
  // own call.
  hint_last_ = false;
  int row;
  if (in_place_of_last && talk_lines_ > 0) {
    // talk_lines_ goes on counting past the rows: after 6 lines the newest is in row min(6, 4) - 1
    // = 3.
    row = std::min(talk_lines_, kTalkRows) - 1;
  } else {
    ++talk_lines_;
    if (talk_lines_ == 1) talk_.fill("");
    row = talk_lines_ - 1;
    if (talk_lines_ > kTalkRows) {
      for (int i = 0; i + 1 < kTalkRows; ++i) talk_[i] = talk_[i + 1];
      row = kTalkRows - 1;
    }
  }
  talk_[row] = std::move(line);
  for (int i = 0; i < kTalkRows; ++i) view_.SetTalk(i, talk_[i]);
  if (settings_.Koe && !spoken.empty()) view_.Speak(std::string(spoken));
}

void ShiriGame::StopGame() {
  // The start button is made ready and given the focus first, so that the focus is not left in a
  // box that is about to be disabled.
  view_.SetStartEnabled(true);
  view_.SetFocus(Focus::kStart);
  for (Box box : {Box::kYourWord, Box::kYourTalk}) {
    view_.SetBoxEnabled(box, false);
    view_.SetBoxReadOnly(box, true);
  }
  view_.SetOkEnabled(false);
  running_ = false;
  if (!cards_.empty()) {
    cards_.clear();
    view_.ShowCards(cards_);
  }
}

void ShiriGame::Lost(Side side) {
  // Only a game that a judge ended counts; one given up with やめる or
  // ルール is not a game played to its end.
  if (running_) {
    // The record must be made before StopGame, which clears running_. taught_ is moved into it,
    // and the clear afterwards makes the list empty whatever the move left behind.
    store::GameRecord game{store::RecordTimeNow(), side == Side::kComputer,
                           times_, std::move(taught_)};
    // Like a history row, a record that cannot be kept is not worth
    // interrupting the child for.
    db_().AddGameRecord(game);
    taught_.clear();
  }
  StopGame();
}

// Sets running_, without which PlayerTurn, ShowHint, AnswerCard and DealCards do nothing. The
// caller places the focus.
void ShiriGame::OpenInput() {
  for (Box box : {Box::kYourWord, Box::kYourTalk}) {
    view_.SetBoxEnabled(box, true);
    view_.SetBoxReadOnly(box, false);
    view_.SetBoxText(box, "");
  }
  view_.SetOkEnabled(true);
  running_ = true;
}

void ShiriGame::StartGame() {
  times_ = 0;
  talk_lines_ = 0;
  ShowTimes();
  // Reset before ClearHistory, so that a failure there is the one told for this game.
  told_unkept_ = false;
  taught_.clear();
  if (!Words().ClearHistory()) Unkept();
  // Comes before the computer's first word: if it finds none or its word is faulty, Lost records
  // the game only when running_ is set.
  OpenInput();
  view_.SetFocus(Focus::kYourTalk);
  view_.SetStartEnabled(false);
  my_picture_.clear();
  your_picture_.clear();
  ShowPictures();
  // When the player begins, my_reading_ may still hold a word of the last game; times_ == 0 keeps
  // it from being used as the word to follow.
  if (!settings_.Saki) {
    ShowTalk(settings_.YourName + "が先に言うんだよー");
    DealCards();
    return;
  }
  ShowTalk(settings_.MyName + "が先に言うね....");
  Busy busy(view_);
  GameStore words = Words();
  std::optional<Kid> kid;
  for (int i = 0; i < 10 && !kid; ++i) kid = words.ChooseWord(std::nullopt);
  if (!JudgeNoWord(kid)) return;
  const ReadWordResult said = words.ReadWord(*kid);
  my_word_ = said.word;
  my_reading_ = said.reading;
  ShowTalk(my_reading_, TalkKind::kReading);
  ShowTalk(my_word_, TalkKind::kWord);
  my_picture_ = PictureOf(my_reading_, my_word_);
  ShowPictures();
  // Nothing is said before the first word.
  if (!JudgeWord(Side::kComputer, std::nullopt, words)) return;
  if (!words.RecordTurn(my_word_, my_reading_, times_ + 1)) Unkept();
  ++times_;
  ShowTimes();
  DealCards();
}

void ShiriGame::ShowHint() {
  if (!running_) return;
  // The first word of a game the player begins follows on from nothing.
  const std::optional<std::string> head =
      times_ == 0 ? std::nullopt : std::optional(TailOf(my_reading_));
  GameStore words = Words();
  const std::vector<Kid> kids = words.Hints(head, kHintWords);
  view_.SetFocus(Focus::kYourTalk);
  // A hint asked again takes the last one's place, so that asking never
  // pushes the computer's word out of sight.
  const bool again = hint_last_;
  auto own = [this](std::string_view text) {
    return settings_.KanaText ? shell::KanaForm(text) : std::string(text);
  };
  if (kids.empty()) {
    WriteTalk(own(kNoHint), SpokenLine(kNoHint), again);
    hint_last_ = true;
    return;
  }
  // The words as stored: only the game's own text takes its kana form.
  std::string line = own(kHintOpening);
  std::string spoken = SpokenLine(kHintOpening);
  for (std::size_t i = 0; i < kids.size(); ++i) {
    const ReadWordResult hint = words.ReadWord(kids[i]);
    if (i > 0) {
      line += "、";
      spoken += "、";
    }
    if (view_.DrawsPictures()) line += PictureOf(hint.reading, hint.word);
    // In kana, as the computer's own word: its reading, its writing beside.
    const std::string& first = settings_.KanaText ? hint.reading : hint.word;
    const std::string& beside = settings_.KanaText ? hint.word : hint.reading;
    // 猫 read ねこ comes out as 猫（ねこ）, or as ねこ（猫） with KanaText; equal forms are written once.
    line += first;
    if (beside != first) line += "（" + beside + "）";
    spoken += hint.reading;
  }
  WriteTalk(std::move(line), spoken, again);
  hint_last_ = true;
}

bool ShiriGame::TakeReading() {
  const std::string typed = reading::FromRomaji(view_.BoxText(Box::kYourTalk));
  const std::string normal = reading::NormalizeReading(typed);
  if (normal.empty()) {
    view_.Beep();
    view_.SelectAll(Box::kYourTalk);
    return false;
  }
  // The word box starts from the kana as typed, selected so that a writing can be typed over it;
  // the reading box keeps the normalized form that the judges see.
  view_.SetBoxText(Box::kYourWord, typed);
  view_.SetBoxText(Box::kYourTalk, normal);
  view_.SetFocus(Focus::kYourWord);
  view_.SelectAll(Box::kYourWord);
  return true;
}

void ShiriGame::EnterInWord() { view_.SetFocus(Focus::kOk); }

void ShiriGame::PlayerTurn() {
  if (!running_) return;
  if (!JudgeEmpty()) return;
  // Read after JudgeEmpty, which writes the trimmed texts back into the boxes and fills an empty
  // writing with the reading.
  const std::string word = view_.BoxText(Box::kYourWord);
  const std::string said = view_.BoxText(Box::kYourTalk);

  // Learned before the other judges, so a losing word is still learned.
  store::Store& db = db_();
  // With Forget on nothing is stored. FindWord keeps a known word from being saved again, and only
  // kAdded counts as taught in this game.
  if (!settings_.Forget && !db.FindWord(said, word)) {
    const store::WriteResult saved =
        store::SaveWord(db, word, said, std::nullopt, std::nullopt);
    if (saved == store::WriteResult::kFailed) Unkept();
    if (saved == store::WriteResult::kAdded) taught_.push_back({word, said});
  }

  your_picture_ = PictureOf(said, word);
  ShowPictures();

  // A word that does not follow on does not end the game: it is neither counted nor recorded as a
  // turn, and the cards are dealt again.
  if (times_ != 0 && !JudgeChain()) {
    DealCards();
    return;
  }
  if (!JudgeWord(Side::kPlayer)) return;
  // Recorded after JudgeWord has asked what was said before; the other way round the word would
  // find itself.
  if (!Words().RecordTurn(word, said, times_ + 1)) Unkept();
  ++times_;
  ShowTimes();
  if (!JudgeLimit()) return;

  ShowTalk("えーと....");
  bool stood = false;
  {
    Busy busy(view_);
    stood = ComputerReply(TailOf(said));
  }
  // The computer lost and the game is over: the boxes are left disabled with the player's last
  // word in them.
  if (!stood) return;
  view_.SetBoxText(Box::kYourTalk, "");
  view_.SetBoxText(Box::kYourWord, "");
  view_.SetFocus(Focus::kYourTalk);
  DealCards();
}

void ShiriGame::AnswerCard(std::size_t index) {
  if (!running_ || index >= cards_.size()) return;
  // A copy, since PlayerTurn deals new cards or clears them through StopGame, which would leave a
  // reference into cards_ dangling.
  const Card card = cards_[index];
  view_.SetBoxText(Box::kYourTalk, card.reading);
  view_.SetBoxText(Box::kYourWord, card.word);
  PlayerTurn();
}

std::string ShiriGame::PictureOf(const std::string& reading,
                                 const std::string& word) {
  return db_().FindPicture(reading, word).value_or("");
}

void ShiriGame::ShowPictures() {
  view_.ShowPictures(my_picture_, your_picture_);
}

void ShiriGame::DealCards() {
  if (!settings_.EdeKotaeru || !running_) return;
  GameStore words = Words();
  // The first word of a game the player begins follows on from nothing.
  const std::optional<std::string> before =
      times_ == 0 ? std::nullopt : std::optional(my_reading_);
  cards_ = shiritori::DealCards(words, db_().WordsWithPictures(), before,
                                settings_.NounOnly, random_);
  view_.ShowCards(cards_);
}

bool ShiriGame::ComputerReply(const std::string& head) {
  // One GameStore for the whole reply: its questions share their searches.
  GameStore words = Words();
  const std::optional<Kid> kid = words.ChooseWord(head);
  if (!JudgeNoWord(kid)) return false;
  const ReadWordResult said = words.ReadWord(*kid);
  my_word_ = said.word;
  my_reading_ = said.reading;
  // Shown before it is judged, so that a losing word can be seen above its verdict.
  ShowTalk(my_reading_, TalkKind::kReading);
  ShowTalk(my_word_, TalkKind::kWord);
  my_picture_ = PictureOf(my_reading_, my_word_);
  ShowPictures();
  if (!JudgeWord(Side::kComputer, kid, words)) return false;
  if (!words.RecordTurn(my_word_, my_reading_, times_ + 1)) Unkept();
  ++times_;
  ShowTimes();
  return true;
}

// The reason is read from last_failure(), so the call must come right after the write that failed.
void ShiriGame::Unkept() {
  if (told_unkept_) return;
  told_unkept_ = true;
  store::Store& db = db_();
  view_.Tell(
      store::FailureMessage(kWordsNotKept, db.path(), db.last_failure()));
}

std::string ShiriGame::LossEnding(Side side) const {
  return side == Side::kPlayer ? settings_.YourName + "の負け(^_^)v"
                               : settings_.MyName + "の負け(;_;)";
}

std::string ShiriGame::Reading(Side side) const {
  // The player's reading is taken from the box, so a word must be judged before the boxes are
  // cleared.
  return side == Side::kPlayer ? view_.BoxText(Box::kYourTalk) : my_reading_;
}

bool ShiriGame::JudgeEmpty() {
  const std::string said = store::TrimBlanks(view_.BoxText(Box::kYourTalk));
  std::string word = store::TrimBlanks(view_.BoxText(Box::kYourWord));
  // ねこ with no writing is taken as the word ねこ; a writing with no reading is still refused below.
  if (word.empty()) word = said;
  view_.SetBoxText(Box::kYourTalk, said);
  view_.SetBoxText(Box::kYourWord, word);
  if (!said.empty()) return true;
  ShowTalk("(?_?)降参なの？ 何か言ってね");
  view_.SetFocus(Focus::kYourTalk);
  return false;
}

bool ShiriGame::JudgeChain() {
  if (FollowsOn(my_reading_, view_.BoxText(Box::kYourTalk))) return true;
  ShowTalk("(?_?)しりとりになってないよ？ やりなおし");
  view_.SetFocus(Focus::kYourTalk);
  // Selected, so that the next try replaces the refused reading.
  view_.SelectAll(Box::kYourTalk);
  view_.SetBoxText(Box::kYourWord, "");
  return false;
}

bool ShiriGame::JudgeWord(Side side) {
  GameStore words = Words();
  return JudgeWord(side, std::nullopt, words);
}

bool ShiriGame::JudgeWord(Side side, std::optional<Kid> my_kid,
                          GameStore& words) {
  SaidBefore said;
  // Handed to FirstFault as a question; its answer stays in said, from which the kSaidBefore line
  // takes the name and the turn.
  const auto said_before = [&] {
    if (side == Side::kPlayer) {
      said = words.NotYetSaid(view_.BoxText(Box::kYourWord),
                              view_.BoxText(Box::kYourTalk));
    } else if (my_kid) {
      said = words.NotYetSaidByKey(*my_kid);
    }
    return !said.not_yet;
  };
  switch (FirstFault(settings_.CntCapital, Reading(side), said_before)) {
    case Fault::kNone:
      return true;
    case Fault::kLength:
      ShowTalk("文字数が違うから" + LossEnding(side));
      break;
    case Fault::kEndsInN:
      ShowTalk("あ、「ん」で終わり　" + LossEnding(side));
      break;
    case Fault::kSaidBefore:
      ShowTalk("あ、" + said.name + "が " + std::to_string(said.turn) +
               "回目に言った言葉");
      ShowTalk(LossEnding(side));
      break;
  }
  Lost(side);
  return false;
}

bool ShiriGame::JudgeLimit() {
  // Tested only after a player's word: with Limit 10 and the computer beginning, the player's word
  // 10 brings times_ to 10 and the computer loses.
  if (times_ < settings_.Limit) return true;
  ShowTalk("これだけ続いたら  " + settings_.MyName + "の負け(;_;)");
  Lost(Side::kComputer);
  return false;
}

bool ShiriGame::JudgeNoWord(const std::optional<Kid>& kid) {
  if (kid) return true;
  ShowTalk("思い付かない....  " + settings_.MyName + "の負け(;_;)");
  Lost(Side::kComputer);
  return false;
}

}  // namespace wadorimina::shiritori
