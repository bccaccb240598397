// The change of data file without widgets: in what order the run is brought
// onto the new file, and that a file that does not open changes nothing.
#include "options/data_file_change.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_data_file.h"

namespace wadorimina::options {
namespace {

// Records what the screen is told, one line per call.
class RecordingChangeView : public DataFileChangeView {
 public:
  // The calls share one log, so the order between different kinds of call can be checked and not
  // just the order within one kind.
  void ShowProgress(int value) override {
    log.push_back("progress " + std::to_string(value));
  }
  void Repaint() override { log.push_back("repaint"); }
  // Notes that the report came and drops its cause. The expected log has no such line, so a failed
  // read of the new settings would fail the test.
  void ReportSettingsNotRead(const store::Failure&) override {
    log.push_back("settings not read");
  }
  void ShowStartScreens() override { log.push_back("start screens"); }
  void ShowSettings() override { log.push_back("settings"); }
  void Unload(const char* form_name) override {
    log.push_back(std::string("unload ") + form_name);
  }
  void Load(const char* form_name) override {
    log.push_back(std::string("load ") + form_name);
  }

  std::vector<std::string> log;
};

TEST(DataFileChangeTest, BringsTheRunOntoTheNewFileStepByStep) {
  testing::TempDataFile first;
  testing::TempDataFile second;
  // This name is the mark of the second file: settings.MyName can become たまご only if the settings
  // were read again after the switch.
  second.store().AddSetting("ぼくの名前", std::string("たまご"));
  first.Close();
  second.Close();
  store::DataFileSlot slot;
  // An error is returned when opening fails and nothing when it succeeds, so false is the good
  // result here and for ChangeDataFile.
  ASSERT_FALSE(store::OpenDataFile(slot, first.path()));
  store::Settings settings;
  store::LoadSettings(*slot.DataFile, settings);
  RecordingChangeView view;

  // A file that does not open: the old one stays, nothing is shown.
  EXPECT_TRUE(ChangeDataFile(slot, settings,
                             (first.dir() / "none.MDB").string(), view));
  // The slot still names the first file, and the empty log shows that the opening is tried before
  // the view hears anything.
  EXPECT_EQ(slot.DataFilePath, first.path());
  EXPECT_TRUE(view.log.empty());

  EXPECT_FALSE(ChangeDataFile(slot, settings, second.path(), view));
  EXPECT_EQ(slot.DataFilePath, second.path());
  EXPECT_EQ(settings.MyName, "たまご");
  // The steps start at 2 because 1 is not reported by this function; the options screen test sees
  // 1 to 9 on its progress bar. The lists and settings of the new file are shown first. Then each
  // form is unloaded before it is loaded again, so that it is built from the new file. frmSameWord
  // follows frmToroku within the same step and has no number of its own.
  const std::vector<std::string> expected = {"progress 2",
                                             "progress 3",
                                             "start screens",
                                             "progress 4",
                                             "settings",
                                             "progress 5",
                                             "unload frmHaikuRule",
                                             "progress 6",
                                             "repaint",
                                             "load frmHaikuRule",
                                             "progress 7",
                                             "unload frmToroku",
                                             "progress 8",
                                             "repaint",
                                             "load frmToroku",
                                             "unload frmSameWord",
                                             "load frmSameWord",
                                             "progress 9",
                                             "repaint"};
  EXPECT_EQ(view.log, expected);
  store::CloseDataFile(slot);
}

}  // namespace
}  // namespace wadorimina::options
