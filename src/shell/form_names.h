// The program's names of its screens, by which the runtime shows, hides
// and finds them.
#pragma once

namespace wadorimina::shell {

// Holds one string for each screen, so that the constructors, the menu table and the lock agree on
// a name by sharing its constant.
inline constexpr const char* kStartForm = "frmStart";
inline constexpr const char* kMenuForm = "frmMenu";
inline constexpr const char* kOptionForm = "frmOption";
inline constexpr const char* kShiriForm = "frmShiri";
inline constexpr const char* kShiriRuleForm = "frmShiriRule";
inline constexpr const char* kShiriRuleFixForm = "frmShiriRuleFix";
inline constexpr const char* kSameWordForm = "frmSameWord";
inline constexpr const char* kHaikuForm = "frmHaiku";
inline constexpr const char* kHaikuRuleForm = "frmHaikuRule";
inline constexpr const char* kTorokuForm = "frmToroku";
// The text differs from the constant's own word here and in kRecordForm; a lookup goes by the
// text.
inline constexpr const char* kLearnedForm = "frmOboeta";
inline constexpr const char* kHaikuNoteForm = "frmHaikuNote";
inline constexpr const char* kHelpForm = "frmHelp";
inline constexpr const char* kRecordForm = "frmKiroku";

}  // namespace wadorimina::shell
