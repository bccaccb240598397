// Word-list text files: the whole vocabulary as Shift_JIS (code page 932)
// text, one quoted record per CR LF line, written and read back. No widgets:
// the registration screen turns the results into its messages.
#pragma once

#include "registration/word_list_encoding.h"
#include "registration/word_list_reading.h"
#include "registration/word_list_writing.h"
