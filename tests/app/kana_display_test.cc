// ひらがなで表示する over the whole program: on, no text a screen shows or a
// screen reader says holds a kanji beyond the first school year; off again,
// every text is back as it was set, character for character.
#include "shell/kana_display.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "reading/utf8.h"
#include "registration/learned_words.h"
#include "shell/form_names.h"
#include "shell/grownup_lock.h"
#include "shell/kana_texts.h"
#include "shell/kit.h"
#include "shell/store_failures.h"
#include "shell/text_scale.h"
#include "shiritori/rules_form.h"
#include "store/store.h"
#include "store/word_text.h"
#include "support/kanji_grades.h"
#include "support/screen_harness.h"
#include "support/temp_data_file.h"
#include "support/whole_program.h"
#include "word_list/import.h"
#include "word_list/progress.h"
#include "word_list/writing.h"

namespace wadorimina::app {
namespace {

using testing::WholeProgram;

const char* const kForms[] = {
    shell::kMenuForm,      shell::kOptionForm,       shell::kShiriForm,
    shell::kShiriRuleForm, shell::kShiriRuleFixForm, shell::kSameWordForm,
    shell::kHaikuForm,     shell::kHaikuRuleForm,    shell::kTorokuForm,
    shell::kLearnedForm,   shell::kHaikuNoteForm};

// Every text of the window as it shows it and as a reader says it, by the
// control's name; values (boxes, lists, grids: a reader names a list by its
// value) are the player's and the data file's, shown as stored.
std::map<std::string, std::string> ShownTexts(QWidget* window) {
  std::map<std::string, std::string> texts;
  auto add = [&](QWidget* w, const char* what, const QString& text) {
    if (!text.isEmpty()) {
      texts[w->objectName().toStdString() + "." + what] = shell::S(text);
    }
  };
  add(window, "title", window->windowTitle());
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  for (QWidget* w : widgets) {
    if (!w->isVisibleTo(window) && w != window) continue;
    if (auto* label = qobject_cast<QLabel*>(w)) add(w, "text", label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      add(w, "text", button->text());
    }
    if (auto* group = qobject_cast<QGroupBox*>(w))
      add(w, "title", group->title());
    if (auto* table = qobject_cast<QTableWidget*>(w)) {
      for (int c = 0; c < table->columnCount(); ++c) {
        if (QTableWidgetItem* item = table->horizontalHeaderItem(c)) {
          add(w, ("header" + std::to_string(c)).c_str(), item->text());
        }
      }
    }
    add(w, "tip", w->toolTip());
    if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w)) {
      if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w)) {
        add(w, "name", a->text(QAccessible::Name));
      }
    }
  }
  return texts;
}

class KanaDisplayTest : public ::testing::Test {
 protected:
  std::unique_ptr<WholeProgram> Start(bool kana) {
    return testing::StartOnShippedData(
        dir_.path(), {{"ひらがな表示", kana ? "True" : "False"}});
  }
  ~KanaDisplayTest() override { shell::SetKanaDisplay(false); }

  testing::TempDir dir_;
};

TEST_F(KanaDisplayTest, OnEveryScreenShowsOnlyWhatAFirstGraderReads) {
  auto program = Start(true);
  EXPECT_TRUE(shell::KanaDisplayOn());
  for (const char* form : kForms) {
    SCOPED_TRACE(form);
    program->screens->Show(form);
    QWidget* screen = program->screens->Find(form);
    ASSERT_TRUE(screen);
    // With the board open too, after a first turn of shiritori and a haiku.
    if (auto* open = screen->findChild<QPushButton*>("cmdBoard")) open->click();
    if (std::string(form) == shell::kShiriForm ||
        std::string(form) == shell::kHaikuForm) {
      testing::Click(screen, "cmdStart");
    }
    screen->grab();  // drawn, as the player sees it
    // The longer texts still fit the smallest screen.
    EXPECT_LE(screen->width() + shell::kWindowFrameWidth,
              shell::kSmallestScreenWidth);
    EXPECT_LE(screen->height() + shell::kWindowFrameHeight,
              shell::kSmallestScreenHeight);
    for (auto [what, text] : ShownTexts(screen)) {
      // A poem is the vocabulary's words, shown as they are stored.
      if (what.starts_with("lblMyWord(") || what.starts_with("lblMyPicture(")) {
        continue;
      }
      // The files' paths are shown as they are on the disk (俳句ノート.txt).
      const std::string folder = dir_.path().string();
      if (const std::size_t at = text.find(folder); at != std::string::npos) {
        const std::size_t end = text.find_first_of("\r\n", at);
        text.replace(at, end == std::string::npos ? end : end - at, "/path");
      }
      EXPECT_EQ(testing::KanjiBeyondFirstGrade(text), "")
          << what << ": " << text;
    }
    program->screens->Hide(form);
  }
}

TEST_F(KanaDisplayTest, TheComputersWordIsItsReadingWithItsWritingBeside) {
  auto program = Start(true);
  program->app.settings.Saki = true;  // the computer begins
  program->screens->Show(shell::kShiriForm);
  QWidget* shiri = program->screens->Find(shell::kShiriForm);
  testing::Click(shiri, "cmdStart");
  const std::string said =
      shell::S(testing::Child<QLabel>(shiri, "lblMyTalk1")->text());
  EXPECT_EQ(said.find("[読み]"), std::string::npos) << said;
  // Its reading first; its writing, as stored, only where it differs.
  const std::size_t open = said.find("（");
  if (open != std::string::npos) {
    EXPECT_TRUE(said.ends_with("）")) << said;
  }
  EXPECT_EQ(testing::Child<QLabel>(shiri, "lblMyTalk2")->text(), QString());
}

TEST_F(KanaDisplayTest, SwitchedOffEveryTextIsBackAsItWasSet) {
  auto program = Start(false);
  std::map<std::string, std::map<std::string, std::string>> before;
  for (const char* form : kForms) {
    program->screens->Show(form);
    before[form] = ShownTexts(program->screens->Find(form));
    program->screens->Hide(form);
  }
  EXPECT_EQ(before[shell::kMenuForm]["lblBtnCaption0.text"],
            "しりとりのルールを決める");
  shell::SetKanaDisplay(true);
  QWidget* menu = program->screens->Find(shell::kMenuForm);
  EXPECT_NE(ShownTexts(menu), before[shell::kMenuForm]);
  shell::SetKanaDisplay(false);
  for (const char* form : kForms) {
    SCOPED_TRACE(form);
    program->screens->Show(form);
    EXPECT_EQ(ShownTexts(program->screens->Find(form)), before[form]);
    program->screens->Hide(form);
  }
}

TEST_F(KanaDisplayTest, AMessageBoxIsShownInKanaToo) {
  auto program = Start(true);
  QMessageBox box(QMessageBox::NoIcon, "PALO",
                  shell::Q("データファイルを読み書きできませんでした。"));
  box.show();
  EXPECT_EQ(testing::KanjiBeyondFirstGrade(shell::S(box.text())), "")
      << shell::S(box.text());
  box.hide();
}

// The longest phrase a kana form may run to without a space: the longest
// the whole texts have is a verb of eleven (ほぞんできませんでした).
constexpr std::size_t kLongestPhrase = 12;

// The longest stretch of the text between blanks and punctuation.
std::string LongestPhrase(const std::string& text) {
  static const std::u32string kBreaks =
      U" 　、。，,「」『』（）()！？：:・\r\n\"/／.…～-";
  std::u32string longest, run;
  for (char32_t c : reading::ToU32(text) + U" ") {
    if (kBreaks.find(c) == std::u32string::npos) {
      run += c;
      continue;
    }
    if (run.size() > longest.size()) longest = run;
    run.clear();
  }
  return reading::ToU8(longest);
}

// Every message the program puts together from pieces and values, each
// kind once: the data file's, the word lists', the registration's and the
// grown-up's. The values are kana or ASCII, so that what is left in kanji
// is the program's own.
// A folder with the table's own pieces in its name: a path is shown as it
// is, or the user looks for a file that is not there.
const std::string kPath = "/home/pam/言葉の 設定/PALOWORD.TXT";

std::vector<std::string> ComposedMessages() {
  const std::string& path = kPath;
  std::vector<std::string> out;
  using store::FailureKind;
  for (std::string_view what :
       {shell::kDataFileFailed, shell::kSettingsNotSaved,
        shell::kSettingsNotRead, shell::kFirstRunNotMarked,
        std::string_view("言葉を調べられませんでした。"),
        std::string_view("俳句の言葉を読めませんでした。")}) {
    for (FailureKind kind :
         {FailureKind::kBusy, FailureKind::kReadOnly, FailureKind::kFull,
          FailureKind::kDamaged, FailureKind::kRefused, FailureKind::kDiskError,
          FailureKind::kMemory, FailureKind::kOther}) {
      out.push_back(store::FailureMessage(what, path, {kind, 1}));
    }
  }
  using store::OpenErrorKind;
  for (OpenErrorKind kind :
       {OpenErrorKind::kMissing, OpenErrorKind::kNotDataFile,
        OpenErrorKind::kSchema, OpenErrorKind::kBusy, OpenErrorKind::kReadOnly,
        OpenErrorKind::kFull, OpenErrorKind::kDamaged, OpenErrorKind::kFolder,
        OpenErrorKind::kLinkLoop, OpenErrorKind::kNotRegular,
        OpenErrorKind::kNewer, OpenErrorKind::kCannotOpen,
        OpenErrorKind::kDiskError, OpenErrorKind::kMemory,
        OpenErrorKind::kOther}) {
    out.push_back(store::OpenErrorMessage({kind, path, "Ｔ言葉"}));
  }
  using word_list::ImportStatus;
  for (ImportStatus status :
       {ImportStatus::kDone, ImportStatus::kNoReading, ImportStatus::kNoWord,
        ImportStatus::kCannotOpen, ImportStatus::kFolder,
        ImportStatus::kNotRegular, ImportStatus::kReadFailed,
        ImportStatus::kBadCharacters, ImportStatus::kUnclosedQuote,
        ImportStatus::kStrayQuote, ImportStatus::kLineTooLong,
        ImportStatus::kTooLong, ImportStatus::kUnwritable,
        ImportStatus::kDuplicate, ImportStatus::kStoreFailed,
        ImportStatus::kStopped, ImportStatus::kTooLarge,
        ImportStatus::kNoMemory}) {
    word_list::ImportResult result;
    result.status = status;
    result.line = 12;
    result.column = "読み";
    result.width = 50;
    result.reading = result.word = "いぬ";
    result.skipped = 2;
    result.in_utf8 = true;
    result.failure = {FailureKind::kFull, 13};
    for (store::TextFault fault :
         {store::TextFault::kBlank, store::TextFault::kQuote,
          store::TextFault::kControl, store::TextFault::kUnencodable}) {
      result.fault = fault;
      out.push_back(word_list::ImportMessage(result, path));
    }
    result.notice = "品詞なし季語なしで";
    out.push_back(word_list::ImportMessage(result, path));
  }
  using word_list::ExportStatus;
  for (ExportStatus status :
       {ExportStatus::kDone, ExportStatus::kCannotCreate,
        ExportStatus::kWriteFailed, ExportStatus::kUnencodable,
        ExportStatus::kUnwritableMark, ExportStatus::kStoreFailed,
        ExportStatus::kNoMemory, ExportStatus::kStopped}) {
    for (int error : {0, ELOOP, EACCES, ENOSPC}) {
      for (bool existed : {false, true}) {
        word_list::ExportResult result;
        result.status = status;
        result.reading = result.word = "いぬ";
        result.error = error;
        result.existed = existed;
        out.push_back(word_list::ExportMessage(result, path));
      }
    }
  }
  using Stage = word_list::ProgressStep::Stage;
  for (Stage stage : {Stage::kReading, Stage::kStoring, Stage::kWriting}) {
    out.push_back(word_list::ProgressText({stage, 4096, 12000}));
  }
  out.push_back(registration::DeleteLearnedQuestion(3));
  out.push_back(shell::GrownupQuestionText({47, 38, false}));
  out.push_back(shiritori::RuleCheckMessage(shiritori::RuleCheck::kBadLimit));
  out.push_back("データファイルを変更しました\r" + path);
  return out;
}

TEST(KanaMessages, EveryComposedMessageReadsInPhrasesOfAFirstGradersScript) {
  for (const std::string& message : ComposedMessages()) {
    SCOPED_TRACE(message);
    std::string kana = shell::KanaForm(message);
    if (message.find(kPath) != std::string::npos) {
      const std::size_t at = kana.find(kPath);
      ASSERT_NE(at, std::string::npos) << kana;
      kana.replace(at, kPath.size(), "/path");
    }
    EXPECT_EQ(testing::KanjiBeyondFirstGrade(kana), "") << kana;
    EXPECT_LE(reading::ToU32(LongestPhrase(kana)).size(), kLongestPhrase)
        << LongestPhrase(kana) << " in " << kana;
  }
}

// The file dialogs' titles are the program's own texts too.
TEST_F(KanaDisplayTest, EveryFileDialogIsTitledInAFirstGradersScript) {
  auto program = Start(true);
  auto& services = program->services;
  program->screens->Show(shell::kTorokuForm);
  QWidget* toroku = program->screens->Find(shell::kTorokuForm);
  for (const char* button : {"cmdSave", "cmdRead", "cmdAdd"}) {
    testing::Click(toroku, button);
  }
  program->screens->Show(shell::kOptionForm);
  testing::Click(program->screens->Find(shell::kOptionForm), "cmdSelect");
  program->screens->Show(shell::kHaikuForm);
  QWidget* haiku = program->screens->Find(shell::kHaikuForm);
  testing::Click(haiku, "cmdStart");
  testing::Click(haiku, "cmdCard");
  std::vector<std::string> titles;
  for (const auto* requests :
       {&services.save_requests, &services.open_requests}) {
    for (const shell::FileDialogRequest& request : *requests) {
      titles.push_back(request.title);
    }
  }
  EXPECT_EQ(titles.size(), 5u);
  for (const std::string& title : titles) {
    const std::string kana = shell::KanaForm(title);
    EXPECT_EQ(testing::KanjiBeyondFirstGrade(kana), "")
        << title << ": " << kana;
    EXPECT_LE(reading::ToU32(LongestPhrase(kana)).size(), kLongestPhrase)
        << title << ": " << kana;
  }
}

}  // namespace
}  // namespace wadorimina::app
