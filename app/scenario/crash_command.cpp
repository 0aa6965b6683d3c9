#include "app/scenario/crash_command.h"

#include <cstdlib>

#include "app/scenario/runner.h"
#include "app/scenario/text_cursor.h"
#include "platform/core/log.h"

namespace scenario {

void addCrashCommand(Runner& runner) {
    runner.addCommand("crash", [](Runner&, TextCursor& args) {
        if (!args.atEnd()) throw ScriptError("unexpected text: " + args.rest());
        // SIGABRT, not a bad pointer: AddressSanitizer keeps SIGSEGV for itself.
        platform::log::error("crash: aborting as the script asks");
        std::abort();
    });
}

}  // namespace scenario
