/*
 * Shows what the child has played, with two faces in one layout: a picture and a message while
 * there are no games, otherwise a sheet with totals, two weekly charts and the newest words. The
 * constructor builds both faces without numbers. OnActivate reads the game rows, summarises them
 * as of today, chooses the face and fills the totals, charts and words from that one summary, so
 * they agree with each other. Closing only hides the screen.
 */
#include "grownups/record_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "grownups/record_chart.h"
#include "shell/form_names.h"
#include "shell/kit.h"
#include "shell/look.h"
#include "shell/menu_pictures.h"
#include "store/store.h"

namespace wadorimina::grownups {

using shell::NewButton;
using shell::NewLabel;
using shell::Q;

namespace {

const QColor kGamesBar{0xF3, 0xC2, 0x7E};
// Painted over kGamesBar, so it has to stand out against that colour.
const QColor kWonBar{0xE8, 0x6A, 0x33};
const QColor kTaughtBar{0x9C, 0xCB, 0xEA};

std::string Totals(const store::RecordSummary& s) {
  return "あそんだ しりとり：" + std::to_string(s.games) + "回（かった回数 " +
         std::to_string(s.won) + "回）\n" +
         "いちばん 長く つづいた しりとり：" + std::to_string(s.longest) +
         "語\n" + "おしえてくれた 言葉：" + std::to_string(s.taught) + "語";
}

}  // namespace

RecordScreen::RecordScreen(shell::AppContext& app)
    : Screen(app, shell::kRecordForm, Q("ワドリミナ　（きろく）")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(shell::kScreenMargins);
  layout->setSpacing(8);
  lblTitle = shell::NewTitle(this, Q("きろく"));
  layout->addWidget(lblTitle);

  picEmpty = NewLabel(this, "picEmpty");
  picEmpty->setPixmap(shell::SplashPicture(72));
  picEmpty->setAlignment(Qt::AlignCenter);
  layout->addWidget(picEmpty);
  lblEmpty = NewLabel(this, "lblEmpty", Q(kEmptyRecord));
  lblEmpty->setAlignment(Qt::AlignCenter);
  lblEmpty->setMinimumSize(420, 60);
  layout->addWidget(lblEmpty);
  // Drawn at the run's text size with the record showing, the larger of
  // its two faces.
  picEmpty->hide();
  lblEmpty->hide();

  QFrame* sheet = shell::NewSheet(this, "fraRecord");
  // Only its visibility is changed later, so a plain QWidget pointer is enough.
  fraRecord = sheet;
  auto* record = new QVBoxLayout(sheet);
  record->setContentsMargins(shell::kSheetMargins);
  record->setSpacing(6);
  lblTotals = NewLabel(sheet, "lblTotals");
  record->addWidget(lblTotals);
  lblGames =
      NewLabel(sheet, "lblGames",
               Q("しゅうごとの しりとり（こい いろは かった回数）"), true);
  record->addWidget(lblGames);
  picGames = new RecordChart(sheet, "picGames", kGamesBar, kWonBar);
  picGames->setMinimumSize(440, 110);
  record->addWidget(picGames);
  lblTaught =
      NewLabel(sheet, "lblTaught", Q("しゅうごとの おしえてくれた 言葉"), true);
  record->addWidget(lblTaught);
  // The second colour is not seen here, because TaughtBars gives each bar a part of 0.
  picTaught = new RecordChart(sheet, "picTaught", kTaughtBar, kTaughtBar);
  picTaught->setMinimumSize(440, 110);
  record->addWidget(picTaught);
  record->addWidget(
      NewLabel(sheet, "lblNewestCaption", Q("あたらしく おぼえた 言葉"), true));
  lblNewest = NewLabel(sheet, "lblNewest");
  lblNewest->setWordWrap(true);
  // The same as the charts' minimum width, so a long list of words makes the sheet taller and not
  // wider.
  lblNewest->setFixedWidth(440);
  record->addWidget(lblNewest);
  layout->addWidget(sheet);

  auto* bottom = new QHBoxLayout;
  cmdEnd = NewButton(this, "cmdEnd", Q("とじる"), shell::kButtonWidth);
  bottom->addStretch(1);
  bottom->addWidget(cmdEnd);
  layout->addLayout(bottom);
  connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
  SetLeaveButton(cmdEnd);
  shell::ApplyScreenLook(this);
}

void RecordScreen::OnLoad() { CentreOnScreen(); }

void RecordScreen::OnActivate() {
  std::vector<store::GameRecord> rows;
  // With no data file the database is not asked, and an empty list is summarised instead.
  if (app_.data.DataFile) rows = app_.db().GameRecords();
  const store::RecordSummary s = store::Summarise(rows, store::Today());
  // Games alone decide: words taught without any game in the summary still leave the empty face
  // showing.
  const bool empty = s.games == 0;
  picEmpty->setVisible(empty);
  lblEmpty->setVisible(empty);
  fraRecord->setVisible(!empty);
  // The sheet is filled even while it is hidden, so it holds no numbers from an earlier
  // activation.
  lblTotals->setText(Q(Totals(s)));
  picGames->SetBars(GameBars(s));
  picTaught->SetBars(TaughtBars(s));
  lblNewest->setText(Q(store::NewestTaughtText(s)));
  cmdEnd->setFocus();
  // Its size follows what it shows.
  FitAgain();
}

void RecordScreen::cmdEnd_Click() { hide(); }

}  // namespace wadorimina::grownups
