/*
 * Executes scenario scripts line by line and keeps the tally of expectations. The first word of a
 * line selects a handler from a command map, and the handler reads the rest through a text cursor.
 * Handlers throw to stop the script, while a failed expectation is printed and counted and the
 * script goes on. Game time moves only when a handler runs frames, at the frame time the runner
 * holds. Log lines are collected from construction on, and a mark into them lets successive log
 * checks move forward.
 */
#include "app/scenario/runner.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/store.h"

namespace scenario {

using platform::Value;

namespace {

// Placeholder body for a command whose module has not registered its own handler. It throws, so a
// script using the command stops with a reason instead of passing without effect.
void notAvailable(const std::string& command, const std::string& needs) {
    throw ScriptError("'" + command + "' is not available yet: it needs " + needs);
}

bool parseBool(const std::string& word) {
    if (word == "true") return true;
    if (word == "false") return false;
    throw ScriptError("expected true or false, got '" + word + "'");
}

// Commands take a fixed set of words; anything after them is a mistake, not a comment.
void endOfLine(TextCursor& args) {
    if (!args.atEnd()) throw ScriptError("unexpected text: " + args.rest());
}

// The whole text as a number, or nothing: "10x", "2s" or "30fps" are not numbers.
std::optional<long long> wholeNumber(const std::string& text) {
    long long v = 0;
    // from_chars does not accept a leading plus, so it is stepped over here. A lone "+" is left in
    // place and fails to parse.
    const char* begin = text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    // Both tests are needed: "10x" parses as 10 without an error, but ptr stops at the x. A number
    // too big for long long sets ec.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

// The whole text as a finite double, or nothing. std::stod throws when there are no digits or the
// value is out of range, which becomes an empty result here; it also accepts "inf" and "nan",
// which the isfinite test turns away.
std::optional<double> finiteNumber(const std::string& text) {
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        if (used == text.size() && std::isfinite(v)) return v;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// A number that fits a float (a wider one has no float value to become).
std::optional<float> floatNumber(const std::string& text) {
    const auto v = finiteNumber(text);
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*v);
}

// One command runs at most a day of game time: a bigger count is a typing mistake, and it
// would not fit the frame counter.
constexpr double kMaxSeconds = 24 * 60 * 60;

// The frame count that covers kMaxSeconds: 5184000 at 60 frames per second. With the highest rate
// the framerate command allows, 10000, it is 864000000, which fits even a 32-bit long. Taking off
// 1e-6 before rounding up keeps a division that lands a hair above a whole number from adding a
// frame.
long long maxFrames(double frameTime) {
    return static_cast<long long>(std::ceil(kMaxSeconds / frameTime - 1e-6));
}

// Reads the value of "int 5", "float 0.35" or "string \"text\"" after its type word.
Value typedValue(const std::string& type, TextCursor& args) {
    if (type != "int" && type != "float" && type != "string")
        throw ScriptError("expected int, float or string, got '" + type + "'");
    if (type == "string") return Value(args.wordOrQuoted());
    const std::string text = args.word();
    if (type == "int") {
        const auto v = wholeNumber(text);
        // A number that parses but does not fit an int, such as 3000000000, drops to the error at
        // the end of the function.
        if (v && *v >= INT32_MIN && *v <= INT32_MAX) return Value(static_cast<int>(*v));
    } else if (const auto v = floatNumber(text)) {
        return Value(*v);
    }
    throw ScriptError("'" + text + "' is not a valid " + type);
}

bool isComparison(const std::string& op) {
    return op == "==" || op == "!=" || op == "~=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

// Vectors, rotations and colours compare component by component; 0 for other values.
int dimensions(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Vec2: return 2;
        case Value::Kind::Vec3: return 3;
        case Value::Kind::Vec4:
        case Value::Kind::Quat:
        case Value::Kind::Color: return 4;
        default: return 0;
    }
}

// Tells whether "a op b" holds. Two vector-like values take the component path for ==, != and ~=;
// the ordering operators accept numbers only, so < between vectors throws. The tolerance matters
// to ~= alone.
bool compare(const Value& a, const std::string& op, const Value& b, float tolerance) {
    if (!isComparison(op)) throw ScriptError("unknown comparison '" + op + "'");
    const bool equality = op == "==" || op == "!=" || op == "~=";
    if (equality && dimensions(a) && dimensions(b)) {
        // A literal (x, y, z, w) is a vector4; it still compares with a rotation or a colour.
        if (dimensions(a) != dimensions(b))
            throw ScriptError(op + " cannot compare a " + Value::kindName(a.kind()) + " with a " +
                              Value::kindName(b.kind()));
        const platform::Vec4 x = a.asVec4(), y = b.asVec4();
        // With == and != the tolerance is zero, so components must match exactly. A NaN component
        // fails each <= test, which makes the values differ.
        const float t = op == "~=" ? tolerance : 0.0f;
        const bool same = std::fabs(x.x - y.x) <= t && std::fabs(x.y - y.y) <= t && std::fabs(x.z - y.z) <= t &&
                          std::fabs(x.w - y.w) <= t;
        return op == "!=" ? !same : same;
    }
    if (op == "==") return a == b;
    if (op == "!=") return !(a == b);
    if (op == "~=") {
        // The bound is inclusive and absolute, not relative to the size of the numbers: with a
        // tolerance of 0.25, 1.0 matches 1.25 but not 1.5.
        if (a.isNumber() && b.isNumber()) return std::fabs(a.asFloat() - b.asFloat()) <= tolerance;
        throw ScriptError("~= compares numbers or vectors");
    }
    if (!a.isNumber() || !b.isNumber()) throw ScriptError(op + " compares numbers");
    const float x = a.asFloat(), y = b.asFloat();
    if (op == "<") return x < y;
    if (op == "<=") return x <= y;
    if (op == ">") return x > y;
    return x >= y;
}

// What the store holds under a key, for failure messages: "\"K\" holds an int: 5".
std::string describeStored(const std::string& key) {
    // Goes through the entry list because an entry carries its type along with its value, and the
    // message needs both.
    for (const platform::Store::Entry& e : platform::store().entries()) {
        if (e.key != key) continue;
        switch (e.type) {
            case platform::Store::Entry::Type::Int: return "\"" + key + "\" holds an int: " + std::to_string(e.i);
            case platform::Store::Entry::Type::Float: return "\"" + key + "\" holds a float: " + Value(e.f).toString();
            case platform::Store::Entry::Type::String: return "\"" + key + "\" holds a string: " + Value(e.s).toString();
        }
    }
    return "\"" + key + "\" is absent";
}

// The text a UI text shows: the value itself when it is text, else the "text" field of the
// component (or of the first component of the object that has one).
std::string textOf(const Value& v) {
    if (v.kind() == Value::Kind::String) return v.asString();
    platform::Object* o = v.asObject();
    if (v.kind() != Value::Kind::Object || !o) throw ScriptError("expected a UI text, got " + v.toString());
    // Looks the field up by name through the type info. A field called "text" of another kind does
    // not count, so the search can go on to the next component.
    auto textField = [](platform::Component* c) -> const platform::FieldInfo* {
        if (!c->typeInfo()) return nullptr;
        const platform::FieldInfo* f = c->typeInfo()->findField("text");
        return f && f->type.kind == platform::FieldKind::String ? f : nullptr;
    };
    // A component with its own text field answers first. Otherwise its whole object is searched,
    // so a path to one component finds the text on a sibling.
    if (auto* c = dynamic_cast<platform::Component*>(o))
        if (const auto* f = textField(c)) return f->get(c).asString();
    platform::GameObject* go = dynamic_cast<platform::GameObject*>(o);
    if (!go)
        if (auto* c = dynamic_cast<platform::Component*>(o)) go = &c->gameObject();
    // Assets and other objects outside the scene carry no UI text.
    if (!go) throw ScriptError("expected a UI text, got " + v.toString());
    for (const auto& c : go->components())
        if (const auto* f = textField(c.get())) return f->get(c.get()).asString();
    throw ScriptError("'" + go->path() + "' carries no UI text");
}

// "TARGET.OPERATION(ARGS)" and whatever follows the closing bracket.
struct CallText {
    std::string target;
    std::string op;
    std::string args;
    std::string rest;
};

// Cuts at the first opening bracket, then at the last dot before it. "A.b.c(1, 2) == 3" gives
// target "A.b", operation "c", arguments "1, 2" and the comparison as the rest. A head with no
// dot, or with nothing before its only dot, is refused.
CallText splitCall(const std::string& text) {
    const size_t open = text.find('(');
    if (open == std::string::npos) throw ScriptError("expected call TARGET.OPERATION(ARGS)");
    const std::string head = text.substr(0, open);
    const size_t dot = head.rfind('.');
    if (dot == std::string::npos || dot == 0) throw ScriptError("expected call TARGET.OPERATION(ARGS)");
    // The cursor only views its text: keep the text alive while it reads.
    const std::string from = text.substr(open);
    TextCursor cursor(from);
    CallText c;
    c.target = head.substr(0, dot);
    c.op = head.substr(dot + 1);
    c.args = cursor.bracketed();
    c.rest = cursor.rest();
    return c;
}

// The arguments stay text until this point, so a path among them is read just before the operation
// runs.
Value callOperation(const Paths& paths, const CallText& c) {
    return paths.call(c.target, c.op, paths.parseList(c.args));
}

// Accepts a game object or one of its components. A null reference fails both casts and ends in
// the same error as a value that is no object.
platform::GameObject* objectOf(const Value& v) {
    platform::Object* o = v.kind() == Value::Kind::Object ? v.asObject() : nullptr;
    if (auto* go = dynamic_cast<platform::GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<platform::Component*>(o)) return &c->gameObject();
    throw ScriptError("expected a scene object, got " + v.toString());
}

}  // namespace

Runner::Runner(platform::World& world, platform::SceneManager& scenes, std::ostream& out)
    : world_(world), scenes_(scenes), out_(out), paths_(world) {
    // The sink captures this, which ties it to the runner's lifetime. Nothing clears log_ between
    // runs, so lines logged before a script starts can still satisfy its first log check.
    logSink_ = platform::log::addSink([this](platform::log::Level level, std::string_view text) {
        log_.push_back({level == platform::log::Level::Error, std::string(text)});
    });
    registerBuiltins();
}

// Without this, the next log line after the runner is gone would be written into a destroyed
// vector.
Runner::~Runner() { platform::log::removeSink(logSink_); }

void Runner::addCommand(const std::string& name, Handler handler) { commands_[name] = std::move(handler); }

// A count of zero or less runs nothing. An exception from the world or the draw callback leaves
// the loop at once, and the remaining frames are not run.
void Runner::runFrames(long frames) {
    for (long k = 0; k < frames; ++k) {
        world_.runFrame(frameTime_);
        if (afterFrame_) afterFrame_();
    }
}

int Runner::currentLine() const { return line_ ? line_->number : 0; }

void Runner::setWindow(std::function<void()> afterFrame, PictureWriter writePicture) {
    afterFrame_ = std::move(afterFrame);
    writePicture_ = std::move(writePicture);
}

// Reports the current line as failed. The two flags keep the totals right: a line that
// expectCommand has already counted adds only a failure, a handler that calls this directly adds a
// check as well, and a second call on one line prints again but adds nothing. Call it only while
// run is executing a line, since it reads script_ and line_.
void Runner::fail(const std::string& actual) {
    if (!lineChecked_) ++checks_;
    if (!lineFailed_) ++failures_;
    lineChecked_ = lineFailed_ = true;
    out_ << script_->file << ":" << line_->number << ": expectation failed: " << line_->text
         << "\n    actual: " << actual << "\n";
}

int Runner::run(const Script& script) {
    // script_ and line_ point into the caller's script, so it must stay alive while they are used.
    // The counters start afresh for each run, but the frame time, the log and its mark carry over.
    script_ = &script;
    failures_ = 0;
    checks_ = 0;
    for (const Line& line : script.lines) {
        line_ = &line;
        lineChecked_ = lineFailed_ = false;
        TextCursor args(line.text);
        try {
            const std::string command = args.word();
            auto it = commands_.find(command);
            if (it == commands_.end()) throw ScriptError("unknown command '" + command + "'");
            it->second(*this, args);
        } catch (const std::exception& e) {
            // Errors thrown while frames run arrive here too, not just malformed lines. The script
            // ends without the summary, and later lines are not executed.
            out_ << script.file << ":" << line.number << ": error: " << e.what() << "\n    in: " << line.text << "\n";
            return 2;
        }
    }
    if (failures_) {
        out_ << script.file << ": " << failures_ << " of " << checks_ << " expectations failed\n";
        return 1;
    }
    out_ << script.file << ": passed (" << checks_ << " expectations)\n";
    return 0;
}

// Fills the command map from the constructor. The last three entries are placeholders; a module
// replaces one by calling addCommand with the same name afterwards.
void Runner::registerBuiltins() {
    addCommand("screenshot", [](Runner& r, TextCursor& args) {
        const std::string file = args.wordOrQuoted();
        if (file.empty()) throw ScriptError("screenshot needs a file name");
        endOfLine(args);
        // Skipping is not a failure, so a script with screenshots can also pass without a window.
        if (!r.writePicture_) {
            platform::log::info("screenshot " + file + ": skipped, no window");
            return;
        }
        std::string error;
        if (!r.writePicture_(file, error)) throw ScriptError("screenshot " + file + ": " + error);
        r.out_ << "screenshot: " << file << "\n";
    });
    addCommand("prefs", [](Runner&, TextCursor& args) {
        const std::string what = args.word();
        if (what == "clear") {
            endOfLine(args);
            platform::store().deleteAll();
        } else if (what == "set") {
            const std::string key = args.wordOrQuoted();
            const std::string type = args.word();
            const Value v = typedValue(type, args);
            // The whole line is checked before the store is touched, so a malformed one changes
            // nothing.
            endOfLine(args);
            if (v.kind() == Value::Kind::Int) platform::store().setInt(key, v.asInt());
            else if (v.kind() == Value::Kind::Float) platform::store().setFloat(key, v.asFloat());
            else platform::store().setString(key, v.asString());
        } else {
            throw ScriptError("expected 'prefs clear' or 'prefs set KEY TYPE VALUE'");
        }
    });
    addCommand("load", [](Runner& r, TextCursor& args) {
        const std::string scene = args.wordOrQuoted();
        endOfLine(args);
        try {
            // Digits alone mean a build index and anything else a name: "3" loads index 3,
            // "Level3" loads by name. The search also finds nothing in an empty text, hence the
            // separate test that sends it down the name branch.
            const bool index = !scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos;
            if (!index) {
                r.scenes().loadNow(scene);
            } else if (const auto n = wholeNumber(scene); n && *n <= INT32_MAX) {
                r.scenes().loadNow(static_cast<int>(*n));
            } else {
                throw ScriptError("load failed: there is no scene with build index " + scene);
            }
        } catch (const platform::SceneError& e) {
            throw ScriptError(std::string("load failed: ") + e.what());
        }
    });
    addCommand("frames", [](Runner& r, TextCursor& args) {
        const std::string n = args.word();
        endOfLine(args);
        const auto frames = wholeNumber(n);
        if (!frames) throw ScriptError("expected a number of frames, got '" + n + "'");
        if (*frames < 0) throw ScriptError("the number of frames cannot be negative");
        // The limit follows the current frame rate, so it doubles when the rate goes from 60 to
        // 120.
        if (*frames > maxFrames(r.frameTime()))
            throw ScriptError("at most " + std::to_string(maxFrames(r.frameTime())) +
                              " frames (a day at the current frame rate) run at once, got " + n);
        r.runFrames(static_cast<long>(*frames));
    });
    addCommand("run", [](Runner& r, TextCursor& args) {
        const std::string s = args.word();
        endOfLine(args);
        const auto seconds = finiteNumber(s);
        if (!seconds) throw ScriptError("expected seconds, got '" + s + "'");
        if (*seconds < 0) throw ScriptError("seconds cannot be negative");
        if (*seconds > kMaxSeconds)
            throw ScriptError("at most " + std::to_string(static_cast<long>(kMaxSeconds)) +
                              " seconds (a day) run at once, got " + s);
        // Rounds up, so at least the requested time passes: at 60 frames per second 0.5 gives 30
        // frames, and 0.51 gives 30.6 and so 31. The small subtraction does the same job as in
        // maxFrames, and zero seconds still gives zero frames.
        r.runFrames(static_cast<long>(std::ceil(*seconds / r.frameTime() - 1e-6)));
    });
    addCommand("framerate", [](Runner& r, TextCursor& args) {
        const std::string s = args.word();
        endOfLine(args);
        const auto fps = finiteNumber(s);
        // The lower bound also keeps the division below away from zero. The new frame time applies
        // to the frames run after this line.
        if (!fps || !(*fps >= 1 && *fps <= 10000))
            throw ScriptError("expected frames per second from 1 to 10000, got '" + s + "'");
        r.frameTime_ = 1.0 / *fps;
    });
    addCommand("seed", [](Runner& r, TextCursor& args) {
        const std::string s = args.word();
        endOfLine(args);
        uint64_t seed = 0;
        const char* end = s.data() + s.size();
        // Parsing into an unsigned type refuses a minus sign, and the end check refuses trailing
        // text.
        const auto [ptr, ec] = std::from_chars(s.data(), end, seed);
        if (ec != std::errc() || ptr != end) throw ScriptError("expected a seed number, got '" + s + "'");
        r.world().random().setSeed(seed);
    });
    addCommand("call", [](Runner& r, TextCursor& args) {
        const std::string text = args.rest();
        if (text.empty() || text.back() != ')') throw ScriptError("expected call TARGET.OPERATION(ARGS)");
        const CallText c = splitCall(text);
        // The test for a final bracket is not enough: "A.b(1) c(2)" ends in one too, but leaves
        // text after the first call.
        if (!c.rest.empty()) throw ScriptError("unexpected text after the call");
        callOperation(r.paths(), c);
    });
    addCommand("set", [](Runner& r, TextCursor& args) {
        const std::string text = args.rest();
        // The spaces are part of the separator, and the first match counts, so a quoted value may
        // itself contain " = ". The value starts three characters on.
        const size_t eq = text.find(" = ");
        if (eq == std::string::npos) throw ScriptError("expected set PATH = VALUE");
        Place place = r.paths().resolve(text.substr(0, eq));
        if (!place.write) throw ScriptError("'" + text.substr(0, eq) + "' cannot be set");
        place.write(r.paths().parseValue(text.substr(eq + 3)));
    });
    addCommand("expect", [](Runner& r, TextCursor& args) { r.expectCommand(args); });
    addCommand("press", [](Runner&, TextCursor&) { notAvailable("press", "the UI module"); });
    addCommand("input", [](Runner&, TextCursor&) { notAvailable("input", "the input module"); });
    addCommand("touch", [](Runner&, TextCursor&) { notAvailable("touch", "the physics module"); });
}

void Runner::expectCommand(TextCursor& args) {
    // Counted before anything is parsed; setting lineChecked_ stops fail from counting the same
    // line again.
    ++checks_;
    lineChecked_ = true;
    // Remembers where the text after "expect" starts, because the first word may turn out to be a
    // path instead of one of the keywords below.
    const size_t start = args.position();
    const std::string what = args.word();
    if (what == "pref") {
        const std::string key = args.wordOrQuoted();
        const std::string type = args.word();
        if (type == "absent") {
            endOfLine(args);
            if (platform::store().hasKey(key)) fail(describeStored(key));
            return;
        }
        const Value want = typedValue(type, args);
        endOfLine(args);
        // Indexed by the store's entry type, so the order here must match that enum.
        const Value::Kind kinds[] = {Value::Kind::Int, Value::Kind::Float, Value::Kind::String};
        for (const platform::Store::Entry& e : platform::store().entries()) {
            if (e.key != key) continue;
            // The stored type is part of the expectation: an int 5 does not satisfy "float 5".
            if (kinds[static_cast<int>(e.type)] != want.kind()) {
                fail(describeStored(key));
                return;
            }
            const Value got = e.type == platform::Store::Entry::Type::Int     ? Value(e.i)
                              : e.type == platform::Store::Entry::Type::Float ? Value(e.f)
                                                                               : Value(e.s);
            if (!(got == want)) fail(got.toString());
            return;
        }
        fail(describeStored(key));
        return;
    }
    if (what == "active" || what == "active-self") {
        platform::GameObject* o = objectOf(paths_.resolve(args.word()).value);
        const bool want = parseBool(args.word());
        endOfLine(args);
        const bool got = what == "active" ? o->activeInHierarchy() : o->activeSelf();
        if (got != want) fail(got ? "true" : "false");
        return;
    }
    if (what == "text") {
        const std::string got = textOf(paths_.resolve(args.word()).value);
        const std::string want = args.quoted();
        endOfLine(args);
        if (got != want) fail(Value(got).toString());
        return;
    }
    if (what == "log") {
        const std::string want = args.quoted();
        endOfLine(args);
        // A match moves the mark just past the matched line, using up the lines before it as well,
        // so checks must follow the order of logging. With a, b, c logged, finding b leaves only c
        // for the next check. A failed check leaves the mark where it was.
        for (size_t k = logMark_; k < log_.size(); ++k) {
            if (log_[k].text.find(want) != std::string::npos) {
                logMark_ = k + 1;
                return;
            }
        }
        std::string seen = std::to_string(log_.size() - logMark_) + " lines since the previous expect log";
        // Shows at most the last five unread lines. With the mark at 2, ten lines start the list
        // at 5, while six lines start it at 2 and show four.
        for (size_t k = log_.size() > logMark_ + 5 ? log_.size() - 5 : logMark_; k < log_.size(); ++k)
            seen += "\n      " + log_[k].text;
        fail(seen);
        return;
    }
    if (what == "timescale") {
        const Value want = paths_.parseValue(args.rest());
        if (!want.isNumber()) throw ScriptError("expected a number");
        const float got = world_.clock().timeScale;
        if (std::fabs(got - want.asFloat()) > 1e-6f) fail(Value(got).toString());
        return;
    }
    if (what == "scene") {
        const std::string want = args.wordOrQuoted();
        endOfLine(args);
        const bool index = want.find_first_not_of("0123456789") == std::string::npos;
        // An index is compared as text, so it has to be written without leading zeros.
        const bool ok = index ? std::to_string(scenes_.activeSceneIndex()) == want : scenes_.activeSceneName() == want;
        if (!ok) fail("\"" + scenes_.activeSceneName() + "\" (index " + std::to_string(scenes_.activeSceneIndex()) + ")");
        return;
    }
    // expect PATH OP VALUE [TOLERANCE], or expect call TARGET.OPERATION(ARGS) OP VALUE [TOLERANCE]
    TextCursor again(args.text().substr(start));
    // No keyword matched, so the line is read again from its first word, now as a path or a call.
    const std::string path = again.word();
    // A call is read whole before the operation runs, so a malformed line has no effect.
    std::optional<CallText> call;
    if (path == "call") {
        call = splitCall(again.rest());
        if (call->rest.empty()) throw ScriptError("expected expect call TARGET.OPERATION(ARGS) OP VALUE");
        // The cursor views the text held in call, which lives to the end of this function and must
        // not change while the cursor is in use.
        again = TextCursor(call->rest);
    }
    const std::string op = again.word();
    // Checked before the left side is evaluated, so a mistyped operator cannot trigger the call.
    if (!isComparison(op)) throw ScriptError("unknown comparison '" + op + "'");
    std::string valueText = again.rest();
    float tolerance = 1e-3f;
    if (op == "~=") {
        // An optional tolerance follows the value, after the last space outside quotes and brackets.
        int depth = 0;
        bool quote = false;
        size_t split = std::string::npos;
        // Finds the last space that separates two parts. In "(1, 2, 3) 0.01" the spaces inside the
        // brackets are at depth 1 and do not count, so the value is "(1, 2, 3)" and the tolerance
        // 0.01. A plain "0.5" has no such space and keeps the default of 0.001.
        for (size_t k = 0; k < valueText.size(); ++k) {
            char c = valueText[k];
            if (quote) {
                // An escaped character is stepped over, so \" inside a text does not end it.
                if (c == '\\') ++k;
                else if (c == '"') quote = false;
            } else if (c == '"') quote = true;
            else if (c == '(' || c == '[') ++depth;
            else if (c == ')' || c == ']') --depth;
            else if (c == ' ' && depth == 0) split = k;
        }
        if (split != std::string::npos) {
            const std::string tolText = valueText.substr(split + 1);
            const auto tol = floatNumber(tolText);
            if (!tol) throw ScriptError("the tolerance must be a number, got '" + tolText + "'");
            if (*tol < 0) throw ScriptError("the tolerance cannot be negative");
            tolerance = *tol;
            valueText = valueText.substr(0, split);
        }
    }
    if (call && valueText.empty()) throw ScriptError("expected a value");
    // The left side is evaluated before the expected value is parsed, so a path on the right sees
    // whatever the call changed.
    const Value got = call ? callOperation(paths_, *call) : paths_.resolve(path).value;
    if (call && got.kind() == Value::Kind::None)
        throw ScriptError(call->target + "." + call->op + " returns nothing: there is no value to compare");
    const Value want = paths_.parseValue(valueText);
    if (!compare(got, op, want, tolerance)) fail(got.toString());
}

}  // namespace scenario
