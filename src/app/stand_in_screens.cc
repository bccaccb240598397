/*
 * Builds simple placeholder windows and decides which window appears when one is left. The button
 * and the unload hook both go through ReturnToMenu, which picks its steps by the rule given at
 * construction and by what is visible at that moment. The options variant adds its own widgets to
 * the layouts that the base constructor has already made.
 */
#include "app/stand_in_screens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shell/look.h"

namespace wadorimina::app {

namespace {

// Without a screen runtime, every form counts as not visible.
bool Visible(shell::AppContext& app, const char* name) {
  return app.screens && app.screens->IsVisible(QString::fromUtf8(name));
}

}  // namespace

StandInScreen::StandInScreen(shell::AppContext& app, const QString& form_name,
                             const QString& caption, const QString& title,
                             ReturnRule rule)
    : Screen(app, form_name, caption), rule_(rule) {
  lblTitle = new QLabel(title, this);
  lblTitle->setObjectName("lblTitle");
  shell::MakeTitle(lblTitle);

  lblGuide = new QLabel(
      QStringLiteral("この　がめんは　いま　つくっているところだよ。\n"
                     "もうすこし　まっててね。"),
      this);
  lblGuide->setObjectName("lblGuide");
  lblGuide->setAlignment(Qt::AlignCenter);
  lblGuide->setFont(shell::LabelFont());

  cmdEnd = new QPushButton(QStringLiteral("とじる"), this);
  cmdEnd->setObjectName("cmdEnd");
  cmdEnd->setFont(shell::ButtonFont());
  connect(cmdEnd, &QPushButton::clicked, this, [this] {
    ReturnToMenu();
    hide();
  });

  auto* buttons = new QHBoxLayout;
  // StandInOptionScreen finds this row by its object name, so the two strings must stay the same.
  buttons->setObjectName("buttons");
  buttons->addStretch(1);
  buttons->addWidget(cmdEnd);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(32, 20, 32, 20);
  layout->setSpacing(14);
  layout->addWidget(lblTitle);
  layout->addWidget(lblGuide);
  layout->addStretch(1);
  layout->addLayout(buttons);
  setMinimumSize(420, 220);

  shell::ApplyScreenLook(this);
}

void StandInScreen::OnLoad() { CentreOnScreen(); }

void StandInScreen::OnUnload() { ReturnToMenu(); }

void StandInScreen::ReturnToMenu() {
  // Leaving during shutdown must not bring the menu back.
  if (app_.flags.ShuttingDown || !app_.screens) return;
  shell::ScreenRuntime& screens = *app_.screens;
  switch (rule_) {
    case ReturnRule::kNothing:
      return;
    case ReturnRule::kMenuHideSameWord:
      if (Visible(app_, "frmSameWord")) screens.Hide("frmSameWord");
      [[fallthrough]];
    case ReturnRule::kMenu:
      // The visibility check makes a second call harmless: once the menu is up, nothing more is
      // shown.
      if (!Visible(app_, "frmMenu")) screens.Show("frmMenu");
      return;
    case ReturnRule::kMenuUnlessShiri:
      if (Visible(app_, "frmShiriRuleFix")) screens.Hide("frmShiriRuleFix");
      // With frmShiri still open the player goes back to it, so the menu stays away; the rule
      // window above is hidden in either case.
      if (!Visible(app_, "frmMenu") && !Visible(app_, "frmShiri")) {
        screens.Show("frmMenu");
      }
      return;
    case ReturnRule::kMenuUnlessHaiku:
      if (!Visible(app_, "frmMenu") && !Visible(app_, "frmHaiku")) {
        screens.Show("frmMenu");
      }
      return;
  }
}

StandInOptionScreen::StandInOptionScreen(shell::AppContext& app)
    : StandInScreen(app, QStringLiteral("frmOption"),
                    QStringLiteral("ワドリミナ　（オプション）"),
                    QStringLiteral("オプション"), ReturnRule::kMenu) {
  lblNext = new QLabel(QStringLiteral("（次回開始から有効）"), this);
  lblNext->setObjectName("lblNext");
  lblNext->setFont(shell::LabelFont());
  lblNext->setAlignment(Qt::AlignCenter);
  // The cast is unchecked and relies on the base constructor having installed a QVBoxLayout.
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  // The title is item 0 and the guide item 1, so index 2 puts this label under the guide and above
  // the stretch.
  layout->insertWidget(2, lblNext);

  cmdOK = new QPushButton(QStringLiteral("決める"), this);
  cmdOK->setObjectName("cmdOK");
  cmdOK->setFont(shell::ButtonFont());
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    if (app_.screens) app_.screens->Show("frmMenu");
    hide();
  });
  auto* buttons = findChild<QHBoxLayout*>("buttons");
  // Item 0 is the stretch, so index 1 places this button just left of cmdEnd.
  buttons->insertWidget(1, cmdOK);
}

}  // namespace wadorimina::app
