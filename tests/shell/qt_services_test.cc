// The Qt services as a person meets them: the message box's title, lines
// and Japanese buttons, the file dialog, the clipboard and the pointer.
#include "shell/qt_services.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <functional>

#include "shell/look.h"
#include "support/temp_data_file.h"

namespace wadorimina::shell {
namespace {

// Runs answer on the first modal widget that appears while body runs.
template <class Body>
void WhenModal(std::function<void(QWidget*)> answer, Body body) {
  // The body blocks in the dialog's own event loop, and the timer goes on firing inside that loop,
  // which is how the answer gets to run. The answer has to close the dialog, or the body never
  // returns.
  QTimer timer;
  bool done = false;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || done) return;
    // Set before the answer runs: the timer may fire again while the dialog is still closing, and
    // the answer must be given only once.
    done = true;
    answer(modal);
  });
  timer.start(10);
  body();
  timer.stop();
}

// Copies of what the box showed, taken while it was open, because the checks run after MsgBox has
// returned.
struct SeenBox {
  QString title, text;
  QStringList buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Shows a message box, records what it looks like, then presses the button with the given text.
// MsgBox's result goes to the caller's answer once the box has closed.
SeenBox AskAndPress(QtServices& qt, const std::string& text, int flags,
                    const QString& press, int* answer) {
  SeenBox seen;
  WhenModal(
      [&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
        // The order of the buttons depends on the platform's style, so the texts are sorted here
        // and in the expected list before they are compared.
        seen.buttons.sort();
        // No button bears this text; it stands for leaving the box without choosing. The table
        // expects OK from a box with OK alone, Cancel where there is one, and No from a plain
        // yes-or-no box.
        if (press == "Escape") {
          box->reject();
          return;
        }
        for (QAbstractButton* b : box->buttons()) {
          if (b->text() == press) b->click();
        }
      },
      [&] { *answer = qt.MsgBox(text, flags); });
  return seen;
}

TEST(QtServicesTest, MessageBoxesShowTheTitleLinesAndJapaneseButtons) {
  struct {
    int flags;
    QStringList buttons;
    QMessageBox::Icon icon;
    const char* press;
    int answer;
  } cases[] = {
      {kMbOk, {"OK"}, QMessageBox::NoIcon, "OK", kIdOk},
      {kMbOk, {"OK"}, QMessageBox::NoIcon, "Escape", kIdOk},
      {kMbOkCancel + kMbInformation,
       {"OK", "キャンセル"},
       QMessageBox::Information,
       "OK",
       kIdOk},
      {kMbOkCancel + kMbInformation,
       {"OK", "キャンセル"},
       QMessageBox::Information,
       "Escape",
       kIdCancel},
      {kMbYesNoCancel + kMbQuestion,
       {"いいえ", "キャンセル", "はい"},
       QMessageBox::Question,
       "いいえ",
       kIdNo},
      {kMbYesNoCancel + kMbQuestion,
       {"いいえ", "キャンセル", "はい"},
       QMessageBox::Question,
       "キャンセル",
       kIdCancel},
      {kMbYesNo + kMbQuestion,
       {"いいえ", "はい"},
       QMessageBox::Question,
       "はい",
       kIdYes},
      {kMbYesNo, {"いいえ", "はい"}, QMessageBox::NoIcon, "Escape", kIdNo},
  };
  QtServices qt;
  for (const auto& c : cases) {
    QStringList expected = c.buttons;
    expected.sort();
    int answer = 0;
    // The lone carriage return between the two lines has to come out as a line feed.
    SeenBox seen = AskAndPress(qt, "ひとつめ\rふたつめ", c.flags,
                               QString::fromUtf8(c.press), &answer);
    EXPECT_EQ(seen.title, "PALO");
    EXPECT_EQ(seen.text, "ひとつめ\nふたつめ");
    EXPECT_EQ(seen.buttons, expected) << c.flags;
    EXPECT_EQ(seen.icon, c.icon) << c.flags;
    EXPECT_EQ(answer, c.answer) << c.flags << " " << c.press;
  }
}

TEST(QtServicesTest, MessageTextKeepsMarkupAsTyped) {
  // A carriage return with its line feed makes one line break, not two, and a lone one makes one
  // as well. The tags stay as letters.
  EXPECT_EQ(MessageTextForDisplay("<b>あ</b>\r\nい\rう"), "<b>あ</b>\nい\nう");
}

TEST(QtServicesTest, FileDialogAnswersThePathOrCancel) {
  testing::TempDir dir;
  const auto file = dir.path() / "WORDS.TXT";
  // The file has to be there because the request below sets must_exist.
  std::ofstream(file) << "x";
  QtServices qt;
  FileDialogRequest request;
  request.title = "ﾃﾞｰﾀﾌｧｲﾙの選択";
  // PALODT.MDB is only suggested and is never created; the answer must be the file picked in the
  // dialog, not this name.
  request.initial_name = (dir.path() / "PALODT.MDB").string();
  request.filters = {{"テキストファイル (*.TXT)", "*.TXT"}};
  request.must_exist = true;

  QString title;
  std::optional<std::string> chosen;
  WhenModal(
      [&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dialog);
        title = dialog->windowTitle();
        dialog->selectFile(QString::fromStdString(file.string()));
        // QFileDialog makes its own accept protected, so it is called through QDialog, where it is
        // public. The call is virtual and still runs the file dialog's version.
        static_cast<QDialog*>(dialog)->accept();
      },
      [&] { chosen = qt.OpenFileDialog(request); });
  EXPECT_EQ(title, QString::fromUtf8("ﾃﾞｰﾀﾌｧｲﾙの選択"));
  EXPECT_EQ(chosen, file.string());

  // The path from the first dialog is still in chosen, so the empty result below can only come
  // from this cancelled one.
  WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); },
            [&] { chosen = qt.SaveFileDialog(request); });
  EXPECT_EQ(chosen, std::nullopt);
}

TEST(QtServicesTest, BusyPointerNestsAndClipboardHoldsTheText) {
  {
    QtServices qt;
    // Qt keeps override cursors on a stack for the whole application. Two calls on and one off
    // must still leave the wait pointer; the second off removes it.
    qt.SetBusy(true);
    qt.SetBusy(true);
    qt.SetBusy(false);
    // An assertion and not an expectation, since the next line reads through this pointer.
    ASSERT_TRUE(QApplication::overrideCursor());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    qt.SetBusy(false);
    qt.SetBusy(false);  // one too many is harmless
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    qt.SetBusy(true);
  }  // an unmatched busy pointer ends with the services
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  QtServices qt;
  qt.SetClipboardText("ふるいけや");
  EXPECT_EQ(QApplication::clipboard()->text(), "ふるいけや");
}

// Offscreen nobody hears the voice: it is reported missing at once, and
// speaking is harmless.
TEST(QtServicesTest, OffscreenHasNoVoiceAndSpeakingIsHarmless) {
  // The rest of the test holds only on this platform, so it stops here when run on a real desktop,
  // where a voice may be present.
  ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
  QtServices services;
  services.StartVoice();
  services.Speak("りんご");
  EXPECT_FALSE(services.VoiceAvailable());
  // Speaks once more after the voice has been reported missing: the call must do no harm and must
  // not change that report.
  services.Speak("ゆきだるま、たんじょうびかい、ゆきだるま");
  EXPECT_FALSE(services.VoiceAvailable());
}

TEST(LookTest, GothicFaceAndJapaneseStandardTexts) {
  InstallAppLook(*qApp);
  // QFontInfo gives the face actually found, not the one asked for, so this fails when the font is
  // not available to the program.
  EXPECT_EQ(QFontInfo(QApplication::font()).family(), kFontFamily);
  // QPlatformTheme is the context Qt itself uses for the texts of standard buttons, so a
  // translation found here reaches its dialogs.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"),
            QString::fromUtf8("はい(&Y)"));
  EXPECT_DOUBLE_EQ(TitleFont().pointSizeF(), kTitlePoints);
  EXPECT_TRUE(TitleFont().bold());
}

}  // namespace
}  // namespace wadorimina::shell
