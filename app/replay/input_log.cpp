/*
 * Turns a run's recorded input into line-based text and back without losing a bit. Writing goes
 * through InputLogWriter, which compares each frame with the one before, leaves out what can be
 * derived from it and folds identical frames into a count. InputLog::parse reverses this: it reads
 * the header lines in their fixed order, then rebuilds each frame from the one before it, so both
 * sides must apply the same rules for clock and frame time. LineReader does the token checks for
 * the parser and throws InputLogError on bad text. A complete log needs finish(), because the
 * parser insists on the end line and its frame count.
 */
#include "app/replay/input_log.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/input/input.h"
#include "platform/input/key.h"
#include "platform/input/virtual_input.h"

namespace replay {

using platform::RawInputEvent;
using platform::VirtualInputWrite;

namespace {

constexpr const char* kMagic = "crude-courier input log";

std::string hex(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

// Keeps a name in one token, since LineReader splits at whitespace: "a b" becomes "a%20b". A
// literal '%' becomes "%25", which leaves the lone '%' free to mean an empty name.
// LineReader::name undoes this.
std::string escapeName(const std::string& name) {
    std::string out;
    // The byte has to be unsigned: as a negative char, a value from 0x80 up would widen to more
    // than two hex digits and overrun the four-byte buffer's format.
    for (unsigned char c : name) {
        if (c <= ' ' || c == '%' || c >= 0x7f) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out.empty() ? "%" : out;  // a lone '%' is the empty name
}

// These codes must match the ones readFrameItems accepts; "?" is not among them and would fail
// there as an unknown event.
const char* writeCode(VirtualInputWrite::Kind k) {
    switch (k) {
        case VirtualInputWrite::Kind::Axis: return "va";
        case VirtualInputWrite::Kind::Press: return "vp";
        case VirtualInputWrite::Kind::Release: return "vr";
        case VirtualInputWrite::Kind::Tap: return "vt";
        case VirtualInputWrite::Kind::ReleaseAll: return "vx";
    }
    return "?";
}

// Each item starts with a blank, so it can be appended directly to the F line. The operand order
// here is the order in which readFrameItems takes the tokens. Pointer events carry no down flag,
// because the reader derives it from the code.
void writeEvent(std::ostream& out, const RawInputEvent& e) {
    using K = RawInputEvent::Kind;
    switch (e.kind) {
        case K::Key: out << " k " << platform::keyName(static_cast<platform::Key>(e.code)) << ' ' << e.down; break;
        case K::PointerDown:
        case K::PointerUp:
        case K::PointerMove:
            out << (e.kind == K::PointerDown ? " pd " : e.kind == K::PointerUp ? " pu " : " pm ") << e.code << ' '
                << hex(e.position.x) << ' ' << hex(e.position.y);
            break;
        case K::GamepadAxis: out << " ga " << e.code << ' ' << hex(e.value); break;
        case K::GamepadButton: out << " gb " << e.code << ' ' << e.down; break;
        case K::Acceleration: out << " ac " << hex(e.vector.x) << ' ' << hex(e.vector.y) << ' ' << hex(e.vector.z); break;
        case K::GamepadConnected: out << " gc " << e.down; break;
    }
}

// ReleaseAll stops after the source, as it has neither name nor value; only Axis adds a value. The
// reader branches on the same kinds, so a new operand has to be added on both sides.
void writeWrite(std::ostream& out, const VirtualInputWrite& w) {
    out << ' ' << writeCode(w.kind) << ' ' << static_cast<int>(w.source);
    if (w.kind == VirtualInputWrite::Kind::ReleaseAll) return;
    out << ' ' << escapeName(w.name);
    if (w.kind == VirtualInputWrite::Kind::Axis) out << ' ' << hex(w.value);
}

// Reads one line's tokens; every failure names the file and line.
class LineReader {
public:
    LineReader(const std::string& file, int line, const std::string& text) : file_(file), line_(line) {
        std::istringstream in(text);
        for (std::string t; in >> t;) tokens_.push_back(t);
    }
    [[noreturn]] void fail(const std::string& what) const {
        throw InputLogError(file_ + ":" + std::to_string(line_) + ": " + what);
    }
    bool done() const { return at_ >= tokens_.size(); }
    // Hands out the next token and moves on. The reference points into this reader's own tokens,
    // so it must not outlive the reader. `what` only serves the error message.
    const std::string& word(const char* what) {
        if (done()) fail(std::string("missing ") + what);
        return tokens_[at_++];
    }
    double number(const char* what) {
        const std::string& t = word(what);
        char* end = nullptr;
        errno = 0;
        const double v = std::strtod(t.c_str(), &end);
        // The whole token must be consumed, so trailing characters fail, and so do infinities and
        // NaN, which strtod itself would accept.
        if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v)) fail(std::string("bad ") + what + " '" + t + "'");
        return v;
    }
    // Floats are widened to double for writing, so a genuine one narrows back unchanged. 0.5
    // passes; a hand-typed 0.1 fails, because the nearest double to 0.1 is not exactly a float.
    float single(const char* what) {
        const double v = number(what);
        if (static_cast<double>(static_cast<float>(v)) != v) fail(std::string("bad ") + what + " (not a float)");
        return static_cast<float>(v);
    }
    // Accepts decimal integers from lo to hi, both ends included. Callers cast the result to int
    // or an enum, so the range they pass is what keeps that cast valid.
    int64_t integer(const char* what, int64_t lo, int64_t hi) {
        const std::string& t = word(what);
        char* end = nullptr;
        errno = 0;
        const long long v = std::strtoll(t.c_str(), &end, 10);
        if (t.empty() || end != t.c_str() + t.size() || errno == ERANGE || v < lo || v > hi)
            fail(std::string("bad ") + what + " '" + t + "'");
        return v;
    }
    bool flag(const char* what) { return integer(what, 0, 1) == 1; }
    // Reverses escapeName: "a%20b" gives "a b", and "%" alone gives the empty name. An escape cut
    // short, such as "a%2", fails.
    std::string name(const char* what) {
        const std::string& t = word(what);
        if (t == "%") return {};
        std::string out;
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] != '%') {
                out += t[i];
                continue;
            }
            if (i + 2 >= t.size()) fail(std::string("bad ") + what + " '" + t + "'");
            const std::string h = t.substr(i + 1, 2);
            char* end = nullptr;
            const long c = std::strtol(h.c_str(), &end, 16);
            if (h.size() != 2 || end != h.c_str() + 2) fail(std::string("bad ") + what + " '" + t + "'");
            out += static_cast<char>(c);
            i += 2;
        }
        return out;
    }

private:
    std::string file_;
    int line_;
    std::vector<std::string> tokens_;
    size_t at_ = 0;
};

constexpr int64_t kMaxPointerId = 1 << 20;

// Consumes the rest of an F line. Raw events and virtual writes go to separate lists, each keeping
// its own order; how the two kinds were interleaved on the line is not kept. The writer puts
// events first, then writes.
void readFrameItems(LineReader& r, InputLogFrame& f) {
    using K = RawInputEvent::Kind;
    using W = VirtualInputWrite::Kind;
    const int64_t sources = static_cast<int64_t>(platform::InputSource::Count) - 1;
    while (!r.done()) {
        const std::string code = r.word("event");
        RawInputEvent e;
        if (code == "k") {
            const std::string& k = r.word("key");
            const platform::Key key = platform::keyFromName(k);
            if (key == platform::Key::Unknown) r.fail("unknown key '" + k + "'");
            e.kind = K::Key;
            e.code = static_cast<int>(key);
            e.down = r.flag("key state");
        } else if (code == "pd" || code == "pu" || code == "pm") {
            e.kind = code == "pd" ? K::PointerDown : code == "pu" ? K::PointerUp : K::PointerMove;
            e.code = static_cast<int>(r.integer("pointer id", -kMaxPointerId, kMaxPointerId));
            e.position.x = r.single("pointer x");
            e.position.y = r.single("pointer y");
            e.down = e.kind == K::PointerDown;
        } else if (code == "ga") {
            e.kind = K::GamepadAxis;
            e.code = static_cast<int>(r.integer("pad axis", 0, static_cast<int>(platform::GamepadAxis::Count) - 1));
            e.value = r.single("pad axis value");
        } else if (code == "gb") {
            e.kind = K::GamepadButton;
            e.code = static_cast<int>(r.integer("pad button", 0, static_cast<int>(platform::GamepadButton::Count) - 1));
            e.down = r.flag("pad button state");
        } else if (code == "ac") {
            e.kind = K::Acceleration;
            // A braced list evaluates its elements from left to right, so x, y and z take their
            // tokens in that order. Plain function arguments would not guarantee this.
            e.vector = {r.single("acceleration x"), r.single("acceleration y"), r.single("acceleration z")};
        } else if (code == "gc") {
            e.kind = K::GamepadConnected;
            e.down = r.flag("pad connection");
        } else if (code == "va" || code == "vp" || code == "vr" || code == "vt" || code == "vx") {
            VirtualInputWrite w;
            w.kind = code == "va" ? W::Axis : code == "vp" ? W::Press : code == "vr" ? W::Release : code == "vt" ? W::Tap : W::ReleaseAll;
            w.source = static_cast<platform::InputSource>(r.integer("input source", 0, sources));
            if (w.kind != W::ReleaseAll) w.name = r.name("virtual input name");
            if (w.kind == W::Axis) w.value = r.single("axis value");
            f.writes.push_back(std::move(w));
            // Skips the push below, which would otherwise add an empty raw event beside the write.
            continue;
        } else {
            r.fail("unknown event '" + code + "'");
        }
        f.events.push_back(e);
    }
}

}  // namespace

// out_ borrows the pointer held by file_, which works because file_ is declared first in the class
// and so is initialised first.
InputLogWriter::InputLogWriter(const std::filesystem::path& file, const InputLogHeader& header)
    : file_(std::make_unique<std::ofstream>(file, std::ios::binary | std::ios::trunc)), out_(file_.get()) {
    if (!*file_) throw InputLogError(file.string() + ": cannot write the input log");
    writeHeader(header);
}

// The stream is only borrowed and has to outlive the writer.
InputLogWriter::InputLogWriter(std::ostream& out, const InputLogHeader& header) : out_(&out) { writeHeader(header); }

InputLogWriter::~InputLogWriter() = default;

// parse reads these lines in exactly this order. Build, mode and content go out unescaped, so each
// must be one token without blanks: the parser takes a single word and then expects the line to
// end.
void InputLogWriter::writeHeader(const InputLogHeader& h) {
    *out_ << kMagic << ' ' << h.version << "\nbuild " << h.build << "\nlevel " << h.level << "\nseries " << h.series
          << "\nvehicle " << h.vehicle << "\nmode " << h.mode << "\nseed " << h.seed << "\ndata "
          << (h.freshData ? "fresh" : "used") << "\nscreen " << h.screenWidth << 'x' << h.screenHeight << "\ncontent " << h.content << "\nframes\n";
    out_->flush();
}

// Must run before any new F or end line, since an R line refers to the frame directly above it.
void InputLogWriter::flushRepeats() {
    if (repeats_ == 0) return;
    *out_ << "R " << repeats_ << "\n";
    repeats_ = 0;
}

// Three idle frames of 0.5 s at clocks 0.5, 1.0 and 1.5 show the folding: the first writes "F
// d0x1p-1", the next two only raise repeats_, and the next different frame or finish() puts out "R
// 2". The frame count includes folded frames.
void InputLogWriter::frame(const InputLogFrame& f) {
    if (finished_) return;
    ++frames_;
    // Idle stretches and a source holding the same input frame after frame fold into one line.
    if (last_ && f.frameTime == last_->frameTime && f.events == last_->events && f.writes == last_->writes &&
        f.clock == last_->clock + f.frameTime) {
        ++repeats_;
        // The remembered clock moves on with each folded frame; otherwise the third equal frame
        // would no longer match last clock plus frame time.
        last_->clock = f.clock;
        return;
    }
    flushRepeats();
    *out_ << 'F';
    // The first frame is measured from clock 0. The parser computes the same sum, so the clock is
    // left out only where that sum gives the identical double.
    if (f.clock != (last_ ? last_->clock : 0.0) + f.frameTime) *out_ << " t" << hex(f.clock);
    if (!last_ || f.frameTime != last_->frameTime) *out_ << " d" << hex(f.frameTime);
    last_ = f;
    for (const RawInputEvent& e : f.events) writeEvent(*out_, e);
    for (const VirtualInputWrite& w : f.writes) writeWrite(*out_, w);
    *out_ << "\n";
    // A run that crashes keeps the frames it played.
    out_->flush();
}

// Writes the pending repeat count before the end line. A second call does nothing, so there is one
// end line.
void InputLogWriter::finish() {
    if (finished_) return;
    flushRepeats();
    *out_ << "end " << frames_ << "\n";
    out_->flush();
    finished_ = true;
}

InputLog InputLog::parse(std::istream& in, const std::string& name) {
    InputLog log;
    std::string text;
    int line = 0;
    // Leaves the raw line in `text` as well, which the check of the first line uses. At the end of
    // input, the error names the line that should have followed.
    auto next = [&](const char* what) {
        if (!std::getline(in, text)) {
            throw InputLogError(name + ":" + std::to_string(line + 1) + ": truncated: expected " + what);
        }
        ++line;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        return LineReader(name, line, text);
    };
    auto field = [&](const char* key) {
        LineReader r = next(key);
        if (r.word(key) != key) r.fail(std::string("expected '") + key + "'");
        return r;
    };
    {
        LineReader r = next("the log's first line");
        const std::string magic = std::string(kMagic) + " ";
        // Compares raw text because the magic itself contains blanks. What follows the prefix must
        // be exactly the supported version, so header.version can keep its default.
        if (text.rfind(magic, 0) != 0) r.fail("not a crude-courier input log");
        const std::string v = text.substr(magic.size());
        if (v != std::to_string(kInputLogVersion))
            r.fail("input log format " + v + ", this build reads " + std::to_string(kInputLogVersion));
    }
    // Rejects leftover tokens, so a line with extra words is an error instead of being half read.
    auto last = [](LineReader& r) {
        if (!r.done()) r.fail("unexpected '" + r.word("") + "'");
    };
    {
        LineReader r = field("build");
        log.header.build = r.word("build id");
        last(r);
    }
    const std::pair<const char*, int*> ints[] = {
        {"level", &log.header.level}, {"series", &log.header.series}, {"vehicle", &log.header.vehicle}};
    for (auto [key, to] : ints) {
        LineReader r = field(key);
        *to = static_cast<int>(r.integer(key, 0, 1 << 30));
        last(r);
    }
    {
        LineReader r = field("mode");
        log.header.mode = r.word("mode");
        last(r);
    }
    {
        LineReader r = field("seed");
        const std::string& t = r.word("seed");
        char* end = nullptr;
        errno = 0;
        log.header.seed = std::strtoull(t.c_str(), &end, 10);
        // strtoull accepts a minus sign and wraps, turning "-1" into 18446744073709551615, so the
        // sign is refused separately. integer() would not do here: its signed result cannot hold
        // the upper half of the seed's range.
        if (t.empty() || t[0] == '-' || end != t.c_str() + t.size() || errno == ERANGE) r.fail("bad seed '" + t + "'");
        last(r);
    }
    {
        LineReader r = field("data");
        const std::string& d = r.word("data");
        if (d != "fresh" && d != "used") r.fail("bad data '" + d + "'");
        log.header.freshData = d == "fresh";
        last(r);
    }
    {
        LineReader r = field("screen");
        const std::string& t = r.word("screen size");
        int w = 0, h = 0;
        char x = 0, extra = 0;
        // Exactly three conversions must succeed. The fourth catches trailing text: "1280x720"
        // gives 3, while "1280x720p" gives 4 and is refused.
        if (std::sscanf(t.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 1 || h < 1 || w > 65536 || h > 65536)
            r.fail("bad screen size '" + t + "'");
        log.header.screenWidth = w;
        log.header.screenHeight = h;
        last(r);
    }
    {
        LineReader r = field("content");
        log.header.content = r.word("content id");
        last(r);
    }
    {
        LineReader r = field("frames");
        last(r);
    }
    // Carries over from frame to frame, as d<time> appears only on a change. Negative means none
    // given yet; parsed times below zero are refused, so they cannot be mistaken for it.
    double frameTime = -1;
    constexpr int64_t kMaxFrames = int64_t{1} << 32;
    for (;;) {
        LineReader r = next("a frame or the end line");
        const std::string& code = r.word("a frame or the end line");
        if (code == "end") {
            const int64_t n = r.integer("frame count", 0, kMaxFrames);
            last(r);
            if (n != static_cast<int64_t>(log.frames.size()))
                r.fail("the end line counts " + std::to_string(n) + " frames, the log holds " + std::to_string(log.frames.size()));
            break;
        }
        if (code == "R") {
            if (log.frames.empty()) r.fail("repeated frames before the first frame");
            const int64_t n = r.integer("repeat count", 1, kMaxFrames);
            last(r);
            if (static_cast<int64_t>(log.frames.size()) + n > kMaxFrames) r.fail("too many frames");
            for (int64_t k = 0; k < n; ++k) {
                InputLogFrame f = log.frames.back();
                // Adds one frame time per step, as the writer's comparison did. Multiplying by the
                // count could round differently and lose the exact clock.
                f.clock += f.frameTime;
                log.frames.push_back(std::move(f));
            }
            continue;
        }
        if (code != "F") r.fail("expected a frame (F or R) or the end line, got '" + code + "'");
        InputLogFrame f;
        // The clock and the frame time are optional: t<clock> only where it is not the last
        // frame's clock plus this frame's time, d<time> only where the time changed.
        std::optional<double> clockGiven;
        // Takes at most two prefixes, in either order. The token is read from a copy first, so
        // that one which is not a prefix stays in `r` for readFrameItems. No event code starts
        // with 'd' or 't', which keeps the two apart; a new code must respect that.
        for (int k = 0; k < 2; ++k) {
            LineReader peek = r;
            if (peek.done()) break;
            const std::string t = peek.word("");
            if (t.size() < 2 || (t[0] != 'd' && t[0] != 't')) break;
            r.word("");
            const std::string num = t.substr(1);
            char* end = nullptr;
            const double v = std::strtod(num.c_str(), &end);
            if (end != num.c_str() + num.size() || !std::isfinite(v) || v < 0)
                r.fail(std::string(t[0] == 'd' ? "bad frame time '" : "bad clock '") + t + "'");
            if (t[0] == 'd')
                frameTime = v;
            else
                clockGiven = v;
        }
        if (frameTime < 0) r.fail("the first frame has no frame time");
        f.frameTime = frameTime;
        // Uses the frame time already updated from this line, matching the writer's test. After an
        // R line, back() is the last expanded copy, so its clock is the right base.
        f.clock = clockGiven ? *clockGiven : (log.frames.empty() ? 0.0 : log.frames.back().clock) + frameTime;
        readFrameItems(r, f);
        log.frames.push_back(std::move(f));
    }
    if (std::getline(in, text) && !text.empty()) throw InputLogError(name + ":" + std::to_string(line + 1) + ": text after the end line");
    return log;
}

InputLog InputLog::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputLogError(file.string() + ": cannot read the input log");
    return parse(in, file.string());
}

// Goes through the same writer as a live recording, so expanded repeats are folded again.
void InputLog::write(std::ostream& out) const {
    InputLogWriter w(out, header);
    for (const InputLogFrame& f : frames) w.frame(f);
    w.finish();
}

// Lists differences joined by "; ", such as "level 7 recorded, 8 here". Version, fresh data and
// screen size are not compared, so headers that differ only there give an empty string.
std::string headerMismatch(const InputLogHeader& recorded, const InputLogHeader& here) {
    std::string out;
    auto differs = [&](const std::string& what, const std::string& a, const std::string& b) {
        if (a == b) return;
        if (!out.empty()) out += "; ";
        out += what + " " + a + " recorded, " + b + " here";
    };
    differs("build", recorded.build, here.build);
    differs("content", recorded.content, here.content);
    differs("level", std::to_string(recorded.level), std::to_string(here.level));
    differs("series", std::to_string(recorded.series), std::to_string(here.series));
    differs("vehicle", std::to_string(recorded.vehicle), std::to_string(here.vehicle));
    differs("mode", recorded.mode, here.mode);
    differs("seed", std::to_string(recorded.seed), std::to_string(here.seed));
    return out;
}

}  // namespace replay
