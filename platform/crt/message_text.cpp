/*
 * Turns printf-style failures into thrown MessageText objects that name no file, and words the
 * line naming one.
 */
#include "platform/crt/message_text.h"

#include <cstdarg>
#include <cstdio>

void ThrowMessageText(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  throw MessageText(text);
}

std::string FileLine(const std::string& file) { return "quillon: while reading " + file + ":\n"; }
