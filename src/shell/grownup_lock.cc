/*
 * Puts a question of arithmetic in front of certain screens. GrownupLetsInto looks the form up in
 * the guarded list and, if it is there, GrownupLets draws a question, shows it through the
 * services and compares the typed text with the answer. The last question is one static value for
 * the whole process, which is what keeps two questions in a row from being the same.
 */
#include "shell/grownup_lock.h"

#include <optional>

#include "shell/app_context.h"
#include "shell/form_names.h"

namespace wadorimina::shell {

namespace {

// 47 becomes the bytes EF BC 94 and EF BC 97. n must not be negative, since a minus sign is not a
// digit to shift.
std::string FullWidthNumber(int n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (char c : digits) {
    // U+FF10 and on: EF BC 90 + digit.
    out += "\xEF\xBC";
    out += static_cast<char>(0x90 + (c - '0'));
  }
  return out;
}

// Both ends can come up: for 1 to 9, Index(9) gives 0 to 8 and low is added.
int Between(Random& random, int low, int high) {
  return low + static_cast<int>(random.Index(high - low + 1));
}

GrownupQuestion Draw(Random& random) {
  GrownupQuestion q;
  q.product = random.Index(2) == 1;
  if (q.product) {
    q.left = Between(random, 12, 49);
    q.right = Between(random, 3, 9);
    return q;
  }
  // The ones carry, so that counting on fingers does not get there.
  const int left_ones = Between(random, 1, 9);
  q.left = Between(random, 1, 8) * 10 + left_ones;
  // With left_ones 7 the other ones run from 3 to 9, as in 47 + 38; with left_ones 1 only 9 is
  // left.
  q.right = Between(random, 1, 8) * 10 + Between(random, 10 - left_ones, 9);
  return q;
}

// Starts as the sum 0 + 0, which Draw cannot give, so the first question drawn is accepted at
// once.
GrownupQuestion& LastAsked() {
  static GrownupQuestion last;
  return last;
}

}  // namespace

// Draws until some field differs, so 38 + 47 may follow 47 + 38.
GrownupQuestion NextGrownupQuestion(Random& random,
                                    const GrownupQuestion& previous) {
  GrownupQuestion q = Draw(random);
  while (q == previous) q = Draw(random);
  return q;
}

std::string GrownupQuestionText(const GrownupQuestion& question) {
  return "おとなの人へ：ここから先は、おとなの人がひらきます。\r"
         "つぎの答えを数字で入れてください。\r\r" +
         FullWidthNumber(question.left) + (question.product ? " × " : " ＋ ") +
         FullWidthNumber(question.right) + " ＝";
}

bool AnswersGrownupQuestion(const GrownupQuestion& question,
                            std::string_view typed) {
  std::string digits;
  std::size_t i = 0;
  // Gives the length in bytes of the blank at i: 1 for a space, 3 for the full-width one in UTF-8,
  // and 0 for anything else, which ends the loops.
  auto blank = [&] {
    if (i < typed.size() && typed[i] == ' ') return std::size_t{1};
    if (typed.substr(i, 3) == "\xE3\x80\x80") return std::size_t{3};  // 　
    return std::size_t{0};
  };
  while (std::size_t n = blank()) i += n;
  while (i < typed.size()) {
    const char c = typed[i];
    if (c >= '0' && c <= '9') {
      digits += c;
      ++i;
    } else if (typed.substr(i, 2) == "\xEF\xBC" && i + 2 < typed.size() &&
               static_cast<unsigned char>(typed[i + 2]) >= 0x90 &&
               static_cast<unsigned char>(typed[i + 2]) <= 0x99) {
      // Both operands are plain char, so EF BC 97 gives 7 whether char is signed or not.
      digits += static_cast<char>('0' + typed[i + 2] - '\x90');
      i += 3;
    } else {
      break;
    }
  }
  while (std::size_t n = blank()) i += n;
  // Text left over, as in "8 5" or "85a", is refused. Six digits are more than any answer needs,
  // as the largest is 49 × 9 = 441, and they keep std::stoi within int.
  if (i != typed.size() || digits.empty() || digits.size() > 6) return false;
  return std::stoi(digits) == question.Answer();
}

const GrownupQuestion& LastGrownupQuestion() { return LastAsked(); }

// Without services nobody can be asked, and the screen stays shut. The question is stored before
// the box opens, so LastGrownupQuestion can be read while it waits. Cancelling refuses without a
// beep, and the next try gets a new question.
bool GrownupLets(AppContext& app, bool force) {
  if (!app.settings.GrownupsOnly && !force) return true;
  if (!app.services) return false;
  GrownupQuestion& last = LastAsked();
  last = NextGrownupQuestion(app.random, last);
  const std::optional<std::string> typed =
      app.services->AskDigits(GrownupQuestionText(last));
  if (!typed) return false;
  if (AnswersGrownupQuestion(last, *typed)) return true;
  app.services->Beep();
  return false;
}

bool GuardedByLock(std::string_view form) {
  for (const char* guarded :
       {kShiriRuleForm, kHaikuRuleForm, kOptionForm, kTorokuForm}) {
    // form is a string_view, so this compares the characters and not the pointers.
    if (form == guarded) return true;
  }
  return false;
}

bool GrownupLetsInto(AppContext& app, std::string_view form) {
  return !GuardedByLock(form) || GrownupLets(app);
}

}  // namespace wadorimina::shell
