// The records of a file after its header, read and checked in parts at
// once, each part on a thread of its own when the file is large.
#pragma once

#include <string_view>
#include <vector>

#include "word_list/import.h"
#include "word_list/pending_words.h"
#include "word_list/reader.h"

namespace wadorimina::word_list {

// Cuts bytes into about n parts that each end with a line end, so that
// each can be read on its own.
std::vector<std::string_view> CutIntoParts(std::string_view bytes,
                                           std::size_t n);

enum class BodyRead {
  kRead,      // every record is in pending
  kFailed,    // pending holds the records before the first fault; result
              // names the fault
  kStopped,   // progress said stop
  kTooLarge,  // more records than a read holds at once; result says where
};

// Reads the rest of reader's source, whose header it has read, into
// pending, in file order, within limits; result gets the records stored and
// skipped and the first fault.
BodyRead ReadBody(WordListReader& reader, const ProgressFn& progress,
                  const ReadLimits& limits, PendingWords& pending,
                  ImportResult& result);

}  // namespace wadorimina::word_list
