/*
 * Turns the poems of the notebook file into one plain text and shows it in a read-only box, with
 * the file's path beneath. The constructor builds and wires the widgets but reads nothing;
 * OnActivate does the reading, so poems composed since the last showing appear. The close button
 * and unloading both lead back through ReturnToMenu.
 */
#include "haiku/note_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/kit.h"

namespace wadorimina::haiku {

using shell::NewButton;
using shell::NewLabel;
using shell::Q;

std::string NotebookText(const std::vector<Poem>& poems) {
  if (poems.empty()) return kEmptyNotebook;
  std::string text;
  for (const Poem& poem : poems) {
    // Each poem ends in a line break, so text is empty only before the first one. The extra break
    // gives one blank line between poems and none at the top.
    if (!text.empty()) text += "\n";
    text += JapaneseDate(poem.date) + "　" + poem.poet + "\n";
    for (const PoemLine& line : poem.lines) {
      text += "　　" + line.text;
      // A reading equal to the writing is left out, so a line written wholly in kana is not shown
      // twice; 古池や becomes 古池や（ふるいけや）.
      if (line.reading != line.text) text += "（" + line.reading + "）";
      text += "\n";
    }
  }
  return text;
}

NoteScreen::NoteScreen(shell::AppContext& app)
    : Screen(app, kHaikuNoteForm, Q("ワドリミナ　（俳句ノート）")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(shell::kScreenMargins);
  layout->setSpacing(8);
  lblTitle = shell::NewTitle(this, Q("俳句ノート"));
  layout->addWidget(lblTitle);
  lblNote = NewLabel(this, "lblNote", Q("詠んだ句（新しい順）"), true);
  layout->addWidget(lblNote);
  txtNote = new QPlainTextEdit(this);
  txtNote->setObjectName("txtNote");
  txtNote->setReadOnly(true);
  // Read-only text still takes the arrow and page keys to move through it.
  txtNote->setTextInteractionFlags(Qt::TextSelectableByKeyboard |
                                   Qt::TextSelectableByMouse);
  // Tab moves on to cmdEnd, so the keyboard is not caught in the text box.
  txtNote->setTabChangesFocus(true);
  txtNote->setFont(shell::LabelFont());
  txtNote->setFixedSize(520, 360);
  txtNote->setStyleSheet(
      QStringLiteral("QPlainTextEdit { background: %1; border: 2px solid %2;"
                     " border-radius: 8px; padding: 6px; }")
          .arg(shell::Css(shell::kPaper), shell::Css(shell::kSheetEdge)));
  shell::NameBy(lblNote, txtNote);
  layout->addWidget(txtNote);
  lblFile = NewLabel(this, "lblFile");
  lblFile->setFont(shell::FrameFont());
  lblFile->setWordWrap(true);
  lblFile->setFixedWidth(520);
  shell::SetInk(lblFile, shell::kQuietInk);
  layout->addWidget(lblFile);

  auto* buttons = new QHBoxLayout;
  cmdEnd = NewButton(this, "cmdEnd", Q("とじる"), 96);
  buttons->addStretch(1);
  buttons->addWidget(cmdEnd);
  layout->addLayout(buttons);

  setTabOrder(txtNote, cmdEnd);
  connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
  SetLeaveButton(cmdEnd);
  shell::ApplyScreenLook(this);
  adjustSize();
}

void NoteScreen::OnLoad() { CentreOnScreen(); }

void NoteScreen::OnActivate() {
  const std::string path = NotebookPath(app_.data.DataFilePath);
  txtNote->setPlainText(Q(NotebookText(ReadNotebook(path))));
  // The newest poem stands first, so the view begins there.
  txtNote->moveCursor(QTextCursor::Start);
  lblFile->setText(Q("ノートのファイル：" + path));
  cmdEnd->setFocus();
}

void NoteScreen::OnUnload() { ReturnToMenu(); }

void NoteScreen::cmdEnd_Click() {
  ReturnToMenu();
  hide();
}

void NoteScreen::ReturnToMenu() { ShowMenuAgain({}, shell::kHaikuForm); }

}  // namespace wadorimina::haiku
