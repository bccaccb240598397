// The options screen under the screen runtime with scripted services: the
// names, the start screen, leaving, and the change of data file with the
// screens it rebuilds; the first run through the whole program.
#include "options/options_screen.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <memory>

#include "shell/frm_start.h"
#include "shell/kana_display.h"
#include "shell/scripted_services.h"
#include "shell/startup.h"
#include "shell/store_failures.h"
#include "store/settings.h"
#include "store/store_test_access.h"
#include "support/faults.h"
#include "support/screen_harness.h"
#include "support/temp_data_file.h"
#include "support/whole_program.h"

namespace wadorimina::options {
namespace {

using shell::AppContext;
using shell::Screen;
using store::ListTable;
using testing::TempDataFile;

constexpr const char* kMenu = "frmMenu";
constexpr const char* kStart = "frmStart";

// A data file that has been started before, with its names, start screen
// and start-screen list.
void Prepare(TempDataFile& file, const char* my_name, const char* your_name,
             const char* start_form, std::vector<const char*> screens) {
  // Writes the rows of a file that has been used before. The file is closed at the end, so the
  // tests open it by its path like a file chosen by the user.
  store::Store& s = file.store();
  s.AddSetting("起動済", std::string("一度起動されました"));
  s.AddSetting("ぼくの名前", std::string(my_name));
  s.AddSetting("きみの名前", std::string(your_name));
  s.AddSetting("開始時画面", std::string(start_form));
  int order = 1;
  for (const char* name : screens) {
    s.AddListRow(ListTable::kStartScreens, std::string(name), order++);
  }
  file.Close();
}

// Stands for a screen the change of data file rebuilds: records its loads
// and unloads with the data file it saw, and goes back to the menu the way
// that screen does.
class RecordingScreen : public Screen {
 public:
  // The log is held by reference and written during unloading, so it has to outlive the screen;
  // the fixture's destructor sees to that.
  RecordingScreen(AppContext& app, const char* form,
                  std::vector<std::string>& log)
      : Screen(app, form, QString::fromUtf8(form)), log_(log) {
    resize(160, 80);
  }

 protected:
  void OnLoad() override {
    // The path is read at the moment of loading, so the log shows whether a screen was rebuilt
    // before or after the switch to the new file.
    log_.push_back("load " + FormName().toStdString() + " " +
                   app_.data.DataFilePath);
  }
  void OnUnload() override {
    log_.push_back("unload " + FormName().toStdString());
    if (app_.flags.ShuttingDown) return;
    shell::ScreenRuntime& screens = *app_.screens;
    if (FormName() == "frmHaikuRule") {
      // With the options screen open neither form is visible, so unloading this one brings up the
      // menu in the middle of the change. The change has to hide it again, which the test of the
      // data file change checks.
      if (!screens.IsVisible(kMenu) && !screens.IsVisible("frmHaiku")) {
        screens.Show(kMenu);
      }
    } else if (FormName() == "frmToroku") {
      if (screens.IsVisible("frmSameWord")) screens.Hide("frmSameWord");
      if (!screens.IsVisible(kMenu)) screens.Show(kMenu);
    }
  }

 private:
  std::vector<std::string>& log_;
};

class OptionScreenTest : public ::testing::Test {
 protected:
  OptionScreenTest() {
    Prepare(first, "ぽりん", "ぱむ", "メニュー",
            {"メニュー", "しりとり", "はいく"});
    Prepare(second, "たまご", "ひよこ", "はいく",
            {"はいく", "言葉登録", "メニュー"});

    // The context gets its services, data file and settings before the runtime is made from it,
    // and the screens read all of these through the context.
    app.services = &services;
    EXPECT_FALSE(store::OpenDataFile(app.data, first.path()));
    store::LoadSettings(app.db(), app.settings);
    runtime = std::make_unique<shell::ScreenRuntime>(app);
    shell::RegisterScreens(*runtime);
    runtime->Register(kStart, [this](AppContext& a) {
      auto* splash = new shell::FrmStart(a);
      auto text = [splash](const char* label) {
        return testing::Child<QLabel>(splash, label)->text().toStdString();
      };
      // Connected after the splash is built, so values set in its constructor are not recorded.
      // The signal comes when the value changes; setting the same value twice would give one
      // entry.
      QObject::connect(
          testing::Child<QProgressBar>(splash, "barJunbi"),
          &QProgressBar::valueChanged, [this, text](int v) {
            progress.push_back(v);
            menu_visible_at_progress.push_back(runtime->IsVisible(kMenu));
            guides.push_back(text("lblGuide01") + "/" + text("lblGuide02"));
          });
      return splash;
    });
    runtime->Register(kOptionForm,
                      [](AppContext& a) { return new OptionScreen(a); });
    for (const char* form : {"frmHaikuRule", "frmToroku", "frmSameWord"}) {
      // The form name is copied into the factory, since the loop variable is gone when the runtime
      // calls it; the log is reached through the fixture.
      runtime->Register(form, [this, form](AppContext& a) {
        return new RecordingScreen(a, form, log);
      });
    }
    for (const char* form :
         {kOptionForm, "frmSameWord", "frmHaikuRule", kMenu, "frmToroku"}) {
      // The forms are loaded in advance, as in a running program. Without this the change of data
      // file would find no old screens to unload.
      runtime->Load(form);
    }
    // Drops the loads of the set-up, so that the log holds just what a test causes.
    log.clear();
    runtime->Show(kMenu);
  }
  // Members are destroyed in reverse order, so log and the progress lists would go before runtime.
  // Unloading still writes to them; the runtime is therefore ended here, while they exist.
  ~OptionScreenTest() override { runtime.reset(); }

  // What the menu's button does: show the screen, then hide the menu.
  OptionScreen* Open() {
    runtime->Show(kOptionForm);
    runtime->Hide(kMenu);
    return Screen();
  }
  // Looks the form up on each call, because closing the window destroys the screen and a kept
  // pointer would dangle. The cast holds since this form is registered with a factory that makes
  // an OptionScreen.
  OptionScreen* Screen() {
    return static_cast<OptionScreen*>(runtime->Find(kOptionForm));
  }
  template <class T>
  T* Child(const char* name) {
    return testing::Child<T>(Screen(), name);
  }
  QLineEdit* Box(const char* name) { return Child<QLineEdit>(name); }
  std::string TextOf(const char* box) { return Box(box)->text().toStdString(); }
  void Type(const char* box, const char* text) {
    Box(box)->setText(QString::fromUtf8(text));
  }
  void Click(const char* button) { Child<QPushButton>(button)->click(); }
  std::string Gamen() {
    return Child<QComboBox>("cmbGamen")->currentText().toStdString();
  }
  std::vector<std::string> GamenRows() {
    std::vector<std::string> rows;
    QComboBox* box = Child<QComboBox>("cmbGamen");
    for (int i = 0; i < box->count(); ++i) {
      rows.push_back(box->itemText(i).toStdString());
    }
    return rows;
  }
  std::string DataFileLabel() {
    return Child<QLabel>("lblDataFile")->text().toStdString();
  }
  // The settings row as another program would read it now.
  std::string Stored(TempDataFile& file, const char* key) {
    // A second, read-only connection sees what has been committed to the file, not what the
    // program's own connection still holds back. A missing key gives <no row>, which differs from
    // an empty content.
    SQLite::Database db(file.path(), SQLite::OPEN_READONLY);
    SQLite::Statement q(db, "SELECT 内容 FROM Ｔ環境 WHERE キー = ?1");
    q.bind(1, key);
    return q.executeStep() ? q.getColumn(0).getString() : "<no row>";
  }

  TempDataFile first;
  TempDataFile second;
  shell::ScriptedServices services;
  AppContext app;
  std::unique_ptr<shell::ScreenRuntime> runtime;
  std::vector<std::string> log;
  std::vector<int> progress;
  std::vector<bool> menu_visible_at_progress;
  std::vector<std::string> guides;
};

TEST_F(OptionScreenTest, ShowsTheSettingsAndTheDataFileOnEveryVisit) {
  OptionScreen* screen = Open();
  EXPECT_EQ(screen->windowTitle().toStdString(), "ワドリミナ　（オプション）");
  EXPECT_EQ(TextOf("txtMyName"), "ぽりん");
  EXPECT_EQ(TextOf("txtYourName"), "ぱむ");
  EXPECT_EQ(GamenRows(),
            (std::vector<std::string>{"メニュー", "しりとり", "はいく"}));
  EXPECT_EQ(Gamen(), "メニュー");
  // The label puts two blanks before the path.
  EXPECT_EQ(DataFileLabel(), "  " + first.path());
  EXPECT_TRUE(Child<QLabel>("lblNext")->isVisible());
}

TEST_F(OptionScreenTest, EmptiedBoxesAreRefilledOneAtATimeBeforeStoring) {
  Open();
  Type("txtMyName", "");
  Type("txtYourName", "");

  // Both boxes are empty, but OK stops at the first one: it puts the stored name back, selects it
  // and stays on the screen. The second box has its turn at the next press.
  Click("cmdOK");
  EXPECT_EQ(TextOf("txtMyName"), "ぽりん");
  EXPECT_EQ(Box("txtMyName")->selectedText().toStdString(), "ぽりん");
  // focusWidget of the screen tells which child would have the focus, so the check does not need
  // the window to be active.
  EXPECT_EQ(Screen()->focusWidget(), Box("txtMyName"));
  EXPECT_EQ(TextOf("txtYourName"), "") << "only the first box is refilled";
  EXPECT_TRUE(runtime->IsVisible(kOptionForm));
  EXPECT_FALSE(runtime->IsVisible(kMenu));

  Click("cmdOK");
  EXPECT_EQ(TextOf("txtYourName"), "ぱむ");
  EXPECT_EQ(Box("txtYourName")->selectedText().toStdString(), "ぱむ");
  EXPECT_EQ(Screen()->focusWidget(), Box("txtYourName"));
  EXPECT_TRUE(runtime->IsVisible(kOptionForm));
  EXPECT_EQ(Stored(first, "ぼくの名前"), "ぽりん");
  EXPECT_EQ(Stored(first, "きみの名前"), "ぱむ");

  // Now both boxes hold a name, so the press stores them and returns to the menu.
  Type("txtMyName", "くま");
  Click("cmdOK");
  EXPECT_EQ(Stored(first, "ぼくの名前"), "くま");
  EXPECT_EQ(Stored(first, "きみの名前"), "ぱむ");
  EXPECT_FALSE(runtime->IsVisible(kOptionForm));
  EXPECT_TRUE(runtime->IsVisible(kMenu));
}

TEST_F(OptionScreenTest, NamesAndTheStartScreenAreStoredAsGiven) {
  // The names cover both kinds of blank, blanks at the ends, a tab, markup, and quotes and dashes
  // as SQL uses them. They must come back unchanged, so they may not be trimmed, nor read as
  // markup or as part of a statement.
  const struct {
    const char* my_name;
    const char* your_name;
    const char* start;
  } kCases[] = {
      {" ", "　", "しりとり"},  // a blank is a name
      {" ぽ りん ", "ぱむ\tぱむ", "はいく"},
      {"<b>&amp;'--", "Ｏ'Ｎｅｉｌｌ", "メニュー"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.my_name);
    // The cases follow each other on the same file, so each one has to overwrite the values of the
    // case before.
    Open();
    Type("txtMyName", c.my_name);
    Type("txtYourName", c.your_name);
    QComboBox* gamen = Child<QComboBox>("cmbGamen");
    gamen->setCurrentIndex(gamen->findText(QString::fromUtf8(c.start)));
    Click("cmdOK");
    EXPECT_EQ(app.settings.MyName, c.my_name);
    EXPECT_EQ(Stored(first, "ぼくの名前"), c.my_name);
    EXPECT_EQ(Stored(first, "きみの名前"), c.your_name);
    EXPECT_EQ(Stored(first, "開始時画面"), c.start);
    EXPECT_TRUE(runtime->IsVisible(kMenu));
    EXPECT_FALSE(runtime->IsVisible(kOptionForm));
  }
}

TEST_F(OptionScreenTest, TheVoiceIsSwitchedHereAndSaysWhenItCannotBeUsed) {
  Open();
  QCheckBox* koe = Child<QCheckBox>("chkKoe");
  ASSERT_TRUE(koe);
  EXPECT_EQ(Child<QLabel>("lblKoe")->text(), "ことばを声で読む");
  EXPECT_TRUE(koe->isEnabled());
  EXPECT_TRUE(koe->isChecked());  // on by default
  koe->setChecked(false);
  Click("cmdOK");
  EXPECT_FALSE(app.settings.Koe);
  // The switch is stored as the word False, not as a number.
  EXPECT_EQ(Stored(first, "声で読む"), "False");

  // A machine without a Japanese voice: the option says so and stays put.
  services.voice_available = false;
  // The screen was hidden and not destroyed, so koe still points to its box. Whether there is a
  // voice is asked again on this visit, as the box was enabled on the last one.
  Open();
  EXPECT_FALSE(koe->isEnabled());
  EXPECT_FALSE(koe->isChecked());
  EXPECT_EQ(Child<QLabel>("lblKoe")->text(),
            "ことばを声で読む（この機械には日本語の声がないので使えません）");
  Click("cmdOK");
  EXPECT_EQ(Stored(first, "声で読む"), "False");
}

TEST_F(OptionScreenTest, TheHiraganaBoardIsAskedForHereOffByDefault) {
  Open();
  QCheckBox* board = Child<QCheckBox>("chkKanaBoard");
  ASSERT_TRUE(board);
  EXPECT_EQ(Child<QLabel>("lblKanaBoard")->text(), "ひらがなボードをいつも出す");
  // The caption is a label of its own; being its buddy ties it to the box.
  EXPECT_EQ(Child<QLabel>("lblKanaBoard")->buddy(), board);
  EXPECT_FALSE(board->isChecked());
  board->setChecked(true);
  Click("cmdOK");
  EXPECT_TRUE(app.settings.KanaBoard);
  EXPECT_EQ(Stored(first, "ひらがなボード"), "True");
  Open();
  EXPECT_TRUE(board->isChecked());

  // ひらがなで表示する, off by default, switches every window at once.
  QCheckBox* kana = Child<QCheckBox>("chkKanaText");
  ASSERT_TRUE(kana);
  EXPECT_EQ(Child<QLabel>("lblKanaText")->buddy(), kana);
  EXPECT_FALSE(kana->isChecked());
  kana->setChecked(true);
  Click("cmdOK");
  EXPECT_EQ(Stored(first, "ひらがな表示"), "True");
  // This state does not belong to the fixture's app, so it would last beyond this test. That is a
  // reason to switch it off again below, besides checking the way back.
  EXPECT_TRUE(shell::KanaDisplayOn());
  Open();
  // The caption itself is changed by the display: 表示する reads 出す, with a blank between the words.
  // The box is found by its name, which stays the same.
  EXPECT_EQ(Child<QLabel>("lblKanaText")->text(), "ひらがなで 出す");
  kana->setChecked(false);
  Click("cmdOK");
  EXPECT_FALSE(shell::KanaDisplayOn());
  Open();
  EXPECT_EQ(Child<QLabel>("lblKanaText")->text(), "ひらがなで表示する");
}

TEST_F(OptionScreenTest, ASaveOnAFullDiskSaysSoAndKeepsWhatWasTyped) {
  // Taken before the disk is filled, to be compared with the whole table content after the failed
  // save.
  const std::string before = testing::TableDump(first.path());
  // Works on the connection the program itself saves through, so the failure meets the real save.
  testing::FillTheDisk(store::StoreTestAccess::Database(app.db()));
  Open();
  const std::string long_name(9000, 'a');  // needs pages of its own
  Box("txtMyName")->setText(QString::fromStdString(long_name));
  Type("txtYourName", "はな");
  Click("cmdOK");
  ASSERT_EQ(services.Texts().size(), 1u);
  EXPECT_EQ(services.Texts()[0],
            store::FailureMessage(shell::kSettingsNotSaved, first.path(),
                                  {store::FailureKind::kFull}));
  EXPECT_TRUE(runtime->IsVisible(kOptionForm));
  EXPECT_FALSE(runtime->IsVisible(kMenu));
  // The form stays as typed, so the user can free some space and press OK again.
  EXPECT_EQ(TextOf("txtMyName"), long_name);
  EXPECT_EQ(TextOf("txtYourName"), "はな");
  // The save is all or nothing: the second name would have needed little room, but it is not taken
  // either, in memory or in the file.
  EXPECT_EQ(app.settings.MyName, "ぽりん");
  EXPECT_EQ(app.settings.YourName, "ぱむ");
  EXPECT_EQ(testing::TableDump(first.path()), before);
}

TEST_F(OptionScreenTest, AStartScreenOutsideTheListIsKept) {
  // This name is not among the first file's three start screens. The box offers it all the same,
  // so that pressing OK does not replace it with a listed one.
  app.settings.StartForm = "しりとりルール";
  Open();
  EXPECT_EQ(Gamen(), "しりとりルール");
  Click("cmdOK");
  EXPECT_EQ(Stored(first, "開始時画面"), "しりとりルール");
}

TEST_F(OptionScreenTest, CloseStoresNothingAndTheNextVisitShowsTheStoredNames) {
  Open();
  Type("txtMyName", "くま");
  Type("txtYourName", "");
  // Index 2 is はいく in the first file's list, so there is a changed choice to be thrown away as
  // well.
  Child<QComboBox>("cmbGamen")->setCurrentIndex(2);
  // The second box is empty, yet leaving this way is not held up; the refilling belongs to OK.
  Click("cmdEnd");
  EXPECT_TRUE(runtime->IsVisible(kMenu));
  EXPECT_FALSE(runtime->IsVisible(kOptionForm));
  EXPECT_EQ(Stored(first, "ぼくの名前"), "ぽりん");
  EXPECT_EQ(Stored(first, "開始時画面"), "メニュー");
  EXPECT_EQ(app.settings.MyName, "ぽりん");

  // The same form is shown again, so it has to be filled from the settings on every visit and not
  // just when it is built.
  Open();
  EXPECT_EQ(TextOf("txtMyName"), "ぽりん");
  EXPECT_EQ(TextOf("txtYourName"), "ぱむ");
  EXPECT_EQ(Gamen(), "メニュー");
}

TEST_F(OptionScreenTest, ClosingTheWindowShowsTheMenuUnlessShuttingDown) {
  Open();
  Screen()->close();
  EXPECT_TRUE(runtime->IsVisible(kMenu));
  // Closing unloads the form, while the two buttons merely hide it.
  EXPECT_FALSE(runtime->IsLoaded(kOptionForm));
  Open();  // loaded afresh
  EXPECT_EQ(TextOf("txtMyName"), "ぽりん");

  app.flags.ShuttingDown = true;
  // Opening the screen hid the menu, so a menu on screen now could only have been brought back by
  // this unloading.
  runtime->Unload(kOptionForm);
  EXPECT_FALSE(runtime->IsVisible(kMenu));
}

TEST_F(OptionScreenTest, EnterMovesOnAndNeverStores) {
  OptionScreen* screen = Open();
  screen->activateWindow();
  Type("txtMyName", "くま");
  // The main Enter key and the one on the number pad are different keys in Qt, and both have to
  // move the focus.
  for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key);
    Box("txtMyName")->setFocus();
    QTest::keyClick(Box("txtMyName"), static_cast<Qt::Key>(key));
    EXPECT_EQ(screen->focusWidget(), Box("txtYourName"));
    QTest::keyClick(Box("txtYourName"), static_cast<Qt::Key>(key));
    EXPECT_EQ(screen->focusWidget(), Child<QComboBox>("cmbGamen"));
  }
  EXPECT_EQ(TextOf("txtMyName"), "くま");
  // Enter in a box must not press OK as a default button would; the file still holds the old name.
  EXPECT_EQ(Stored(first, "ぼくの名前"), "ぽりん");
  EXPECT_TRUE(runtime->IsVisible(kOptionForm));
  // Other keys type as usual.
  Box("txtYourName")->setFocus();
  // Focus set from code selects nothing, so the letters follow the old name instead of replacing
  // it.
  QTest::keyClicks(Box("txtYourName"), "ab");
  EXPECT_EQ(TextOf("txtYourName"), "ぱむab");
}

TEST_F(OptionScreenTest, ChangingTheDataFileShowsAndStoresIntoTheNewFile) {
  Open();
  // Something typed but not stored. A successful change replaces it with the new file's name,
  // whereas a cancelled or failed one leaves it standing.
  Type("txtMyName", "かきかけ");
  services.open_answers.push_back(second.path());
  Click("cmdSelect");

  ASSERT_EQ(services.open_requests.size(), 1u);
  const shell::FileDialogRequest& request = services.open_requests[0];
  EXPECT_EQ(request.title, "ﾃﾞｰﾀﾌｧｲﾙの選択");
  EXPECT_EQ(request.initial_name, "PALODT.MDB");
  ASSERT_EQ(request.filters.size(), 1u);
  EXPECT_EQ(request.filters[0].second, "*.MDB");
  EXPECT_TRUE(request.must_exist);

  // 1 comes up before the change itself begins, and 2 to 9 are the steps that ChangeDataFile
  // reports.
  EXPECT_EQ(progress, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(guides.front(),
            "データファイルを変更して、情報を変更中です/お待ちください");
  EXPECT_EQ(menu_visible_at_progress, std::vector<bool>(9, false));
  // A depth of 1 at most and 0 at the end: the busy pointer is not set twice over and is gone when
  // the work is done.
  EXPECT_EQ(services.max_busy_depth, 1);
  EXPECT_EQ(services.busy_depth, 0);
  EXPECT_FALSE(runtime->IsLoaded(kStart));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].text,
            "データファイルを変更しました\r" + second.path());
  EXPECT_EQ(services.messages[0].flags, shell::kMbOk);

  // The blank matches the log's form of name, blank, path. A load line with the first file's path
  // would mean a screen was rebuilt too early.
  const std::string from = " " + second.path();
  EXPECT_EQ(log, (std::vector<std::string>{
                     "unload frmHaikuRule", "load frmHaikuRule" + from,
                     "unload frmToroku", "load frmToroku" + from,
                     "unload frmSameWord", "load frmSameWord" + from}));
  EXPECT_FALSE(runtime->IsVisible(kMenu));
  EXPECT_TRUE(runtime->IsVisible(kOptionForm));
  // The rebuilt screens came and went in between, so the options screen has to be made the active
  // one again.
  EXPECT_EQ(runtime->Active(), Screen());

  EXPECT_EQ(app.data.DataFilePath, second.path());
  EXPECT_EQ(app.db().path(), second.path());
  EXPECT_EQ(TextOf("txtMyName"), "たまご");
  EXPECT_EQ(TextOf("txtYourName"), "ひよこ");
  EXPECT_EQ(GamenRows(),
            (std::vector<std::string>{"はいく", "言葉登録", "メニュー"}));
  EXPECT_EQ(Gamen(), "はいく");
  EXPECT_EQ(DataFileLabel(), "  " + second.path());
  EXPECT_EQ(Stored(first, "ぼくの名前"), "ぽりん")
      << "the old file is not saved";

  // A later save has to go to the new file. Changing one name also shows that the other is stored
  // as the new file had it.
  Type("txtYourName", "ひよっこ");
  Click("cmdOK");
  EXPECT_EQ(Stored(second, "きみの名前"), "ひよっこ");
  EXPECT_EQ(Stored(second, "ぼくの名前"), "たまご");
  EXPECT_EQ(Stored(first, "きみの名前"), "ぱむ");
  EXPECT_TRUE(runtime->IsVisible(kMenu));
}

TEST_F(OptionScreenTest, CancellingTheDialogChangesNothing) {
  Open();
  Type("txtMyName", "かきかけ");
  Click("cmdSelect");  // an empty queue cancels
  EXPECT_EQ(services.open_requests.size(), 1u);
  EXPECT_TRUE(services.messages.empty());
  EXPECT_TRUE(progress.empty());
  EXPECT_TRUE(log.empty());
  // The busy pointer waits for the answer of the dialog, so a cancel does not show it at all.
  EXPECT_EQ(services.busy_calls, 0);
  EXPECT_EQ(app.data.DataFilePath, first.path());
  EXPECT_EQ(TextOf("txtMyName"), "かきかけ");
  EXPECT_FALSE(runtime->IsLoaded(kStart));
}

// Three ways to fail: no file, a text file, and a database that lacks tables. None may touch the
// screens, the open file or what was typed.
TEST_F(OptionScreenTest, AFileThatCannotBeOpenedKeepsTheOldOne) {
  testing::TempDir elsewhere;
  const std::string missing = (elsewhere.path() / "NONE.MDB").string();
  const std::string text = (elsewhere.path() / "TEXT.MDB").string();
  std::ofstream(text) << "ことば\tよみ\n";
  const std::string bare = (elsewhere.path() / "BARE.MDB").string();
  {
    SQLite::Database db(bare, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("CREATE TABLE Ｔ環境 (キー TEXT PRIMARY KEY, 内容 TEXT)");
  }
  Open();
  for (const std::string& path : {missing, text, bare}) {
    SCOPED_TRACE(path);
    // Cleared on each pass, so that exactly one message per failure can be asked for.
    services.messages.clear();
    Type("txtMyName", "かきかけ");
    services.open_answers.push_back(path);
    Click("cmdSelect");

    // Opens the same path directly to get the error the screen should have met, so the expected
    // text comes from the store and is not repeated here.
    auto opened = store::Store::Open(path);
    ASSERT_TRUE(std::holds_alternative<store::OpenError>(opened));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              store::OpenErrorMessage(std::get<store::OpenError>(opened)));
    EXPECT_EQ(services.messages[0].flags, shell::kMbOk);
    EXPECT_EQ(services.busy_depth, 0);
    EXPECT_FALSE(runtime->IsLoaded(kStart));
    // The log stays empty because the opening is tried before any screen is unloaded.
    EXPECT_TRUE(log.empty()) << "no screen is rebuilt";
    EXPECT_EQ(app.data.DataFilePath, first.path());
    ASSERT_TRUE(app.data.DataFile);
    EXPECT_EQ(app.db().path(), first.path());
    EXPECT_EQ(DataFileLabel(), "  " + first.path());
    EXPECT_EQ(TextOf("txtMyName"), "かきかけ") << "what was typed stays";
    EXPECT_EQ(app.settings.MyName, "ぽりん");
    EXPECT_TRUE(runtime->IsVisible(kOptionForm));
    EXPECT_FALSE(runtime->IsVisible(kMenu));
  }
  // After three refusals the first file can still be written, and it takes the name typed before.
  Click("cmdOK");
  EXPECT_EQ(Stored(first, "ぼくの名前"), "かきかけ");
}

// The first run goes through the whole program: start-up shows the options
// screen alone, and both of its buttons lead to the menu.
TEST(OptionFirstRunTest, BothButtonsShowTheMenu) {
  for (const char* button : {"cmdOK", "cmdEnd"}) {
    SCOPED_TRACE(button);
    TempDataFile file;
    // Unlike the files from Prepare, this one gets no 起動済 row here, and the start-up takes it for
    // a first run.
    file.Close();
    // The program is given the folder and finds the data file in it by itself.
    testing::WholeProgram program(file.dir().string());
    auto& screens = program.screens;
    ASSERT_EQ(program.Start(), 0);

    Screen* options = screens->Find(kOptionForm);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->isVisible());
    EXPECT_FALSE(screens->IsVisible(kMenu));
    EXPECT_TRUE(options->findChild<QLabel*>("lblNext")->isVisible());
    // No name was written to the file by this test, so ぽりん is the program's own default.
    EXPECT_EQ(options->findChild<QLineEdit*>("txtMyName")->text().toStdString(),
              "ぽりん");

    options->findChild<QPushButton*>(button)->click();
    EXPECT_TRUE(screens->IsVisible(kMenu));
    EXPECT_FALSE(options->isVisible());
    // The screens are destroyed before the data file is closed, as they may still use it while
    // unloading.
    screens.reset();
    store::CloseDataFile(program.app.data);
  }
}

// The change of data file in the whole program: the real registration and
// haiku method screens come back with the new file's lists.
TEST(OptionWholeProgramTest, ChangingTheDataFileRebuildsTheRealScreens) {
  TempDataFile first;
  TempDataFile second;
  Prepare(first, "ぽりん", "ぱむ", "メニュー", {"メニュー"});
  Prepare(second, "たまご", "ひよこ", "メニュー", {"メニュー"});
  // Each list gets a single row that differs between the files, so one look at a box tells which
  // file it was filled from.
  for (TempDataFile* file : {&first, &second}) {
    const bool is_second = file == &second;
    // Prepare closed the file, so it is opened again to add rows, and the store ends with each
    // pass. In this body the name store means the variable and hides the namespace; ListTable is
    // still found through its using line.
    auto store = file->Reopen();
    store->AddListRow(ListTable::kPartsOfSpeech,
                      std::string(is_second ? "動詞" : "名詞"), 1);
    store->AddListRow(ListTable::kHaikuMethods1,
                      std::string(is_second ? "～の" : "一語"), 1);
  }
  testing::WholeProgram program(first.dir().string());
  auto& screens = program.screens;
  auto& services = program.services;
  auto& app = program.app;
  ASSERT_EQ(program.Start(), 0);
  ASSERT_TRUE(screens->IsVisible(kMenu));

  // Gives no rows when the form is not loaded or has no such box, so a missing screen shows up as
  // a failed comparison and not as a crash.
  auto items = [&](const char* form, const char* list) {
    std::vector<std::string> rows;
    Screen* screen = screens->Find(form);
    QComboBox* box =
        screen ? screen->findChild<QComboBox*>(QString::fromUtf8(list))
               : nullptr;
    for (int i = 0; box && i < box->count(); ++i) {
      rows.push_back(box->itemText(i).toStdString());
    }
    return rows;
  };
  EXPECT_EQ(items("frmToroku", "cmbHin"), std::vector<std::string>{"名詞"});

  // The same order as the menu's button: the options screen comes up before the menu is hidden.
  screens->Show(kOptionForm);
  screens->Hide(kMenu);
  services.open_answers.push_back(second.path());
  screens->Find(kOptionForm)->findChild<QPushButton*>("cmdSelect")->click();

  EXPECT_EQ(app.db().path(), second.path());
  // frmToroku is not shown here; its box is read from the loaded form, so the list must have been
  // filled again by the change itself.
  EXPECT_EQ(items("frmToroku", "cmbHin"), std::vector<std::string>{"動詞"});
  screens->Show("frmHaikuRule");
  EXPECT_EQ(items("frmHaikuRule", "cmbMae").front(), "～の");
  screens->Hide("frmHaikuRule");
  // Showing and hiding the method screen must leave the options screen as it was.
  EXPECT_TRUE(screens->IsVisible(kOptionForm));
  // First the screens, then the file they read from, as in the first-run test.
  screens.reset();
  store::CloseDataFile(app.data);
}

}  // namespace
}  // namespace wadorimina::options
