/*
 * Builds the menu from kMenuEntries and turns a press into a change of screen: the lock is asked,
 * the other screen is shown, then the menu hides. last_button_ ties the parts together: OnLoad
 * takes it from the settings, a press that passes the lock changes it, and ShutDown stores it. The
 * end button and OnUnload both lead to ShutDown, which saves the settings before EndProgram
 * unloads the other screens and closes the data file.
 */
#include "shell/frm_menu.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/frm_start.h"
#include "shell/grownup_lock.h"
#include "shell/kit.h"
#include "shell/startup.h"
#include "shell/store_failures.h"
#include "store/settings.h"

namespace wadorimina::shell {

// The version and the title are left blank here; OnLoad and OnActivate fill them in.
FrmMenu::FrmMenu(AppContext& app)
    : Screen(app, kMenuForm, Q("ワドリミナ　（メニュー）")) {
  lblVersion = NewLabel(this, "lblVersion");
  lblVersion->setAlignment(Qt::AlignRight | Qt::AlignTop);
  lblVersion->setFont(FrameFont());

  lblTitle = NewTitle(this, {});

  lblGuide01 =
      NewLabel(this, "lblGuide01", Q("「しりとり」や「はいく」をして遊ぼうね"));
  lblGuide01->setAlignment(Qt::AlignCenter);

  lblGuide02 = NewLabel(this, "lblGuide02", Q("(^_^)"));
  lblGuide02->setAlignment(Qt::AlignCenter);

  auto* rows = new QGridLayout;
  rows->setHorizontalSpacing(24);
  rows->setVerticalSpacing(8);
  // The row number i serves as grid row, object name suffix and click index, so reordering
  // kMenuEntries also changes which button a stored LastControl means.
  for (int i = 0; i < kMenuButtons; ++i) {
    const MenuEntry& entry = kMenuEntries[i];
    lblBtnCaption[i] = NewLabel(this, QStringLiteral("lblBtnCaption%1").arg(i),
                                Q(entry.caption));
    lblBtnCaption[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    cmdBtn[i] = NewPictureButton(this, QStringLiteral("cmdBtn%1").arg(i),
                                 MenuPicture(entry.picture), lblBtnCaption[i]);
    cmdBtn[i]->setIconSize(kMenuPictureSize);
    // The extra 28 by 14 pixels leave room round the picture for the padding and the 3 pixel focus
    // border.
    cmdBtn[i]->setFixedSize(kMenuPictureSize + QSize(28, 14));
    cmdBtn[i]->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; padding: 2px; }"
                       "QPushButton:hover { background: %2; }"
                       "QPushButton:focus { border: 3px solid %3; }")
            .arg(Css(entry.tint), Css(kPaper), Css(kAccent)));
    // i is captured by value, because the loop variable no longer exists when the click comes.
    connect(cmdBtn[i], &QPushButton::clicked, this,
            [this, i] { cmdBtn_Click(i); });
    rows->addWidget(lblBtnCaption[i], i, 0);
    rows->addWidget(cmdBtn[i], i, 1, Qt::AlignRight);
  }
  rows->setColumnStretch(0, 1);

  cmdHelp = NewButton(this, "cmdHelp", Q("つかいかた"));
  // Help does not pass through cmdBtn_Click: the lock is not asked, the menu is not hidden and
  // last_button_ keeps its value.
  connect(cmdHelp, &QPushButton::clicked, this, [this] {
    if (app_.screens) app_.screens->Show(kHelpForm);
  });
  cmdEnd = NewButton(this, "cmdEnd", Q("おわり"));
  connect(cmdEnd, &QPushButton::clicked, this, &FrmMenu::cmdEnd_Click);
  SetLeaveButton(cmdEnd);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(cmdHelp);
  bottom->addStretch(1);
  bottom->addWidget(cmdEnd);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kScreenMargins);
  layout->setSpacing(4);
  layout->addWidget(lblVersion);
  layout->addWidget(lblTitle);
  layout->addSpacing(4);
  layout->addWidget(lblGuide01);
  layout->addWidget(lblGuide02);
  layout->addSpacing(12);
  layout->addLayout(rows);
  layout->addSpacing(16);
  layout->addLayout(bottom);
  setMinimumWidth(400);

  ApplyScreenLook(this);
}

void FrmMenu::OnLoad() {
  // The only seeding of the program: every random draw follows it.
  app_.random.SeedFromClock();
  CentreOnScreen();
  lblVersion->setText(QStringLiteral("(") + Q(kVersion) + QStringLiteral(")"));
  // "3" gives 3, while "6", "-1" or a text that does not parse gives -1, which ShutDown takes as
  // nothing to store.
  const auto index = store::ParseInt16(app_.settings.LastControl);
  last_button_ = (index && *index >= 0 && *index < kMenuButtons) ? *index : -1;
}

// The name is read here and not in OnLoad, so one changed since loading shows at the next
// activation.
void FrmMenu::OnActivate() {
  lblTitle->setText(Q(app_.settings.MyName) + QStringLiteral(" と 遊ぼ"));
}

void FrmMenu::OnUnload() {
  // Closing the menu's window ends the program without a question.
  ShutDown();
}

void FrmMenu::FocusLastButton() {
  const int index =
      (last_button_ >= 0 && last_button_ < kMenuButtons) ? last_button_ : 0;
  cmdBtn[index]->setFocus(Qt::OtherFocusReason);
}

// A press the lock refuses leaves last_button_ alone, while one whose screen fails to open still
// counts as the last used. The menu hides only after the other screen is up, so the user is not
// left without a window.
void FrmMenu::cmdBtn_Click(int index) {
  if (index < 0 || index >= kMenuButtons || !app_.screens) return;
  if (!GrownupLetsInto(app_, kMenuEntries[index].form)) return;
  last_button_ = index;
  // A screen that could not be built has been told of; the menu stays.
  if (!ShowOrTell(app_, kMenuEntries[index].form)) return;
  app_.screens->Hide(FormName());
}

void FrmMenu::cmdEnd_Click() {
  if (app_.services->MsgBox("また遊ぼうね(^_^)/~",
                            kMbOkCancel + kMbInformation) == kIdOk) {
    ShutDown();
  }
}

// The flag lets this run once, even when the menu is unloaded while it is already under way.
// Saving has to come before EndProgram, which closes the data file.
void FrmMenu::ShutDown() {
  if (shutting_down_) return;
  shutting_down_ = true;
  if (app_.screens) {
    app_.screens->Show(kStartForm);
    // The cast gives null when the splash is not there, and the shut-down then goes on without its
    // text.
    if (auto* splash =
            qobject_cast<FrmStart*>(app_.screens->Find(kStartForm))) {
      splash->ShowClosing();
    }
  }
  app_.services->SetBusy(true);
  // Unchanged when the settings held no button index and none was used.
  if (last_button_ >= 0) {
    app_.settings.LastControl = std::to_string(last_button_);
  }
  // Without an open data file there is nothing to save into. A failed save is told to the user but
  // does not stop the program from ending.
  if (app_.data.DataFile) {
    if (auto failure =
            store::SaveSettings(*app_.data.DataFile, app_.settings)) {
      ReportStoreFailure(app_, kSettingsNotSaved, *failure);
    }
  }
  EndProgram();
}

void FrmMenu::EndProgram() { shell::EndProgram(app_); }

// ShuttingDown is set first, so that code running while a screen unloads can already see it.
void EndProgram(AppContext& app) {
  app.flags.ShuttingDown = true;
  if (app.screens) {
    QStringList names;
    // The names are copied before the first Unload, so the second loop neither walks the runtime's
    // list nor touches a screen that has gone.
    for (Screen* screen : app.screens->Loaded()) names << screen->FormName();
    for (const QString& name : names) {
      // The menu stays loaded, since its own ShutDown may be the caller.
      if (name != QLatin1String(kMenuForm)) app.screens->Unload(name);
    }
  }
  // Closed after the screens are unloaded, so that one still using the store on its way out finds
  // it open.
  store::CloseDataFile(app.data);
  if (app.EndProcess) app.EndProcess(0);
}

}  // namespace wadorimina::shell
