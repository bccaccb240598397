// The registration screen and the same-reading word list under the screen
// runtime with scripted services: the keyboard road of a new word, known
// words, the same-reading list, clearing, the way back to the menu and the
// word-list files behind their dialogs.
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <fstream>
#include <iterator>
#include <memory>

#include "reading/cp932.h"
#include "registration/registration_screens.h"
#include "shell/file_places.h"
#include "shell/kana_board.h"
#include "shell/pictures.h"
#include "shell/scripted_services.h"
#include "store/game_record.h"
#include "store/store_test_access.h"
#include "store/word_records.h"
#include "support/faults.h"
#include "support/screen_harness.h"
#include "support/temp_data_file.h"
#include "word_list/word_list.h"

namespace wadorimina::registration {
namespace {

using shell::Screen;
using store::ListTable;

// Walks the registration screen and its same-reading list through whole user actions and checks
// both what the controls show and what the store holds. The fixture prepares the choice lists,
// loads both screens and arrives from the menu. A test then usually moves from the entry state to
// the decision state with Decide and leaves it by OK, NG or DEL. Message boxes, file dialogs and
// progress windows are answered from queues in the scripted services, which also record each
// request, so answers must be set before the click that needs them.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Holds the temporary data file, the bench running the screens and short helpers that address
// controls by name. The helpers act on the registration screen unless another form is given.
class TorokuScreenTest : public ::testing::Test {
 protected:
  TorokuScreenTest() {
    store::Store& s = file.store();
    int order = 1;
    for (const char* p : {"(なし)", "名詞", "動詞", "固有名詞"}) {
      s.AddListRow(ListTable::kPartsOfSpeech, p, order++);
    }
    // The numbering starts again because the season choices are a separate list with an order of
    // its own.
    order = 1;
    for (const char* k : {"(無視)", "(なし)", "春", "夏", "秋", "冬"}) {
      s.AddListRow(ListTable::kSeasonChoices, k, order++);
    }
    // The list rows are written before the file goes to the bench, so they are there when the
    // screen loads and fills its boxes.
    bench.UseDataFile(file.Reopen(), file.path());
    RegisterScreens(*runtime);
    // Both screens are loaded but only the registration screen is shown, so the same-reading list
    // starts hidden. Showing the menu first and hiding it last follows the way a user arrives.
    runtime->Load(kTorokuForm);
    runtime->Load(kSameWordForm);
    runtime->Show("frmMenu");
    runtime->Show(kTorokuForm);
    runtime->Hide("frmMenu");
  }

  // The store the screens themselves work on, so a test sees their writes and they see what it
  // adds.
  store::Store& db() { return app.db(); }
  // Takes the writing first and the reading second, while Decide and FindWord take the reading
  // first. A missing part of speech or season word is stored as null.
  void AddWord(const char* word, const char* reading,
               const store::Text& part_of_speech = std::nullopt,
               const store::Text& season_word = std::nullopt) {
    store::SaveWord(db(), word, reading, part_of_speech, season_word);
  }
  template <class T>
  T* Child(const char* name, const char* form = kTorokuForm) {
    return bench.Control<T>(form, name);
  }
  QLineEdit* Box(const char* name) { return Child<QLineEdit>(name); }
  // Tries an edit box, then a combo box, and treats the remaining names as labels, so one call
  // reads whichever kind of control has the name.
  std::string Text(const char* name) {
    if (auto* box = runtime->Find(kTorokuForm)->findChild<QLineEdit*>(name)) {
      return box->text().toStdString();
    }
    if (auto* list = runtime->Find(kTorokuForm)->findChild<QComboBox*>(name)) {
      return list->currentText().toStdString();
    }
    return Child<QLabel>(name)->text().toStdString();
  }
  bool Enabled(const char* name) { return Child<QWidget>(name)->isEnabled(); }
  void Click(const char* name) { Child<QPushButton>(name)->click(); }
  // Replaces the whole text at once and sends no key events, so the steps tied to Enter do not run
  // until Enter() is called.
  void Type(const char* box, const char* text) {
    Box(box)->setText(QString::fromUtf8(text));
  }
  // Sends the key straight to the box, so it needs no focus there, and the effect is complete on
  // return.
  void Enter(const char* box) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(Box(box), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(Box(box), &release);
  }
  // Reading, Enter, word, Enter: the decision state.
  void Decide(const char* reading, const char* word) {
    Type("txtYomi", reading);
    Enter("txtYomi");
    // The first Enter can fill this box with a copy of the reading, so the word is set after it
    // and replaces the copy.
    Type("txtKotoba", word);
    Enter("txtKotoba");
  }
  // Sets the text, not an index, so a test can also enter a value that is not in the list.
  void SetList(const char* name, const char* text) {
    Child<QComboBox>(name)->setEditText(QString::fromUtf8(text));
  }
  // The entry state means both boxes can be typed in while the deciding buttons and the two choice
  // lists are off. It says nothing about whether the boxes are empty.
  bool InEntryState() {
    return Enabled("txtYomi") && Enabled("txtKotoba") &&
           !Box("txtYomi")->isReadOnly() && !Enabled("cmdOK") &&
           !Enabled("cmdNG") && !Enabled("cmdDEL") && !Enabled("cmbHin") &&
           !Enabled("cmbKigo");
  }
  bool ListShown() { return runtime->IsVisible(kSameWordForm); }
  // Gives reading/writing for each row from top to bottom, so a comparison also checks the order.
  std::vector<std::string> ListRows() {
    auto* grid = Child<QTableWidget>("grdSameWord", kSameWordForm);
    std::vector<std::string> rows;
    for (int i = 0; i < grid->rowCount(); ++i) {
      rows.push_back(grid->item(i, 0)->text().toStdString() + "/" +
                     grid->item(i, 1)->text().toStdString());
    }
    return rows;
  }

  testing::TempDataFile file;
  testing::TempDir dir;
  testing::ScreenBench bench;
  // This and the two references below point into bench, so bench must be declared before them.
  shell::ScriptedServices& services = bench.services;
  shell::AppContext& app = bench.app;
  // Refers to the bench's own pointer, not to the object behind it, so it stays right if the bench
  // puts another runtime there.
  std::unique_ptr<shell::ScreenRuntime>& runtime = bench.runtime;
};

TEST_F(TorokuScreenTest, LoadsInTheEntryStateWithItsLists) {
  Screen* screen = runtime->Find(kTorokuForm);
  EXPECT_EQ(screen->windowTitle().toStdString(), "ワドリミナ　（言葉登録）");
  EXPECT_TRUE(InEntryState());
  EXPECT_EQ(Text("lblMojisu"), "何文字");
  EXPECT_EQ(Text("lblOtosu"), "何文字");
  EXPECT_EQ(Text("lblShubetsu"), "");
  EXPECT_EQ(Text("lblKotoba(1)"), "言葉（漢字）");
  auto* hin = Child<QComboBox>("cmbHin");
  ASSERT_EQ(hin->count(), 4);
  EXPECT_EQ(hin->itemText(1).toStdString(), "名詞");
  auto* kigo = Child<QComboBox>("cmbKigo");
  // Six season rows were added in the fixture and one is left out, which makes five.
  ASSERT_EQ(kigo->count(), 5);  // the query leaves out (無視)
  EXPECT_EQ(kigo->itemText(0).toStdString(), "(なし)");
  EXPECT_EQ(Text("cmbHin"), "");
  for (const char* b : {"cmdClear", "cmdSave", "cmdRead", "cmdAdd", "cmdEnd"}) {
    EXPECT_TRUE(Enabled(b)) << b;
  }
  EXPECT_TRUE(Child<QPushButton>("cmdSave")->text().isEmpty());
  EXPECT_FALSE(ListShown());
}

TEST_F(TorokuScreenTest, KeyboardRoadOfANewWordWithAHalfWidthLongMark) {
  Type("txtYomi", "こｰひｰ");
  Enter("txtYomi");
  // The copy is made before the reading is mended, and nothing is looked up.
  EXPECT_EQ(Text("txtKotoba"), "こｰひｰ");
  // The copy is selected as a whole, so typing the real writing replaces it without deleting
  // first.
  EXPECT_EQ(Box("txtKotoba")->selectedText().toStdString(), "こｰひｰ");
  EXPECT_TRUE(InEntryState());
  EXPECT_EQ(Text("lblShubetsu"), "");

  Enter("txtKotoba");
  // The second Enter mends the half-width marks in the reading only. The word box keeps them,
  // which is why the lookup after OK pairs こーひー with こｰひｰ.
  EXPECT_EQ(Text("txtYomi"), "こーひー");
  EXPECT_EQ(Text("lblShubetsu"), "新規登録");
  EXPECT_EQ(Text("lblMojisu"), "4");
  // Each long mark counts as a sound of its own: こ, ー, ひ, ー.
  EXPECT_EQ(Text("lblOtosu"), "4");
  EXPECT_FALSE(Enabled("txtYomi"));
  EXPECT_TRUE(Box("txtYomi")->isReadOnly());
  EXPECT_TRUE(Enabled("cmdOK"));
  EXPECT_FALSE(Enabled("cmdDEL"));
  EXPECT_FALSE(ListShown());

  SetList("cmbHin", "名詞");
  Click("cmdOK");
  const auto row = db().FindWord("こーひー", "こｰひｰ");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->part_of_speech, store::Text("名詞"));
  EXPECT_EQ(row->season_word, std::nullopt);
  EXPECT_EQ(row->sounds, 4);
  EXPECT_TRUE(InEntryState());
  EXPECT_EQ(Text("txtYomi"), "");
  EXPECT_EQ(Text("lblMojisu"), "");
  EXPECT_EQ(Text("lblShubetsu"), "");
  EXPECT_TRUE(services.messages.empty());
}

TEST_F(TorokuScreenTest, AWordTaughtByTheHiraganaBoard) {
  Screen* screen = runtime->Find(kTorokuForm);
  Click("cmdBoard");
  // Finds a board key by its accessible name and clicks the first match. A name that matches
  // nothing is reported as a failure, so a renamed key cannot pass unnoticed.
  auto press = [&](const char* name) {
    for (auto* key : screen->findChildren<QPushButton*>()) {
      if (key->accessibleName() == QString::fromUtf8(name)) return key->click();
    }
    ADD_FAILURE() << name;
  };
  // The voicing and small keys change the kana before them: か becomes が and つ becomes っ, so six
  // presses give four characters.
  for (const char* key :
       {"か", shell::kVoicedKeyName, "つ", shell::kSmallKeyName, "こ", "う"}) {
    press(key);
  }
  EXPECT_EQ(Text("txtYomi"), "がっこう");
  EXPECT_EQ(Text("lblOnsu"), "４音：５音まであと１音");
  // Its Enter key does what Enter does in the reading box, step by step.
  press(shell::kEnterKeyName);
  EXPECT_EQ(Text("txtKotoba"), "がっこう");
  press(shell::kEnterKeyName);
  EXPECT_EQ(Text("lblShubetsu"), "新規登録");
  // The entry is locked now: the keys type nothing into it.
  press("い");
  EXPECT_EQ(Text("txtYomi"), "がっこう");
  // The refused press beeps once. The count covers the whole test, so it also shows that none of
  // the earlier presses beeped.
  EXPECT_EQ(services.beeps, 1);
  Click("cmdOK");
  EXPECT_TRUE(db().FindWord("がっこう", "がっこう"));
  EXPECT_TRUE(InEntryState());
}

TEST_F(TorokuScreenTest, EnterWithAnEmptyReadingOnlyMovesTheFocus) {
  Type("txtKotoba", "犬");
  Enter("txtKotoba");
  // Without a reading there is nothing to decide, so Enter in the word box must not lock the
  // entry.
  EXPECT_TRUE(InEntryState());
  EXPECT_EQ(Text("txtKotoba"), "犬");
}

TEST_F(TorokuScreenTest, AKnownPairShowsWhatIsStoredAndOkChangesIt) {
  AddWord("キャベツ", "きゃべつ", "名詞");
  Decide("きゃべつ", "キャベツ");
  EXPECT_EQ(Text("lblShubetsu"), "更新削除");
  EXPECT_EQ(Text("lblMojisu"), "4");
  // きゃ is one sound, so きゃべつ has three sounds although the count above gives four characters.
  EXPECT_EQ(Text("lblOtosu"), "3");
  EXPECT_EQ(Text("cmbHin"), "名詞");
  // A stored null season word is shown as (なし), and choosing (なし) is stored as null again further
  // down.
  EXPECT_EQ(Text("cmbKigo"), "(なし)");
  EXPECT_TRUE(Enabled("cmdDEL"));

  // NG writes nothing.
  SetList("cmbKigo", "春");
  Click("cmdNG");
  EXPECT_TRUE(InEntryState());
  // The season chosen before NG must not have reached the store.
  EXPECT_EQ(db().FindWord("きゃべつ", "キャベツ")->season_word, std::nullopt);

  Decide("きゃべつ", "キャベツ");
  SetList("cmbHin", "(なし)");
  SetList("cmbKigo", "春");
  Click("cmdOK");
  const auto row = db().FindWord("きゃべつ", "キャベツ");
  EXPECT_EQ(row->part_of_speech, std::nullopt);
  EXPECT_EQ(row->season_word, store::Text("春"));
  // Still one row: OK on a known pair changes it in place and does not add a second.
  EXPECT_EQ(db().CountWords(), 1);

  Decide("きゃべつ", "キャベツ");
  Click("cmdDEL");
  EXPECT_FALSE(db().FindWord("きゃべつ", "キャベツ"));
  EXPECT_TRUE(InEntryState());
  // Neither the update nor the deletion asked or announced anything.
  EXPECT_TRUE(services.messages.empty());
}

// A taught word gets a picture found by its emoji name, and loses it again;
// the chooser waits until the word is decided.
TEST_F(TorokuScreenTest, ThePictureChooserStoresAndClearsAPicture) {
  if (!shell::PicturesAvailable()) GTEST_SKIP() << "no emoji font";
  EXPECT_FALSE(Enabled("cmdPictureSet"));
  EXPECT_FALSE(Enabled("txtPictureFind"));
  Decide("わんわん", "わんわん");
  ASSERT_TRUE(Enabled("cmdPictureSet"));
  // Found by the keyword 犬 and the katakana name イヌ alike.
  auto* list = Child<QListWidget>("lstPicture");
  // The list fills from the text alone, with no Enter and no button.
  Type("txtPictureFind", "いぬ");
  ASSERT_GT(list->count(), 0);
  std::vector<std::string> found;
  for (int i = 0; i < list->count(); ++i) {
    found.push_back(list->item(i)->data(Qt::UserRole).toString().toStdString());
  }
  EXPECT_NE(std::find(found.begin(), found.end(), "🐕"), found.end());
  // found was filled in row order, so the position in it is also the row number in the list.
  list->setCurrentRow(static_cast<int>(
      std::find(found.begin(), found.end(), "🐕") - found.begin()));
  Click("cmdPictureSet");
  // The picture is stored by its own button. OK has not been clicked, so this does not wait for
  // the word itself to be registered.
  EXPECT_EQ(db().FindPicture("わんわん", "わんわん"), "🐕");
  EXPECT_EQ(Text("picWord"), "🐕");
  EXPECT_EQ(Child<QLabel>("picWord")->accessibleName().toStdString(),
            "わんわんの絵");

  Click("cmdPictureClear");
  EXPECT_FALSE(db().FindPicture("わんわん", "わんわん"));
  EXPECT_EQ(Text("picWord"), "");
  EXPECT_TRUE(services.messages.empty());
}

TEST_F(TorokuScreenTest, AReadingTypedInKatakanaIsStoredAsTyped) {
  Decide("ネコ", "猫");
  Click("cmdOK");
  // The reading stays in katakana, so the lookup has to use ネコ. Only a reading wholly in romaji is
  // turned into hiragana, as the next test shows.
  EXPECT_TRUE(db().FindWord("ネコ", "猫"));
}

TEST_F(TorokuScreenTest, RomajiTypedAsTheReadingBecomesHiragana) {
  Type("txtYomi", "shinbun");
  Enter("txtYomi");
  EXPECT_EQ(Text("txtYomi"), "しんぶん");
  // Unlike the long mark, romaji is converted on the first Enter and before the copy is made, so
  // both boxes hold hiragana.
  EXPECT_EQ(Text("txtKotoba"), "しんぶん");
  Type("txtKotoba", "新聞");
  Enter("txtKotoba");
  // ん counts as a sound: し, ん, ぶ, ん.
  EXPECT_EQ(Text("lblOtosu"), "4");
  Click("cmdOK");
  EXPECT_TRUE(db().FindWord("しんぶん", "新聞"));

  // Half romaji is kept as typed, as any other reading.
  Decide("shinぶん", "新聞");
  EXPECT_EQ(Text("txtYomi"), "shinぶん");
}

TEST_F(TorokuScreenTest, AWordTooWideIsNotLostSilently) {
  std::string long_word;
  for (int i = 0; i < 51; ++i) long_word += "犬";
  Decide("いぬ", long_word.c_str());
  Click("cmdOK");
  EXPECT_EQ(db().CountWords(), 0);
  ASSERT_EQ(services.messages.size(), 1u);
  // rfind with position 0 can match only at the start, so this checks the opening of the message
  // and leaves the reason after it open.
  EXPECT_EQ(services.messages[0].text.rfind("登録できませんでした\r", 0), 0u);
  // The entry stays in the boxes to be mended.
  EXPECT_TRUE(InEntryState());
  EXPECT_EQ(Text("txtKotoba"), long_word);
}

// The list appears exactly when a writing other than the typed one is stored for the reading. When
// it does, it shows all the stored writings, including the typed one.
TEST_F(TorokuScreenTest, TheSameReadingListShowsOtherWritings) {
  struct {
    const char* name;
    std::vector<const char*> stored;  // writings of かき
    const char* typed;
    std::vector<std::string> rows;  // empty: hidden
  } cases[] = {
      {"new reading", {}, "柿", {}},
      {"stored once with another writing", {"牡蠣"}, "柿", {"かき/牡蠣"}},
      {"stored once with the writing typed", {"柿"}, "柿", {}},
      {"typed writing and one other",
       {"牡蠣", "柿"},
       "柿",
       {"かき/柿", "かき/牡蠣"}},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty table, but the list window carries over: the third case must
    // hide what the second left open.
    db().DeleteAllWords();
    for (const char* w : c.stored) AddWord(w, "かき");
    Decide("かき", c.typed);
    EXPECT_EQ(ListShown(), !c.rows.empty()) << c.name;
    if (!c.rows.empty()) {
      auto rows = c.rows;
      // Sorting by bytes matches the store's order here: 柿 begins with E6 in UTF-8 and 牡 with E7,
      // so かき/柿 comes first.
      std::sort(rows.begin(), rows.end());  // ordered by 言葉 as the store
      EXPECT_EQ(ListRows(), rows) << c.name;
    }
    // OK, NG and DEL leave the list as it is.
    Click("cmdNG");
    EXPECT_EQ(ListShown(), !c.rows.empty()) << c.name;
  }
}

TEST_F(TorokuScreenTest, AReadingWithAnApostropheIsListedLikeAnyOther) {
  // An apostrophe ends a string literal in SQL, so a reading pasted into a query's text would
  // break the lookup or the list.
  AddWord("ロックンロール", "ろっく'ん'ろーる");
  // The writing differs from the stored one by its middle dot, which makes the pair new and the
  // stored writing worth listing.
  Decide("ろっく'ん'ろーる", "ロックン・ロール");
  EXPECT_EQ(Text("lblShubetsu"), "新規登録");
  EXPECT_TRUE(ListShown());
  EXPECT_EQ(ListRows(),
            std::vector<std::string>{"ろっく'ん'ろーる/ロックンロール"});
}

TEST_F(TorokuScreenTest, TheListStandsRightOfTheMainScreens) {
  // The fixture has already loaded the list with its first registration, so it must go before a
  // new one can be built and placed.
  runtime->Unload(kSameWordForm);
  runtime->Register("frmShiri", [](shell::AppContext& a) {
    auto* shiri = new Screen(a, "frmShiri", "ワドリミナ　（しりとり）");
    // Narrower than the registration screen: the list must stand clear of
    // the wider one.
    shiri->setFixedSize(100, 200);
    return shiri;
  });
  runtime->Load("frmShiri");
  // As the program does: the list stands beside the shiritori screen.
  RegisterScreens(*runtime, [this]() -> std::optional<QSize> {
    return runtime->Find("frmShiri")->size();
  });
  Screen* list = runtime->Load(kSameWordForm);
  const QRect area = list->screen()->geometry();
  // Beside the wider of the two main screens, at the shiritori screen's
  // height.
  const int main = std::max(300, runtime->Find(shell::kTorokuForm)->width());
  // A centred screen leaves half the spare width on each side, and the list starts at its right
  // edge. With an area 1000 wide and a main width of 300, that is 350 + 300 = 650.
  int left = (area.width() - main) / 2 + main;
  // A list that would run past the right edge is moved back to end there. In the same area, one
  // 400 wide would start at 600, not 650.
  if (left + list->width() > area.width()) left = area.width() - list->width();
  // The top is half of the height at which a 200-high screen would be centred: in an area 800
  // high, 600 / 2 / 2 = 150.
  EXPECT_EQ(list->pos(), QPoint(area.left() + left,
                                area.top() + ((area.height() - 200) / 2) / 2));
  EXPECT_LE(list->geometry().right(), area.right());
  EXPECT_EQ(list->windowTitle().toStdString(), "同じ読みの言葉");
  auto* grid = Child<QTableWidget>("grdSameWord", kSameWordForm);
  EXPECT_TRUE(grid->horizontalHeader()->isHidden());
  EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(TorokuScreenTest, ClearingAsksFirst) {
  AddWord("犬", "いぬ");
  services.answers = {shell::kIdNo};
  Click("cmdClear");
  EXPECT_EQ(db().CountWords(), 1);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].text, "クリアしてよいですか");
  EXPECT_EQ(services.messages[0].flags, 36);

  services.answers = {shell::kIdYes};
  Click("cmdClear");
  EXPECT_EQ(db().CountWords(), 0);
  // The question is recorded as a message too, so the closing note is read from the end.
  EXPECT_EQ(services.Texts().back(), "クリアしました");
  EXPECT_EQ(services.messages.back().flags, 0);
}

TEST_F(TorokuScreenTest, CloseHidesTheListAndShowsTheMenuKeepingTheEntry) {
  AddWord("牡蠣", "かき");
  Decide("かき", "柿");
  ASSERT_TRUE(ListShown());
  // とじる hides the screen without unloading it, so the half-decided entry is still there on the
  // next visit.
  Click("cmdEnd");
  EXPECT_FALSE(ListShown());
  EXPECT_TRUE(runtime->IsVisible("frmMenu"));
  EXPECT_FALSE(runtime->IsVisible(kTorokuForm));
  // Back again: still deciding the same entry.
  runtime->Show(kTorokuForm);
  EXPECT_EQ(Text("lblShubetsu"), "新規登録");
  EXPECT_TRUE(Enabled("cmdOK"));

  // Closing the window unloads it: the next visit starts afresh.
  runtime->Find(kTorokuForm)->close();
  EXPECT_TRUE(runtime->IsVisible("frmMenu"));
  runtime->Show(kTorokuForm);
  EXPECT_TRUE(InEntryState());
  EXPECT_EQ(Text("txtYomi"), "");

  // Left by とじる in the entry state, it is met again at the reading box,
  // where an Enter does not leave it at once.
  Child<QPushButton>("cmdEnd")->setFocus();
  // The button has the focus when the screen is left, so the next visit passes only if the screen
  // moves it back to the reading box.
  Click("cmdEnd");
  runtime->Show(kTorokuForm);
  EXPECT_EQ(runtime->Find(kTorokuForm)->focusWidget(),
            Child<QLineEdit>("txtYomi"));
}

TEST_F(TorokuScreenTest, NothingHappensOnTheWayOutWhileShuttingDown) {
  runtime->Show(kTorokuForm);
  // While this flag is set, leaving the registration screen must not bring up the menu.
  app.flags.ShuttingDown = true;
  Click("cmdEnd");
  EXPECT_FALSE(runtime->IsVisible("frmMenu"));
}

TEST_F(TorokuScreenTest, SavesReadsAndAddsThroughTheDialogs) {
  AddWord("犬", "いぬ", "名詞");
  AddWord("桜", "さくら", "名詞", "春");
  const std::string path = (dir.path() / "PALOWORD.TXT").string();

  // Cancelling shows nothing.
  Click("cmdSave");
  Click("cmdRead");
  EXPECT_TRUE(services.messages.empty());

  services.save_answers = {path};
  Click("cmdSave");
  // The cancelled save is recorded as well, which makes this the second request.
  ASSERT_EQ(services.save_requests.size(), 2u);
  const shell::FileDialogRequest& save = services.save_requests.back();
  EXPECT_EQ(save.title, "保存する外部ﾌｧｲﾙを選択");
  // Into the documents folder (or the folder chosen last), with the date.
  EXPECT_TRUE(save.initial_name.ends_with(
      "/" + shell::DatedName("PALOWORD.TXT", store::Today())))
      << save.initial_name;
  EXPECT_TRUE(save.confirm_overwrite);
  ASSERT_EQ(save.filters.size(), 3u);
  EXPECT_EQ(save.filters[1].first, "季語無し (*.XXX)");
  EXPECT_EQ(services.Texts().back(), "保存しました\r" + path);
  Click("cmdSave");  // cancelled, in the folder of the last save
  EXPECT_EQ(services.save_requests.back().initial_name,
            dir.path().string() + "/" +
                shell::DatedName("PALOWORD.TXT", store::Today()));
  // The busy state was entered one level deep and left again, also by the cancelled runs.
  EXPECT_EQ(services.max_busy_depth, 1);
  EXPECT_EQ(services.busy_depth, 0);

  db().DeleteAllWords();
  db().PutWord("猫", "ねこ", std::nullopt, std::nullopt, 2, 2);
  services.open_answers = {path};
  Click("cmdAdd");
  const shell::FileDialogRequest& add = services.open_requests.back();
  EXPECT_EQ(add.title, "読込むﾌｧｲﾙ名を選択");
  EXPECT_TRUE(add.must_exist);
  EXPECT_EQ(add.filters.size(), 2u);
  EXPECT_EQ(services.Texts().back(), "読込みました\r" + path);
  // Adding keeps the one word already in the table: 猫 and the two from the file make three.
  EXPECT_EQ(db().CountWords(), 3);

  services.open_answers = {path};
  Click("cmdRead");
  EXPECT_EQ(services.open_requests.back().title, "ｸﾘｱ読込するﾌｧｲﾙ名を選択");
  // Reading empties the table first, so 猫 is gone and only the two words from the file remain.
  EXPECT_EQ(db().CountWords(), 2);
  EXPECT_EQ(db().FindWord("さくら", "桜")->season_word, store::Text("春"));

  // A file that cannot be opened changes nothing and says so.
  services.open_answers = {(dir.path() / "gone.TXT").string()};
  Click("cmdRead");
  // Only the start is compared, as the rest depends on the path and the reason.
  EXPECT_EQ(services.Texts().back().rfind("読込みに失敗しました\r", 0), 0u);
  EXPECT_EQ(db().CountWords(), 2);
  EXPECT_EQ(services.busy_depth, 0);
}

TEST_F(TorokuScreenTest, AWordNoWordListCouldCarryIsRefusedWithItsReason) {
  struct {
    const char* reading;
    const char* word;
    const char* reason;
  } kCases[] = {
      {"いぬ", "🐶", "言葉に Shift_JIS で書けない文字（絵文字など）があります"},
      {"い\"ぬ", "犬", "読みに \" があります"},
      {"いぬ", "犬\tです", "言葉に改行か制御文字があります"},
      {" ", " ", "読みが空白だけです"},
      {"　", "　", "読みが空白だけです"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.reading);
    // Messages pile up over the cases, so they are cleared for the comparison below to prove that
    // exactly one was shown.
    services.messages.clear();
    Decide(c.reading, c.word);
    Click("cmdOK");
    EXPECT_EQ(services.Texts(),
              std::vector<std::string>{std::string("登録できませんでした\r") +
                                       c.reason});
    EXPECT_EQ(db().CountWords(), 0);
    EXPECT_TRUE(InEntryState());
    Click("cmdNG");
  }
}

TEST_F(TorokuScreenTest, ANonRegularFileForImportIsRefusedAndChangesNothing) {
  AddWord("犬", "いぬ", "名詞");
  const std::string before = ReadBytes(file.path());
  const std::string fifo = (dir.path() / "PIPE.TXT").string();
  // Opening a pipe for reading normally waits for a writer, and /dev/zero never ends. The file
  // kind must be checked before reading, or this test would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {std::string("/dev/zero"), fifo}) {
    services.open_answers = {path};
    Click("cmdRead");
    EXPECT_EQ(
        services.Texts().back(),
        "読込みに失敗しました\r" + path +
            " はふつうのファイルではありません（装置やパイプは読めません）"
            "\r言葉の表は読込みの前のままです");
    EXPECT_EQ(db().CountWords(), 1);
    // Comparing the bytes of the data file is stricter than counting words: a rewrite that ended
    // with the same row would show too.
    EXPECT_EQ(ReadBytes(file.path()), before);
    EXPECT_EQ(services.busy_depth, 0);
  }
  // The screen goes on working.
  Decide("ねこ", "猫");
  Click("cmdOK");
  EXPECT_TRUE(db().FindWord("ねこ", "猫"));
}

// The disk fills up halfway through a clear-read: the message names the
// disk, the table is as it was before the read, and the screen goes on.
TEST_F(TorokuScreenTest, AFullDiskDuringAnImportSaysSoAndChangesNothing) {
  AddWord("犬", "いぬ", "名詞");
  const std::string list = (dir.path() / "PALOWORD.TXT").string();
  {
    // The inner block closes the stream, so the whole list is on disk before the screen reads it.
    std::ofstream out(list, std::ios::binary);
    out << reading::Utf8ToCp932("読み,言葉\r\n").value();
    for (int i = 0; i < 3000; ++i) {
      // The number makes each reading different, so the 3000 lines are 3000 separate words to
      // store.
      out << reading::Utf8ToCp932("ごい" + std::to_string(i) + ",語彙\r\n")
                 .value();
    }
  }
  const std::string before = testing::TableDump(file.path());
  // Done after the list file is written and the table dumped, on the connection the import will
  // use.
  testing::FillTheDisk(store::StoreTestAccess::Database(db()));
  services.open_answers = {list};
  Click("cmdRead");
  const std::string message = services.Texts().back();
  EXPECT_EQ(message.rfind("読込みに失敗しました\r", 0), 0u) << message;
  // The line number before this text depends on where the space runs out, so the message is
  // checked by its beginning and its end only.
  const std::string reason =
      "行目の言葉を登録できませんでした。ディスクがいっぱいです。"
      "\r言葉の表は読込みの前のままです";
  EXPECT_EQ(message.substr(message.size() - reason.size()), reason) << message;
  EXPECT_EQ(testing::TableDump(file.path()), before);
  EXPECT_EQ(services.busy_depth, 0);
  // The screen is still in use.
  Decide("いぬ", "犬");
  // Finding 犬 as a known word shows that the old row is back and that the store still answers.
  EXPECT_EQ(Text("lblShubetsu"), "更新削除");
}

// Enough words for the progress window to be told twice.
TEST_F(TorokuScreenTest, ALongReadOrSaveShowsProgressAndCanBeStopped) {
  // One transaction for all 9000 rows spares SQLite a commit for each of them. The writings differ
  // by number, so no row replaces another.
  db().Transact([&] {
    for (int i = 0; i < 9000; ++i) {
      db().PutWord("語" + std::to_string(i), "いぬ", "名詞", std::nullopt, 2,
                   2);
    }
  });
  const std::string path = (dir.path() / "PALOWORD.TXT").string();
  services.save_answers = {path};
  Click("cmdSave");
  ASSERT_EQ(services.Texts().back(), "保存しました\r" + path);
  ASSERT_EQ(services.progress_windows.size(), 1u);
  const auto& saved = services.progress_windows[0];
  EXPECT_TRUE(saved.closed);
  // The second and last report stands at 8,192 words. The 808 after it are too few to bring a
  // third.
  ASSERT_EQ(saved.updates.size(), 2u);
  EXPECT_EQ(saved.updates[1].text, "ファイルに書いています（8,192／9,000語）");
  EXPECT_EQ(saved.updates[1].total, 9000);

  // The table now differs from the file; stopped reads keep it so.
  db().DeleteWord("いぬ", "語0");
  // Now a finished read of either kind would bring back 語0, and a finished clear-read would also
  // drop 猫. The two lookups in the loop tell a stopped read from a finished one.
  AddWord("猫", "ねこ");
  // Stays set for the rest of the test, so both reads and the last save are stopped after their
  // first report.
  services.cancel_after_updates = 1;
  for (const char* button : {"cmdRead", "cmdAdd"}) {
    services.open_answers = {path};
    Click(button);
    EXPECT_EQ(services.Texts().back(),
              "読込みを中止しました\r言葉の表は読込みの前のままです");
    EXPECT_TRUE(services.progress_windows.back().cancelled) << button;
    EXPECT_TRUE(services.progress_windows.back().closed) << button;
    EXPECT_FALSE(db().FindWord("いぬ", "語0")) << button;
    EXPECT_TRUE(db().FindWord("ねこ", "猫")) << button;
    EXPECT_EQ(services.busy_depth, 0);
  }

  const std::string before = ReadBytes(path);
  services.save_answers = {path};
  Click("cmdSave");
  EXPECT_EQ(services.Texts().back(),
            "保存を中止しました\r前からあるファイルはそのままです");
  // Compared inside EXPECT_TRUE so a failure does not print two files of 9000 lines.
  EXPECT_TRUE(ReadBytes(path) == before) << "the old file is untouched";
}

}  // namespace
// Lists that cannot be read are told about, and a word can still be taught
// with the values typed.
TEST(TorokuScreenLists, ListsThatCannotBeReadAreToldAndTheScreenStillWorks) {
  testing::TempDataFile file;
  testing::ScreenBench bench;
  bench.UseDataFile(file.Reopen(), file.path());
  // Dropped after the file is opened but before the screen is loaded, because loading is when the
  // lists are read.
  store::StoreTestAccess::Database(bench.app.db()).exec("DROP TABLE Ｔ品詞");
  RegisterScreens(*bench.runtime);
  bench.runtime->Load(kTorokuForm);
  // One message speaks for both lists, although only the parts-of-speech table is missing.
  ASSERT_EQ(bench.services.messages.size(), 1u);
  const std::string& text = bench.services.messages[0].text;
  EXPECT_EQ(text.rfind("品詞と季語の一覧を読めませんでした。\r", 0), 0u)
      << text;
  EXPECT_NE(text.find(file.path()), std::string::npos) << text;
  EXPECT_EQ(bench.Control<QComboBox>(kTorokuForm, "cmbHin")->count(), 0);
  EXPECT_TRUE(bench.Control<QLineEdit>(kTorokuForm, "txtYomi")->isEnabled());
}

}  // namespace wadorimina::registration
