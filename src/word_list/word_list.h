// Word-list text files: the whole vocabulary as Shift_JIS (code page 932)
// text, one quoted record per CR LF line, written and read back. No widgets:
// the registration screen and palo turn the results into their messages.
#pragma once

#include "word_list/byte_source.h"
#include "word_list/check.h"
#include "word_list/format.h"
#include "word_list/import.h"
#include "word_list/progress.h"
#include "word_list/reader.h"
#include "word_list/writing.h"
