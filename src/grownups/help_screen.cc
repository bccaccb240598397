/*
 * Builds a help screen of two pages: one for the child, with pictures and fixed kana text, and one
 * for the grown-up, whose text names the data file and the notebook. The constructor lays out both
 * pages in one stack and leaves the grown-up's label empty; OnActivate fills it, so the paths are
 * those in force at that moment. The two tab buttons and the stack move together through ShowPart,
 * and the stack's index is the one record of which page shows.
 */
#include "grownups/help_screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "haiku/notebook.h"
#include "haiku/season_pictures.h"
#include "shell/form_names.h"
#include "shell/kit.h"
#include "shell/menu_pictures.h"

namespace wadorimina::grownups {

using shell::NewButton;
using shell::NewLabel;
using shell::Q;

namespace {

constexpr int kTextWidth = 500;

// Broken by hand between phrases: wrapping would cut a word in two, as a
// child's book never does (はいくら / しく).
constexpr const char* kShiritoriHelp =
    "ことばの さいごの もじから はじまる ことばを、"
    "じゅんばんに いいあう あそびだよ。\n"
    "「りんご」の つぎは「ご」で はじまる「ごりら」。\n"
    "「ん」で おわる ことばを いったら まけ。\n"
    "おなじ ことばを もういちど いっても まけだよ。\n"
    "こまったら「ヒント」を おしてね。\n"
    "しらない ことばを いうと、おぼえて くれるよ。";

constexpr const char* kHaikuHelp =
    "はいくは、5・7・5の おとで できた みじかい うただよ。\n"
    "「ふるいけや（5） かわずとびこむ（7） みずのおと（5）」\n"
    "はるの「さくら」、ふゆの「ゆき」のような きせつの ことばが\n"
    "はいると、はいくらしく なるよ。\n"
    "しっている ことばで つくって くれるから、"
    "たくさん ことばを おしえてね。";

// Four squares of 40 pixels with gaps of 6 between them: 4 * 40 + 3 * 6 = 178 wide, the 18 being
// the three gaps. The last square starts at 3 * 46 = 138 and ends exactly at the right edge.
QPixmap SeasonsPicture() {
  const int size = 40;
  QPixmap picture(size * 4 + 18, size);
  // A new QPixmap starts with undefined pixels, so without this the gaps could show garbage.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const char* const seasons[] = {"春", "夏", "秋", "冬"};
  for (int i = 0; i < 4; ++i) {
    haiku::PaintSeasonPicture(painter, seasons[i],
                              QRectF(i * (size + 6), 0, size, size));
  }
  return picture;
}

QLabel* PictureLabel(QWidget* parent, const char* name, const QPixmap& p) {
  QLabel* label = NewLabel(parent, name);
  label->setPixmap(p);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// The fixed width gives wrapped text one definite height for the layout. The child's texts bring
// their own line breaks, so for them wrapping matters only when a line is wider than this.
QLabel* Text(QWidget* parent, const char* name, const QString& text) {
  QLabel* label = NewLabel(parent, name, text);
  label->setWordWrap(true);
  label->setFixedWidth(kTextWidth);
  return label;
}

// A bare file name has an empty parent path, which would leave a hole in the backup sentence, so
// it becomes ".", the current folder. "/home/a/words" gives "/home/a".
std::string Folder(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? "." : folder;
}

}  // namespace

// The data file's path goes in twice, whole in the list of files and cut to its folder in the
// backup steps. Key names and palo commands are plain text here, so they must be kept in step by
// hand.
std::string GrownupHelpText(const std::string& data_file,
                            const std::string& notebook) {
  return "■ 日本語の入力\n"
         "読みはひらがなで入れます。入力メソッド（fcitx5 か IBus に Mozc）で"
         "かなを入力するか、ローマ字で「ringo」と入れて Enter を押すと"
         "「りんご」になります。オプションの「ひらがなボード」をつけると、"
         "画面の大きなかなのキーでも入れられます。\n\n"
         "■ 覚えた言葉と俳句のありか\n"
         "データファイル：" +
         data_file +
         "\n"
         "俳句ノート：" +
         notebook +
         "\n\n"
         "■ バックアップ\n"
         "プログラムを閉じてから、" +
         Folder(data_file) +
         " のファイルを USB メモリなどにコピーしてください。"
         "戻すときも、閉じてから元の場所にコピーします。\n\n"
         "■ 単語リストと palo\n"
         "「言葉を直接登録する」の画面で、全部の言葉を単語リスト"
         "（Shift_JIS のテキストファイル）に保存し、読み込めます。"
         "端末では palo export ファイル、palo import ファイル、palo stats"
         "（きろくの数字も出ます）が同じデータファイルに使えます。\n\n"
         "■ おとなの人だけ\n"
         "オプションで「おとなの人だけ」をつけると、ルールの画面、"
         "オプション、言葉の登録を開く前に計算の問題が出て、答えを数字で"
         "入れたときだけ開きます。きろくはオプションの画面から見られます。\n"
         "F11 で全画面の切り替え、Ctrl+Q で終わり、F1 でこの画面です。";
}

HelpScreen::HelpScreen(shell::AppContext& app)
    : Screen(app, shell::kHelpForm, Q("ワドリミナ　（つかいかた）")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(shell::kScreenMargins);
  layout->setSpacing(8);
  lblTitle = shell::NewTitle(this, Q("つかいかた"));
  layout->addWidget(lblTitle);

  auto* tabs = new QHBoxLayout;
  cmdChild = NewButton(this, "cmdChild", Q("こどもの みんなへ"), 150);
  cmdGrownup = NewButton(this, "cmdGrownup", Q("おとなの人へ"), 150);
  // A click toggles a checkable button by itself before clicked is sent; ShowPart then sets both,
  // so clicking the one already down leaves it down.
  for (QPushButton* b : {cmdChild, cmdGrownup}) b->setCheckable(true);
  tabs->addStretch(1);
  tabs->addWidget(cmdChild);
  tabs->addWidget(cmdGrownup);
  tabs->addStretch(1);
  layout->addLayout(tabs);

  fraParts = new QStackedWidget(this);
  fraParts->setObjectName("fraParts");

  QFrame* child = shell::NewSheet(fraParts, "fraChild");
  // One row per game: the picture in column 0, the title and text in column 1.
  auto* rows = new QGridLayout(child);
  rows->setContentsMargins(shell::kSheetMargins);
  rows->setHorizontalSpacing(14);
  rows->setVerticalSpacing(10);
  const QSize picture = shell::kMenuPictureSize;
  rows->addWidget(
      PictureLabel(child, "picShiritori",
                   shell::MenuPicture(shell::PaintShiritori).pixmap(picture)),
      0, 0, Qt::AlignTop);
  auto* shiritori = new QVBoxLayout;
  shiritori->addWidget(
      NewLabel(child, "lblShiritoriTitle", Q("しりとり"), true));
  lblShiritori = Text(child, "lblShiritori", Q(kShiritoriHelp));
  shiritori->addWidget(lblShiritori);
  shiritori->addStretch(1);
  rows->addLayout(shiritori, 0, 1);
  rows->addWidget(
      PictureLabel(child, "picHaiku",
                   shell::MenuPicture(shell::PaintHaiku).pixmap(picture)),
      1, 0, Qt::AlignTop);
  auto* haiku = new QVBoxLayout;
  haiku->addWidget(NewLabel(child, "lblHaikuTitle", Q("はいく"), true));
  lblHaiku = Text(child, "lblHaiku", Q(kHaikuHelp));
  haiku->addWidget(lblHaiku);
  haiku->addWidget(PictureLabel(child, "picSeasons", SeasonsPicture()), 0,
                   Qt::AlignLeft);
  haiku->addStretch(1);
  rows->addLayout(haiku, 1, 1);
  // Added first and so index 0; the grown-up's sheet becomes 1. ShowPart and OnActivate rely on
  // this order.
  fraParts->addWidget(child);

  QFrame* grownup = shell::NewSheet(fraParts, "fraGrownup");
  auto* grownup_layout = new QVBoxLayout(grownup);
  grownup_layout->setContentsMargins(shell::kSheetMargins);
  lblGrownup = Text(grownup, "lblGrownup", {});
  // Replaces the width that Text set. This page has no picture column, so its text also takes the
  // picture's width and the 14 pixels of column spacing, and both pages come out equally wide.
  lblGrownup->setFixedWidth(kTextWidth + picture.width() + 14);
  lblGrownup->setFont(shell::FrameFont());
  // Lets the grown-up copy the paths with the mouse.
  lblGrownup->setTextInteractionFlags(Qt::TextSelectableByMouse);
  grownup_layout->addWidget(lblGrownup);
  grownup_layout->addStretch(1);
  fraParts->addWidget(grownup);
  layout->addWidget(fraParts);

  auto* bottom = new QHBoxLayout;
  cmdEnd = NewButton(this, "cmdEnd", Q("とじる"), shell::kButtonWidth);
  bottom->addStretch(1);
  bottom->addWidget(cmdEnd);
  layout->addLayout(bottom);

  connect(cmdChild, &QPushButton::clicked, this, [this] { ShowPart(0); });
  connect(cmdGrownup, &QPushButton::clicked, this, [this] { ShowPart(1); });
  connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
  SetLeaveButton(cmdEnd);
  shell::ApplyScreenLook(this);
  // The stack already starts at its first page, but neither button is checked until this call.
  ShowPart(0);
}

int HelpScreen::Part() const { return fraParts->currentIndex(); }

// Sets the page and both buttons from one number, because the buttons are in no group that would
// release one when the other is pressed.
void HelpScreen::ShowPart(int part) {
  fraParts->setCurrentIndex(part);
  cmdChild->setChecked(part == 0);
  cmdGrownup->setChecked(part == 1);
}

void HelpScreen::OnLoad() { CentreOnScreen(); }

// Leaves the page as it was and puts the focus on that page's button. The notebook's path is
// derived from the data file's, so both follow a change of data file together.
void HelpScreen::OnActivate() {
  const std::string& path = app_.data.DataFilePath;
  lblGrownup->setText(Q(GrownupHelpText(path, haiku::NotebookPath(path))));
  (Part() == 0 ? cmdChild : cmdGrownup)->setFocus();
}

void HelpScreen::cmdEnd_Click() {
  // Over whatever screen it was opened from, which takes over again.
  hide();
}

}  // namespace wadorimina::grownups
