// What the haiku method screen shows and takes back, without widgets: the
// screen copies these values into and out of its six lists.
#pragma once

#include <string>

#include "store/settings.h"

namespace wadorimina::haiku {

inline constexpr const char* kTwoSeasonWordsWarning =
    "季語が２ヶ所以上あります";

// The shown texts of the lists, segment by segment.
struct MethodForm {
  std::string HaikuMae;  // cmbMae
  std::string HaikuNaka;
  std::string HaikuAto;
  std::string MaeKigo;  // cmbMaeKigo
  std::string NakaKigo;
  std::string AtoKigo;
};

MethodForm LoadMethodForm(const store::Settings& settings);

// True when two or three segments name a season word: the screen asks
// before it takes the form.
bool NamesSeasonWordsTwice(const MethodForm& form);

// Stores the six texts as they are; methods and season words are not
// otherwise checked.
void TakeMethodForm(const MethodForm& form, store::Settings& settings);

}  // namespace wadorimina::haiku
