// おとなの人だけ: screens a child must not reach on its own ask first a
// sum or a product that a first-grader cannot work out but a grown-up can
// at once. The question rule is plain code; asking goes through the
// services, so that tests answer it.
#pragma once

#include <string>
#include <string_view>

#include "shell/app_state.h"

namespace wadorimina::shell {

struct AppContext;

struct GrownupQuestion {
  int left = 0;
  int right = 0;
  bool product = false;  // else a sum

  int Answer() const { return product ? left * right : left + right; }
  bool operator==(const GrownupQuestion&) const = default;
};

// Sums of two two-digit numbers that carry, products of a two-digit number
// and a digit from 3 to 9; never the previous question again.
GrownupQuestion NextGrownupQuestion(Random& random,
                                    const GrownupQuestion& previous);
// The text of the box: what it is for, then the sum, e.g. "４７ ＋ ３８ ＝".
std::string GrownupQuestionText(const GrownupQuestion& question);
// Digits as typed, half or full width, blanks around; nothing else counts.
bool AnswersGrownupQuestion(const GrownupQuestion& question,
                            std::string_view typed);

// The question GrownupLets asked last (tests answer it).
const GrownupQuestion& LastGrownupQuestion();

// True when the lock is off or a grown-up answered a new question rightly;
// a wrong answer beeps. force asks even while the lock is off (turning it
// on).
bool GrownupLets(AppContext& app, bool force = false);

// The screens behind the lock: the two rule screens, the options and
// registration, by whichever button they are opened.
bool GuardedByLock(std::string_view form);
// GrownupLets for a guarded screen; true for any other.
bool GrownupLetsInto(AppContext& app, std::string_view form);

}  // namespace wadorimina::shell
