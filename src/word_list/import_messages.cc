/*
 * Puts the outcome of an import into the Japanese text the user reads. ImportFailureReason states
 * why the read stopped, and ImportMessage sets that between a failure heading and a closing line
 * saying the word table is unchanged; the outcomes for done, stopped and a missing header column
 * bypass that frame. Both work from the result and the path alone, with \r as the line break
 * inside a message.
 */
#include "word_list/import.h"

namespace wadorimina::word_list {

namespace {
// Empty unless the result is marked as UTF-8, so it can be appended without a test; the leading \r
// puts the hint on a line of its own.
std::string Utf8Hint(const ImportResult& result) {
  return result.in_utf8 ? "\r（このファイルは UTF-8 で書かれているようです。"
                          "Shift_JIS で保存しなおしてください）"
                        : "";
}
}  // namespace

std::string ImportMessage(const ImportResult& result, const std::string& path) {
  switch (result.status) {
    case ImportStatus::kDone: {
      std::string text = result.notice + "読込みました\r" + path;
      if (result.skipped > 0) {
        text += "\r（読みか言葉のない " + std::to_string(result.skipped) +
                " 行は読み飛ばしました）";
      }
      return text;
    }
    // The reason stands alone here, without the failure heading or the closing line.
    case ImportStatus::kNoReading:
    case ImportStatus::kNoWord:
      return ImportFailureReason(result, path);
    case ImportStatus::kStopped:
      return "読込みを中止しました\r言葉の表は読込みの前のままです";
    default:
      break;
  }
  return "読込みに失敗しました\r" + ImportFailureReason(result, path) +
         "\r言葉の表は読込みの前のままです";
}

std::string ImportFailureReason(const ImportResult& result,
                                const std::string& path) {
  const std::string line = std::to_string(result.line) + "行目";
  std::string reason;
  switch (result.status) {
    case ImportStatus::kDone:
      break;
    case ImportStatus::kNoReading:
    case ImportStatus::kNoWord: {
      std::string text = result.status == ImportStatus::kNoReading
                             ? "１レコード目に\"読み\"がありません"
                             : "１レコード目に\"言葉\"がありません";
      return text + Utf8Hint(result);
    }
    case ImportStatus::kCannotOpen:
      reason = "ファイルを開けません：" + path;
      break;
    case ImportStatus::kFolder:
      reason = path + " はファイルではなく、フォルダーです";
      break;
    case ImportStatus::kNotRegular:
      reason = path +
               " はふつうのファイルではありません（装置やパイプは読めません）";
      break;
    case ImportStatus::kReadFailed:
      reason = line + "でファイルを読めなくなりました";
      break;
    case ImportStatus::kBadCharacters:
      reason = line + "に Shift_JIS でない文字があります" + Utf8Hint(result);
      break;
    case ImportStatus::kUnclosedQuote:
      reason = line + "の \" が閉じていません";
      break;
    case ImportStatus::kStrayQuote:
      reason = line + "に、欄の区切りでない \" があります";
      break;
    case ImportStatus::kLineTooLong:
      reason = line + "が長すぎます（1行は" +
               std::to_string(kMaxLineBytes / 1024) + "Kバイトまで）";
      break;
    case ImportStatus::kUnwritable:
      reason =
          line + "の" + store::TextProblemReason({result.column, result.fault});
      break;
    case ImportStatus::kTooLong:
      reason = line + "の" + result.column + "が長すぎます（" +
               std::to_string(result.width) + "文字まで）";
      break;
    case ImportStatus::kDuplicate:
      reason = line + "の「" + result.reading + "」「" + result.word +
               "」は前の行にもあります";
      break;
    case ImportStatus::kStoreFailed:
      // The parentheses matter: + binds tighter than ?:, so without them a failure that has a line
      // number would lose the store's reason.
      reason = (result.line > 0 ? line + "の言葉を登録できませんでした。"
                                : "言葉の表に書込めませんでした。") +
               store::FailureReason(result.failure);
      break;
    case ImportStatus::kStopped:
      reason = "読込みを中止しました";
      break;
    case ImportStatus::kTooLarge:
      // The line tells how far the read had got when the limit was passed; it is not a line with a
      // fault.
      reason = "ファイルが大きすぎます（" + line +
               "まで読んだところで、一度に読込める量を超えました。"
               "ファイルを分けて、追加読込してください）";
      break;
    case ImportStatus::kNoMemory:
      reason = std::string(kNoMemoryReason);
      break;
  }
  return reason;
}

}  // namespace wadorimina::word_list
