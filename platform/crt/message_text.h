// The show's one error channel: a failure during set-up or in a part's init is thrown as a
// message text, and only the entry function catches it and reports it. A failure met while a
// file was read carries the file's name, for the report to say which file is bad.
#pragma once
#include <stdexcept>
#include <string>
#include <utility>

class MessageText : public std::runtime_error {
 public:
  // file: the file being read when it failed (empty: none). shown: the text was already shown
  // to the user (a loader's own message box), so the report only ends the program.
  explicit MessageText(const std::string& text, std::string file = {}, bool shown = false)
      : std::runtime_error(text), file_(std::move(file)), shown_(shown) {}
  const std::string& File() const { return file_; }
  bool Shown() const { return shown_; }

 private:
  std::string file_;
  bool shown_;
};

// Formats (bounded: texts are cut at 1023 characters) and throws it as a MessageText.
// The format is always one of the program's own texts; values only ever fill its fields.
[[noreturn]] void ThrowMessageText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Runs read(); a MessageText it throws that names no file leaves it naming `file` (the
// innermost file being read is the one named).
template <class Read>
decltype(auto) ReadingFile(const std::string& file, Read&& read) {
  try {
    return read();
  } catch (const MessageText& failure) {
    if (!failure.File().empty()) throw;
    throw MessageText(failure.what(), file, failure.Shown());
  }
}

// The line that names the file of a failure on standard error, before the failure's own text.
std::string FileLine(const std::string& file);
