/*
 * Shows a read-only table of readings and writings and places it to the right of the centred main
 * screen. The caller fills it through SetRows; the list itself never reads the store. Placement
 * runs on loading and can be repeated from outside, because it depends on the sizes the other
 * screens have at that moment.
 */
#include "registration/same_word_screen.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "shell/kit.h"

namespace wadorimina::registration {

using shell::NewLabel;
using shell::Q;

namespace {
// Narrow enough that the list, drawn larger with the larger text, still
// fits beside the centred registration screen on a 1366 px screen instead
// of being pushed over it.
constexpr int kReadingColumnWidth = 105;
constexpr int kWordColumnWidth = 130;
}  // namespace

SameWordScreen::SameWordScreen(shell::AppContext& app, MainScreenSize main_size)
    : Screen(app, kSameWordForm, Q("同じ読みの言葉")),
      main_size_(std::move(main_size)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(shell::kScreenMargins);
  layout->setSpacing(6);

  lblTitle = shell::NewTitle(this, Q("同じ読みの言葉"));
  layout->addWidget(lblTitle);

  auto* captions = new QHBoxLayout;
  captions->setSpacing(0);
  captions->setContentsMargins(2, 4, 2, 0);
  lblYomiCaption = NewLabel(this, "lblYomiCaption", Q("読み"), true);
  lblKotobaCaption =
      NewLabel(this, "lblKotobaCaption", Q("言葉（漢字）"), true);
  // The captions stand over the grid's columns.
  lblYomiCaption->setFixedWidth(kReadingColumnWidth);
  captions->addSpacing(6);
  captions->addWidget(lblYomiCaption);
  captions->addWidget(lblKotobaCaption, 1);
  layout->addLayout(captions);

  grdSameWord = new QTableWidget(0, 2, this);
  grdSameWord->setObjectName("grdSameWord");
  grdSameWord->setFont(shell::LabelFont());
  grdSameWord->horizontalHeader()->hide();
  grdSameWord->verticalHeader()->hide();
  grdSameWord->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The list is only for looking at: it takes neither a selection nor the keyboard focus, so
  // typing is not drawn away from the registration screen.
  grdSameWord->setSelectionMode(QAbstractItemView::NoSelection);
  grdSameWord->setFocusPolicy(Qt::NoFocus);
  grdSameWord->setColumnWidth(0, kReadingColumnWidth);
  grdSameWord->setColumnWidth(1, kWordColumnWidth);
  grdSameWord->horizontalHeader()->setStretchLastSection(true);
  grdSameWord->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Fixed at 105 + 130 + 22 = 257 wide; longer lists scroll vertically.
  grdSameWord->setFixedSize(kReadingColumnWidth + kWordColumnWidth + 22, 220);
  grdSameWord->setStyleSheet(
      QStringLiteral("QTableWidget { background: %1; border: 2px solid %2;"
                     " border-radius: 8px; gridline-color: %3; }")
          .arg(shell::Css(shell::kPaper), shell::Css(shell::kSheetEdge),
               shell::Css(shell::kGridLine)));
  layout->addWidget(grdSameWord);

  shell::ApplyScreenLook(this);
  adjustSize();
}

// Replaces the whole content: surplus rows are dropped, and the table deletes the items that new
// ones replace. An empty vector leaves an empty table.
void SameWordScreen::SetRows(const std::vector<store::WordRow>& rows) {
  grdSameWord->setRowCount(static_cast<int>(rows.size()));
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    auto* reading = new QTableWidgetItem(Q(rows[i].reading));
    auto* word = new QTableWidgetItem(Q(rows[i].word));
    for (QTableWidgetItem* item : {reading, word}) {
      item->setFlags(Qt::ItemIsEnabled);
    }
    grdSameWord->setItem(i, 0, reading);
    grdSameWord->setItem(i, 1, word);
  }
}

void SameWordScreen::OnLoad() { PlaceBesideMainScreens(); }

void SameWordScreen::PlaceBesideMainScreens() {
  const std::optional<QRect> where = ScreenArea();
  // Without a known screen area the window stays where it is.
  if (!where) return;
  const QRect area = *where;
  // The list's own size is the last resort, used when neither main screen can give one.
  QSize main = size();
  // An empty std::function throws when called, so it is tested first.
  const std::optional<QSize> given = main_size_ ? main_size_() : std::nullopt;
  shell::Screen* toroku = app_.screens->Find(shell::kTorokuForm);
  if (given) {
    // The given size sets the height as well; the registration screen can only widen it.
    main = *given;
    // The two are not quite as wide here: the list stands clear of both.
    if (toroku) main.setWidth(std::max(main.width(), toroku->width()));
  } else if (toroku) {
    main = toroku->size();
  }
  // The right edge of a centred main screen: in an area 1366 wide, a main screen of 800 gives 283
  // + 800 = 1083.
  int left = (area.width() - main.width()) / 2 + main.width();
  // Half the offset that would centre the main screen: an area 768 high and a main screen of 600
  // give 168 / 2 / 2 = 42.
  const int top = ((area.height() - main.height()) / 2) / 2;
  // Staying on the screen comes before standing clear: a list 280 wide beside a main screen of 900
  // would start at 1133 and end at 1413, so it moves back to 1086 and overlaps.
  if (left + width() > area.width()) left = area.width() - width();
  // The offsets so far are relative to the area, whose corner need not be at 0, 0.
  move(area.left() + left, area.top() + top);
}

}  // namespace wadorimina::registration
