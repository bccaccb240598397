// The notebook file: what a parent reads in it, and what comes back.
#include "haiku/notebook.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/temp_data_file.h"

namespace wadorimina::haiku {
namespace {

using namespace std::chrono_literals;

// Appends sample poems to a notebook text file and reads them back. Each poem is a block: a line
// with date, poet and season, three lines of text and reading, all split by tabs, then an empty
// line. The tests compare the file byte for byte, then check that reading passes over foreign or
// incomplete blocks and that a failed append returns false.
Poem Sample(std::chrono::year_month_day date, const std::string& first) {
  return {date,
          "ぽりん",
          "冬",
          {{{first, "ゆきだるま"},
            {"誕生日会", "たんじょうびかい"},
            {"雪だるま", "ゆきだるま"}}}};
}

std::string Slurp(const std::string& path) {
  // Binary mode keeps line ends as they are in the file, so the comparison with the expected text
  // is exact on any platform.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(NotebookTest, LivesBesideTheDataFile) {
  EXPECT_EQ(NotebookPath("/home/kid/ことば/PALODT.MDB"),
            "/home/kid/ことば/俳句ノート.txt");
}

TEST(NotebookTest, AppendsPlainLinesAndReadsNewestFirst) {
  testing::TempDir dir;
  const std::string path = (dir.path() / "note.txt").string();
  EXPECT_TRUE(ReadNotebook(path).empty());  // no file yet
  ASSERT_TRUE(AppendToNotebook(path, Sample(2026y / 12 / 20, "雪だるま")));
  ASSERT_TRUE(AppendToNotebook(path, Sample(2027y / 1 / 2, "雪達磨")));
  EXPECT_EQ(Slurp(path),
            "2026-12-20\tぽりん\t冬\n"
            "雪だるま\tゆきだるま\n"
            "誕生日会\tたんじょうびかい\n"
            "雪だるま\tゆきだるま\n"
            "\n"
            "2027-01-02\tぽりん\t冬\n"
            "雪達磨\tゆきだるま\n"
            "誕生日会\tたんじょうびかい\n"
            "雪だるま\tゆきだるま\n"
            "\n");
  const auto poems = ReadNotebook(path);
  // The block appended last comes first, so index 0 is the poem of 2027.
  ASSERT_EQ(poems.size(), 2u);
  EXPECT_EQ(poems[0].date, 2027y / 1 / 2);
  EXPECT_EQ(poems[0].lines[0].text, "雪達磨");
  EXPECT_EQ(poems[1].date, 2026y / 12 / 20);
  EXPECT_EQ(poems[1].lines[2].reading, "ゆきだるま");
  EXPECT_EQ(poems[1].season, "冬");
}

TEST(NotebookTest, TabsAndLineBreaksInAWordDoNotBreakTheFile) {
  testing::TempDir dir;
  const std::string path = (dir.path() / "note.txt").string();
  Poem poem = Sample(2026y / 3 / 1, "雪\tだ\nるま");
  ASSERT_TRUE(AppendToNotebook(path, poem));
  const auto poems = ReadNotebook(path);
  ASSERT_EQ(poems.size(), 1u);
  // Each tab or line break inside a word is written as one blank, because those characters
  // separate fields and lines in the file.
  EXPECT_EQ(poems[0].lines[0].text, "雪 だ るま");
}

TEST(NotebookTest, WhatIsNotAPoemIsPassedOver) {
  testing::TempDir dir;
  const std::string path = (dir.path() / "note.txt").string();
  Write(path,
        "ママのメモ：よくできました\r\n"
        "\r\n"
        "2026-02-30\tぽりん\t春\n"  // no such day
        "a\tb\nc\td\ne\tf\n"
        "\n"
        "2026-04-01\tぽりん\t春\r\n"  // saved again with CR LF
        "桜\tさくら\r\n"
        "誕生日会\tたんじょうびかい\r\n"
        "雪\tゆき\r\n"
        "\r\n"
        "2026-04-02\tぽりん\t春\n"  // cut short by a failed write
        "桜\tさくら\n");
  // The next poem is appended after the cut-short block and still counts.
  ASSERT_TRUE(AppendToNotebook(path, Sample(2026y / 4 / 3, "雪だるま")));
  const auto poems = ReadNotebook(path);
  // The note, the block dated 30 February and the block with only one poem line are dropped; the
  // CR LF block is read without stray CRs.
  ASSERT_EQ(poems.size(), 2u);
  EXPECT_EQ(poems[0].date, 2026y / 4 / 3);
  EXPECT_EQ(poems[1].date, 2026y / 4 / 1);
  EXPECT_EQ(poems[1].lines[2].reading, "ゆき");
}

TEST(NotebookTest, AFailedAppendSaysSo) {
  testing::TempDir dir;
  EXPECT_FALSE(AppendToNotebook((dir.path() / "no" / "note.txt").string(),
                                Sample(2026y / 1 / 1, "雪")));
  // Here the path names an existing folder, which cannot be opened as a file for writing.
  EXPECT_FALSE(
      AppendToNotebook(dir.path().string(), Sample(2026y / 1 / 1, "雪")));
}

TEST(NotebookTest, JapaneseDate) {
  EXPECT_EQ(JapaneseDate(2027y / 1 / 2), "2027年1月2日");
}

}  // namespace
}  // namespace wadorimina::haiku
