/*
 * Carries the six haiku choices between the settings and the form that the method screen edits.
 */
#include "haiku/method_form.h"

#include "haiku/composer.h"

namespace wadorimina::haiku {

MethodForm LoadMethodForm(const store::Settings& s) {
  // Filled by position, so the order must match MethodForm's members.
  return {s.HaikuMae, s.HaikuNaka, s.HaikuAto,
          s.MaeKigo,  s.NakaKigo,  s.AtoKigo};
}

bool NamesSeasonWordsTwice(const MethodForm& form) {
  // -1, exactly one named and none ignored, is no repetition either.
  return CountSeasonWords(form.MaeKigo, form.NakaKigo, form.AtoKigo) > 1;
}

// Changes the settings in memory only; the caller saves them.
void TakeMethodForm(const MethodForm& form, store::Settings& s) {
  s.HaikuMae = form.HaikuMae;
  s.HaikuNaka = form.HaikuNaka;
  s.HaikuAto = form.HaikuAto;
  s.MaeKigo = form.MaeKigo;
  s.NakaKigo = form.NakaKigo;
  s.AtoKigo = form.AtoKigo;
}

}  // namespace wadorimina::haiku
