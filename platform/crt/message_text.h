// The show's one error channel: a failure during set-up or in a part's init is thrown as a
// message text, and only the entry function catches it and reports it.
#pragma once
#include <stdexcept>
#include <string>

class MessageText : public std::runtime_error {
 public:
  explicit MessageText(const std::string& text) : std::runtime_error(text) {}
};

// Formats (bounded: texts are cut at 1023 characters) and throws it as a MessageText.
// The format is always one of the program's own texts; values only ever fill its fields.
[[noreturn]] void ThrowMessageText(const char* format, ...) __attribute__((format(printf, 1, 2)));
