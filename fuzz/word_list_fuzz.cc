// Any bytes in a word-list file are read to their end or refused with a
// reason; none of them crashes the reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "reading/cp932.h"
#include "word_list/word_list.h"

using namespace wadorimina::word_list;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  StringByteSource source(bytes, size > 0 ? data[0] * 7 : std::string::npos);
  WordListReader reader(source);
  ListRecord record;
  WordListReader::Status status = reader.ReadListRecord(true, record);
  for (int records = 0; status == WordListReader::Status::kOk ||
                        status == WordListReader::Status::kSkip;
       ++records) {
    if (reader.AtEnd() || records > 100000) break;
    status = reader.ReadListRecord(false, record);
    if (status == WordListReader::Status::kOk &&
        (!record.reading || !record.word)) {
      std::abort();
    }
  }
  // What CP932 gives back, it takes again unchanged.
  if (auto utf8 = wadorimina::reading::Cp932ToUtf8(bytes)) {
    auto again = wadorimina::reading::Utf8ToCp932(*utf8);
    if (again && wadorimina::reading::Cp932ToUtf8(*again) != utf8) std::abort();
  }
  return 0;
}
