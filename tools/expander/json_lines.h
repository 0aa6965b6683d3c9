#pragma once
// Lines in a description's text, for generator messages a designer can jump to: where the value
// at a JSON pointer starts, the line of a byte offset, and the rewriting of a generator's
// "<file>: <json pointer>: <message>" (or a JSON parse error's message) into
// "<file>:<line>: <json pointer>: <message>".

#include <cstddef>
#include <string>

namespace json_lines {

// The 1-based line where the value at `pointer` (RFC 6901: "" or "/" is the whole document,
// "~1" is "/", "~0" is "~") starts in `text`, or 0 when there is no such value or the text is
// not JSON up to there. A key given twice counts where it is given last, as the parser keeps it.
int lineOfPointer(const std::string& text, const std::string& pointer);

// The 1-based line of the byte at `offset` (past the end: the last line).
int lineOfOffset(const std::string& text, size_t offset);

// `message` as a generator threw it for the description file `file` whose text is `text`, with
// the line put in after the file name; unchanged when the place has no line.
std::string withLine(const std::string& message, const std::string& file, const std::string& text);

}  // namespace json_lines
