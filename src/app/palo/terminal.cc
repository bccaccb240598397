/*
 * Connects palo's commands to plain streams: word lists pass through the byte source and sink,
 * while message boxes and the shiritori game's talk come out as printed lines.
 */
#include "app/palo/terminal.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace wadorimina::palo {

// "a\rb" becomes "a\nb\n", and empty text still gives one line end.
std::string AsLines(const std::string& text) {
  std::string lines = text;
  std::replace(lines.begin(), lines.end(), '\r', '\n');
  if (lines.empty() || lines.back() != '\n') lines += '\n';
  return lines;
}

word_list::ByteSource::Status StreamByteSource::Read(std::string& piece) {
  piece.resize(64 * 1024);
  in_.read(piece.data(), static_cast<std::streamsize>(piece.size()));
  piece.resize(static_cast<std::size_t>(in_.gcount()));
  // A short last read sets the stream's fail state but still delivers its bytes; only the next
  // call, which gets none, reports the end or the error.
  if (!piece.empty()) return Status::kData;
  return in_.bad() ? Status::kError : Status::kEnd;
}

bool StreamByteSink::Write(std::string_view bytes) {
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out_);
}

int TerminalServices::MsgBox(const std::string& text, int flags) {
  out_ << AsLines(text);
  const int buttons = flags & 7;
  return buttons == shell::kMbYesNo || buttons == shell::kMbYesNoCancel
             ? shell::kIdYes
             : shell::kIdOk;
}

void TerminalGameView::Tell(const std::string& text) { out_ << AsLines(text); }

void TerminalGameView::SetTalk(int row, const std::string&) {
  // The game rewrites every row after each new line; the last row's write
  // closes that pass, and the newest line is the lowest filled row.
  if (!game_ || row != shiritori::kTalkRows - 1) return;
  // With no talk lines yet this is -1, so nothing is printed.
  const int newest = std::min(game_->TalkLines(), shiritori::kTalkRows) - 1;
  if (newest >= 0) out_ << "  " << game_->Talk()[newest] << '\n';
}

}  // namespace wadorimina::palo
