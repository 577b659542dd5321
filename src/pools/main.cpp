#include <cstdio>
#include <iostream>

#include "pools/row_dialogue.h"

// Standard input is tied to standard output, so every question is flushed to
// the screen before its answer is awaited. The dialogue ends with a flush, so
// a row that could not be written (a full disk, a closed output) shows in
// the stream's state: that is reported, not passed off as success. So is a
// read that failed (input a folder, or left non-blocking by another program),
// which the stream takes for the end of input: std::cin reads through the C
// library's stdin, with which it is synchronised, and that tells the two apart.
int main() {
  run_rows(std::cin, std::cout);
  const char* fault = nullptr;
  if (!std::cout) {
    fault = "tipsrad: cannot write to standard output\n";
  } else if (std::ferror(stdin) != 0) {
    fault = "tipsrad: cannot read standard input\n";
  }
  if (fault == nullptr) return 0;
  static_cast<void>(std::fputs(fault, stderr));
  return 1;
}
