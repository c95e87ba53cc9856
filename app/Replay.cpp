/*
 * Turns a recorded run into a compact byte string and back, and plays its inputs into an engine.
 * Encoding writes header, events, feeds, resizes, frame times and final hash in a fixed order and
 * closes with a checksum; decoding reads them in the same order, so both sides must change
 * together. Both keep the same running state, the previous frame and the last pointer position,
 * because some values are stored as differences. Further functions collect and plant a data
 * folder's files, hand feeds and resizes to the engine by frame, and hash the scene's active
 * objects into one number.
 */
#include "app/Replay.h"

#include "core/MConstants.h"
#include "engine/core/Engine.h"
#include "engine/serial/FileIo.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>

namespace tw::app {

namespace {

constexpr std::string_view kMagic = "TWRP";
// Any change to the byte layout needs a new number here: the decoder accepts this one alone and
// has no reading for others.
constexpr std::uint32_t kFormat = 3;
// A data folder's file larger than this is no save.
constexpr std::uint64_t kMaxFileBytes = 1u << 20;
constexpr std::uint64_t kMaxStartFiles = 16;
// Far longer than any frame the engine counts in full.
constexpr std::uint64_t kMaxFrameMillis = 60000;
// A longer name than any key, path or message the game has is a damaged file.
constexpr std::uint32_t kMaxString = 4096;
// Far above hours of driving; a larger file is not a replay.
constexpr std::size_t kMaxReplayBytes = 16u << 20;

// FNV-1a: the checksum of the file and the state hash.
class Fnv {
public:
    // No length is mixed in, so adding "ab" and then "c" gives the same value as adding "abc".
    void add(const void* data, std::size_t size) {
        for (const auto* p = static_cast<const unsigned char*>(data); size-- > 0; ++p) {
            value_ = (value_ ^ *p) * 0x100000001b3ULL;
        }
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

// Appends values to a byte string, low byte first whatever the machine's own order. Floats and
// doubles go as their bits, so they come back exactly.
class Writer {
public:
    void u8(std::uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            u8(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            u8(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    void f64(double v) { u64(std::bit_cast<std::uint64_t>(v)); }
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    // Seven bits a byte, low first: most counts and frame gaps take one byte.
    void var(std::uint64_t v) {
        // The high bit of a byte says that more follow: 300 goes as 0xAC, its low seven bits 0x2C
        // with that bit set, and then 0x02.
        for (; v >= 0x80; v >>= 7) {
            u8(static_cast<std::uint8_t>(v | 0x80));
        }
        u8(static_cast<std::uint8_t>(v));
    }
    // Differs from str() in the length, which takes one byte for fewer than 128 characters where
    // str() always spends four. The two are not interchangeable, so the reader has to use the
    // matching call.
    void bytes(const std::string& s) {
        var(s.size());
        bytes_ += s;
    }
    void str(const std::string& s) {
        u32(static_cast<std::uint32_t>(s.size()));
        bytes_ += s;
    }
    // The eight bytes of the value are written even when it is absent, as zero, so the reader
    // takes nine bytes in both cases.
    void optF64(const std::optional<double>& v) {
        u8(v ? 1 : 0);
        f64(v.value_or(0.0));
    }
    void optStr(const std::optional<std::string>& v) {
        u8(v ? 1 : 0);
        str(v.value_or(std::string()));
    }
    std::string& bytes() { return bytes_; }

private:
    std::string bytes_;
};

// Reads until the first fault; every read after it gives zeros and `ok()` stays false.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    std::size_t left() const { return bytes_.size() - at_; }
    std::uint64_t uint(int size) {
        // A read that needs more bytes than remain takes none of them, so at_ never passes the end
        // and left() cannot wrap around.
        if (!ok_ || left() < static_cast<std::size_t>(size)) {
            ok_ = false;
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < size; ++i) {
            v |= std::uint64_t{static_cast<unsigned char>(bytes_[at_++])} << (8 * i);
        }
        return v;
    }
    std::uint8_t u8() { return static_cast<std::uint8_t>(uint(1)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(uint(4)); }
    std::uint64_t u64() { return uint(8); }
    double f64() { return std::bit_cast<double>(u64()); }
    float f32() { return std::bit_cast<float>(u32()); }
    std::uint64_t var() {
        std::uint64_t v = 0;
        // Ten bytes at most, as 64 bits fill nine groups of seven and one bit more; a tenth byte
        // with its high bit still set is a fault. Once the input has run out, u8() gives 0, whose
        // clear high bit ends the loop.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = u8();
            v |= std::uint64_t{b & 0x7fu} << shift;
            if ((b & 0x80) == 0) {
                return v;
            }
        }
        ok_ = false;
        return 0;
    }
    std::string bytes(std::uint64_t limit) {
        const std::uint64_t size = var();
        // The length is compared with what is left before the string is built, so a false one
        // allocates nothing.
        if (!ok_ || size > limit || size > left()) {
            ok_ = false;
            return {};
        }
        std::string s(bytes_.substr(at_, size));
        at_ += size;
        return s;
    }
    std::string str() {
        const std::uint32_t size = u32();
        if (!ok_ || size > kMaxString || size > left()) {
            ok_ = false;
            return {};
        }
        std::string s(bytes_.substr(at_, size));
        at_ += size;
        return s;
    }
    std::optional<double> optF64() {
        const bool has = u8() != 0;
        const double v = f64();
        return has ? std::optional<double>(v) : std::nullopt;
    }
    std::optional<std::string> optStr() {
        const bool has = u8() != 0;
        std::string v = str();
        return has ? std::optional<std::string>(std::move(v)) : std::nullopt;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// The variant's index is the tag in the file. readAction expects KeyEvent at 0 through
// TeleportEvent at 4, so the order of the variant's types is part of the format.
void writeAction(Writer& w, const ReplayEvent& event) {
    w.u8(static_cast<std::uint8_t>(event.action.index()));
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, KeyEvent>) {
                w.str(a.key);
                w.u8(a.down ? 1 : 0);
            } else if constexpr (std::is_same_v<A, ClickEvent>) {
                w.str(a.path);
            } else if constexpr (std::is_same_v<A, PressEvent>) {
                w.str(a.component);
                w.str(a.method);
                w.optStr(a.argument);
            } else if constexpr (std::is_same_v<A, MessageEvent>) {
                w.str(a.object);
                w.str(a.method);
                w.str(a.argument);
            } else {
                w.f64(a.x);
                w.optF64(a.y);
                w.f64(a.z);
                w.optF64(a.yawDegrees);
            }
        },
        event.action);
}

// False means an unknown tag and nothing else. A read past the end still returns true, with zeros
// and empty strings, and shows only in the reader's ok().
bool readAction(Reader& r, ReplayEvent& event) {
    switch (r.u8()) {
    case 0: {
        KeyEvent key{r.str(), false};
        key.down = r.u8() != 0;
        event.action = key;
        return true;
    }
    case 1:
        event.action = ClickEvent{r.str()};
        return true;
    case 2: {
        PressEvent press;
        press.component = r.str();
        press.method = r.str();
        press.argument = r.optStr();
        event.action = press;
        return true;
    }
    case 3: {
        MessageEvent message;
        message.object = r.str();
        message.method = r.str();
        message.argument = r.str();
        event.action = message;
        return true;
    }
    case 4: {
        TeleportEvent to;
        to.x = r.f64();
        to.y = r.optF64();
        to.z = r.f64();
        to.yawDegrees = r.optF64();
        event.action = to;
        return true;
    }
    default:
        return false;
    }
}

using FeedKind = InputFeed::Kind;

// This function and the next two decide which fields a feed has in the file. Writer and reader
// both ask them, so the two agree on each kind; a kind that none of them names is stored as its
// tag byte alone.
bool feedHasName(FeedKind kind) {
    return kind == FeedKind::PressKey || kind == FeedKind::ReleaseKey ||
           kind == FeedKind::AddAxis || kind == FeedKind::GamepadAxis ||
           kind == FeedKind::PressGamepadButton || kind == FeedKind::ReleaseGamepadButton;
}

bool feedHasId(FeedKind kind) {
    return kind == FeedKind::TouchAt || kind == FeedKind::LiftTouch ||
           kind == FeedKind::PressMouseButton || kind == FeedKind::ReleaseMouseButton;
}

// How many of the value's coordinates the feed uses.
int feedValues(FeedKind kind) {
    switch (kind) {
    case FeedKind::TouchAt:
    case FeedKind::MousePosition:
        return 2;
    case FeedKind::AddAxis:
    case FeedKind::GamepadAxis:
        return 1;
    case FeedKind::Acceleration:
        return 3;
    default:
        return 0;
    }
}

bool pointerFeed(FeedKind kind) {
    return kind == FeedKind::TouchAt || kind == FeedKind::MousePosition;
}

// Pointers report whole pixels that move little from one report to the next: those go as the
// difference from the last pointer's coordinate in a byte or two, anything else as it is.
bool wholePixel(float v) {
    // 16777216 is 2^24: below it a float holds each whole number exactly, so adding a difference
    // back gives the same coordinate. NaN fails the first comparison, infinity the second.
    return std::floor(v) == v && std::fabs(v) < 16777216.0f;
}

void writeCoordinate(Writer& w, float v, float& last) {
    if (wholePixel(v) && wholePixel(last)) {
        // The lowest bit of the written number tells the form: clear for a difference, set for a
        // raw float. Zigzag moves the sign into the low bit so that small steps back stay short:
        // from 100 to 97, d is -3, zigzag is 5, and 10 is written in one byte.
        const auto d = static_cast<std::int64_t>(v) - static_cast<std::int64_t>(last);
        const auto zigzag =
            (static_cast<std::uint64_t>(d) << 1) ^ static_cast<std::uint64_t>(d >> 63);
        w.var(zigzag << 1);
    } else {
        w.var(1);
        w.f32(v);
    }
    // Updated after either form, as readCoordinate does; otherwise the next difference would start
    // from a value the reader does not have.
    last = v;
}

float readCoordinate(Reader& r, float& last) {
    const std::uint64_t x = r.var();
    if ((x & 1) != 0) {
        last = r.f32();
    } else {
        const std::uint64_t zigzag = x >> 1;
        // The reverse of the writer's zigzag: 10 was read, zigzag is 5, d is 2 ^ -1 = -3, and a
        // last value of 100 becomes 97.
        const auto d =
            static_cast<std::int64_t>(zigzag >> 1) ^ -static_cast<std::int64_t>(zigzag & 1);
        last = static_cast<float>(static_cast<std::int64_t>(last) + d);
    }
    return last;
}

void writeFeed(Writer& w, const InputFeed& feed, Vec2& pointer) {
    w.u8(static_cast<std::uint8_t>(feed.kind));
    if (feedHasName(feed.kind)) {
        w.bytes(feed.name);
    }
    if (feedHasId(feed.kind)) {
        // A negative id would turn into a huge unsigned number, so it goes as 0.
        w.var(static_cast<std::uint64_t>(std::max(feed.id, 0)));
    }
    // Touches of every id and the mouse share one previous point. Keeping a point per touch would
    // have to be done in readFeed as well.
    if (pointerFeed(feed.kind)) {
        writeCoordinate(w, feed.value.x, pointer.x);
        writeCoordinate(w, feed.value.y, pointer.y);
        return;
    }
    for (int i = 0; i < feedValues(feed.kind); ++i) {
        w.f32(feed.value[i]);
    }
}

bool readFeed(Reader& r, InputFeed& feed, Vec2& pointer) {
    const std::uint8_t kind = r.u8();
    // Tested before the cast, so feed.kind never holds a value beyond the last known kind.
    if (kind > static_cast<std::uint8_t>(InputFeed::kLastKind)) {
        return false;
    }
    feed.kind = static_cast<FeedKind>(kind);
    if (feedHasName(feed.kind)) {
        feed.name = r.bytes(kMaxString);
    }
    if (feedHasId(feed.kind)) {
        const std::uint64_t id = r.var();
        // Compared while still 64 bits wide; narrowed first, a huge id could pass as a small one.
        if (id > 1000) {
            return false;
        }
        feed.id = static_cast<int>(id);
    }
    if (pointerFeed(feed.kind)) {
        feed.value.x = readCoordinate(r, pointer.x);
        feed.value.y = readCoordinate(r, pointer.y);
        return true;
    }
    for (int i = 0; i < feedValues(feed.kind); ++i) {
        feed.value[i] = r.f32();
    }
    return true;
}

// A plain file name: the replay never writes outside the folder it plays in.
bool plainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

// Parent first, then its children in their order, so renaming or reordering objects changes the
// hash even when nothing moved. An inactive object is left out together with everything below it.
// The pose goes in as raw float bits: there is no tolerance, and 0.0 and -0.0 count as different.
void hashObject(Fnv& hash, const SceneObject& object) {
    if (!object.activeInHierarchy()) {
        return;
    }
    hash.add(object.name().data(), object.name().size());
    const Vec3 p = object.transform().position();
    const Quat q = object.transform().rotation();
    const float pose[] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
    hash.add(pose, sizeof pose);
    for (const Transform* child : object.transform().children()) {
        hashObject(hash, child->object());
    }
}

} // namespace

std::string encodeReplay(const Replay& replay) {
    Writer w;
    w.bytes() += kMagic;
    w.u32(kFormat);
    const ReplayHeader& h = replay.header;
    w.str(h.version);
    w.u32(static_cast<std::uint32_t>(h.level));
    w.u8(h.freeMode ? 1 : 0);
    w.u32(static_cast<std::uint32_t>(h.vehicle));
    w.str(h.platform);
    w.u64(h.seed);
    w.str(h.hostReward);
    w.u8(h.autopilot ? 1 : 0);
    w.f64(h.seconds);
    w.u64(h.vehicleTuning);
    w.var(h.startFiles.size());
    for (const ReplayFile& file : h.startFiles) {
        w.bytes(file.name);
        w.bytes(file.bytes);
    }
    w.u8(h.window ? 1 : 0);
    w.var(h.wins.size());
    for (const ReplayWin& win : h.wins) {
        w.var(static_cast<std::uint64_t>(win.level));
        w.f64(win.seconds);
    }
    w.u32(static_cast<std::uint32_t>(replay.events.size()));
    for (const ReplayEvent& event : replay.events) {
        // Events carry their whole frame number in eight bytes, unlike the gaps used for feeds and
        // resizes.
        w.u64(static_cast<std::uint64_t>(event.frame));
        writeAction(w, event);
    }
    // Frames as gaps from the one before: a key held for a second costs a byte or two.
    std::int64_t previous = 0;
    w.var(replay.feeds.size());
    Vec2 pointer(0.0f);
    for (const ReplayFeed& feed : replay.feeds) {
        // The gap is written unsigned, so feeds have to be in frame order: frames 10, 10 and 14 go
        // as 10, 0 and 4.
        w.var(static_cast<std::uint64_t>(feed.frame - previous));
        previous = feed.frame;
        writeFeed(w, feed.feed, pointer);
    }
    // The resizes count from frame 0 again, not from the last feed; decodeReplay resets at the
    // same place.
    previous = 0;
    w.var(replay.resizes.size());
    for (const ReplayResize& resize : replay.resizes) {
        w.var(static_cast<std::uint64_t>(resize.frame - previous));
        previous = resize.frame;
        w.var(static_cast<std::uint64_t>(std::max(resize.width, 0)));
        w.var(static_cast<std::uint64_t>(std::max(resize.height, 0)));
    }
    w.var(replay.frameMillis.size());
    for (const std::uint16_t millis : replay.frameMillis) {
        w.var(millis);
    }
    w.u64(replay.finalHash);
    // The sum covers every byte before it, magic and format included, so nothing may be written
    // between here and the end but the sum itself.
    Fnv sum;
    sum.add(w.bytes().data(), w.bytes().size());
    w.u64(sum.value());
    // w.bytes() is a reference to a member, so without the move the return would copy the whole
    // string.
    return std::move(w.bytes());
}

// On an error load.replay keeps whatever was read up to then, so the error has to be looked at
// before the replay is used.
ReplayLoad decodeReplay(const std::string& bytes) {
    ReplayLoad load;
    // Magic, four bytes of format and eight of checksum are the least a file can have; taking 8
    // from the size further down relies on this.
    if (bytes.size() < kMagic.size() + 4 + 8 || bytes.compare(0, kMagic.size(), kMagic) != 0) {
        load.error = "not a replay file";
        return load;
    }
    Reader r(std::string_view(bytes).substr(kMagic.size()));
    // Judged before the checksum, so a file in another format is named as such and not reported as
    // damaged.
    if (const std::uint32_t format = r.u32(); format != kFormat) {
        load.error = "replay format " + std::to_string(format) + ", this build reads format " +
                     std::to_string(kFormat);
        return load;
    }
    Reader tail(std::string_view(bytes).substr(bytes.size() - 8));
    Fnv sum;
    // Everything but the sum's own eight bytes. A match says only that the bytes are as they were
    // summed, so the values are still checked one by one below.
    sum.add(bytes.data(), bytes.size() - 8);
    if (tail.u64() != sum.value()) {
        load.error = "the replay file is damaged (its checksum does not match)";
        return load;
    }
    Replay& replay = load.replay;
    ReplayHeader& h = replay.header;
    h.version = r.str();
    h.level = static_cast<int>(r.u32());
    h.freeMode = r.u8() != 0;
    h.vehicle = static_cast<int>(r.u32());
    h.platform = r.str();
    h.seed = r.u64();
    h.hostReward = r.str();
    h.autopilot = r.u8() != 0;
    h.seconds = r.f64();
    h.vehicleTuning = r.u64();
    const std::uint64_t files = r.var();
    // Stops one past the limit, so a huge count costs at most one extra file; `files` itself is
    // held against the limit in the header check.
    for (std::uint64_t i = 0; r.ok() && i < std::min(files, kMaxStartFiles + 1); ++i) {
        ReplayFile file;
        file.name = r.bytes(kMaxString);
        file.bytes = r.bytes(kMaxFileBytes);
        h.startFiles.push_back(std::move(file));
    }
    h.window = r.u8() != 0;
    const std::uint64_t wins = r.var();
    for (std::uint64_t i = 0; r.ok() && i < std::min<std::uint64_t>(wins, kLevelCount + 1); ++i) {
        ReplayWin win;
        // Clamped to one past the last level before it is narrowed: a huge number then stays out
        // of range and fails the check below instead of wrapping round to a valid level.
        win.level = static_cast<int>(std::min<std::uint64_t>(r.var(), kLevelCount + 1));
        win.seconds = r.f64();
        h.wins.push_back(win);
    }
    // The header starts a run: only what the command line itself would accept.
    const auto oneOf = [](const std::string& value, std::initializer_list<std::string_view> set) {
        return std::find(set.begin(), set.end(), value) != set.end();
    };
    // Level and vehicle are stored as unsigned 32-bit numbers, so 0xffffffff comes back as -1 and
    // is refused here. Zero passes for both.
    if (!r.ok() || h.level < 0 || h.level > kLevelCount || h.vehicle < 0 ||
        !oneOf(h.platform, {"", "vivo", "mi", "oppo"}) ||
        !oneOf(h.hostReward, {"ok", "fail", "none"}) || !std::isfinite(h.seconds) ||
        h.seconds < 0.0 || files > kMaxStartFiles ||
        !std::all_of(h.startFiles.begin(), h.startFiles.end(),
                     [](const ReplayFile& f) { return plainFileName(f.name); }) ||
        wins > kLevelCount || !std::all_of(h.wins.begin(), h.wins.end(), [](const ReplayWin& w) {
            return w.level >= 1 && w.level <= kLevelCount && std::isfinite(w.seconds);
        })) {
        load.error = "the replay file is damaged (its header is not a run)";
        return load;
    }
    const std::uint32_t count = r.u32();
    // Every event takes more than nine bytes: a larger count is a damaged file.
    if (count > r.left() / 9) {
        load.error = "the replay file is damaged (it holds fewer events than it says)";
        return load;
    }
    // Sized in one go, which the limit above makes affordable: with 90 bytes left, a count over
    // ten has already been refused.
    replay.events.resize(count);
    std::int64_t previous = 0;
    for (ReplayEvent& event : replay.events) {
        event.frame = static_cast<std::int64_t>(r.u64());
        // Equal frames pass, since several events can share one. As previous starts at 0, a stored
        // number that turned negative in the cast is refused too.
        if (event.frame < previous) {
            load.error = "the replay file is damaged (its events are out of order)";
            return load;
        }
        previous = event.frame;
        if (!readAction(r, event)) {
            load.error = "the replay file is damaged (an unknown event)";
            return load;
        }
    }
    // Every feed, resize and frame takes a byte or more.
    const auto countFits = [&](std::uint64_t n) { return r.ok() && n <= r.left(); };
    const std::uint64_t feeds = r.var();
    if (!countFits(feeds)) {
        load.error = "the replay file is damaged (it holds fewer inputs than it says)";
        return load;
    }
    previous = 0;
    Vec2 pointer(0.0f);
    // Grown as read, never sized by the count alone: a damaged count costs no memory.
    for (std::uint64_t i = 0; i < feeds && r.ok(); ++i) {
        ReplayFeed& feed = replay.feeds.emplace_back();
        // Each gap is cut to 32 bits, so it cannot be negative and the frames never run backwards;
        // the sum would need about 2^31 gaps to overflow.
        feed.frame = previous = previous + static_cast<std::int64_t>(r.var() & 0xffffffffu);
        if (!readFeed(r, feed.feed, pointer)) {
            load.error = "the replay file is damaged (an unknown input)";
            return load;
        }
    }
    previous = 0;
    const std::uint64_t resizes = r.var();
    if (!countFits(resizes)) {
        load.error = "the replay file is damaged (it holds fewer sizes than it says)";
        return load;
    }
    for (std::uint64_t i = 0; i < resizes && r.ok(); ++i) {
        ReplayResize& resize = replay.resizes.emplace_back();
        resize.frame = previous = previous + static_cast<std::int64_t>(r.var() & 0xffffffffu);
        // Clamped, not refused: a width of 70000 becomes 65536, which also keeps the narrowing to
        // int in range.
        resize.width = static_cast<int>(std::min<std::uint64_t>(r.var(), 1u << 16));
        resize.height = static_cast<int>(std::min<std::uint64_t>(r.var(), 1u << 16));
    }
    const std::uint64_t frames = r.var();
    if (!countFits(frames)) {
        load.error = "the replay file is damaged (it holds fewer frames than it says)";
        return load;
    }
    for (std::uint64_t i = 0; i < frames && r.ok(); ++i) {
        const std::uint64_t value = r.var();
        // The limit of 60000 lies below 65535, so a value that passes fits the sixteen bits it is
        // stored in.
        if (value > kMaxFrameMillis) {
            load.error = "the replay file is damaged (a frame longer than a minute)";
            return load;
        }
        replay.frameMillis.push_back(static_cast<std::uint16_t>(value));
    }
    replay.finalHash = r.u64();
    r.u64(); // the checksum, compared above
    // The loops above stop on a fault without setting an error, so it is reported here at the
    // latest. Bytes still left mean that the parts did not add up to the file, even if each could
    // be read.
    if (!r.ok() || r.left() != 0) {
        load.error = "the replay file is damaged (its length does not match)";
    }
    return load;
}

ReplayLoad loadReplay(const std::filesystem::path& file) {
    const auto bytes = serial::readFileBytes(file, kMaxReplayBytes);
    if (!bytes) {
        ReplayLoad load;
        load.error = bytes.error();
        return load;
    }
    return decodeReplay(std::string(bytes.value().begin(), bytes.value().end()));
}

std::string saveReplay(const std::filesystem::path& file, const Replay& replay) {
    const std::string bytes = encodeReplay(replay);
    const serial::Status written = serial::writeFileAtomically(
        file, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    // An empty string means the file was written.
    return written ? std::string() : written.error();
}

std::vector<ReplayFile> dataFolderFiles(const std::filesystem::path& folder) {
    std::vector<ReplayFile> files;
    std::error_code error;
    // With the error code, a folder that is missing or cannot be opened gives an empty list
    // instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // The skipped files do not count as a game's files, neither for a recording nor for the
        // test in plantStartFiles. On an error file_size gives the largest possible number, so a
        // file that cannot be measured is skipped as too large.
        if (!entry.is_regular_file(error) || name == "tarnwheel.lock" ||
            entry.path().extension() == ".ndjson" || entry.file_size(error) > kMaxFileBytes) {
            continue;
        }
        if (const auto bytes = serial::readFileBytes(entry.path(), kMaxFileBytes)) {
            files.push_back({name, std::string(bytes.value().begin(), bytes.value().end())});
        }
    }
    // Directories are listed in no fixed order; sorting gives the same list for the same files.
    std::sort(files.begin(), files.end(),
              [](const ReplayFile& a, const ReplayFile& b) { return a.name < b.name; });
    return files;
}

std::string plantStartFiles(const std::filesystem::path& folder,
                            const std::vector<ReplayFile>& files) {
    // A folder holding only files that dataFolderFiles skips, such as the lock file, still counts
    // as empty.
    if (!dataFolderFiles(folder).empty()) {
        return folder.string() +
               " already holds a game's files; a replay plays in a data folder of its own";
    }
    for (const ReplayFile& file : files) {
        const serial::Status written = serial::writeFileAtomically(
            folder / file.name,
            std::span(reinterpret_cast<const std::uint8_t*>(file.bytes.data()), file.bytes.size()));
        // Files planted before the failing one stay in the folder.
        if (!written) {
            return written.error();
        }
    }
    return {};
}

// Has to be called with rising frame numbers, as both indexes only move forward. The `<=` makes a
// call after skipped frames deliver everything that is due by then. Resizes go first, so pointer
// positions of the same frame arrive with the new screen size already set.
void ReplayFeeder::before(Engine& engine, std::int64_t frame) {
    for (; nextResize_ < replay_.resizes.size() && replay_.resizes[nextResize_].frame <= frame;
         ++nextResize_) {
        const ReplayResize& size = replay_.resizes[nextResize_];
        engine.setScreenSize(Vec2(static_cast<float>(size.width), static_cast<float>(size.height)));
    }
    for (; nextFeed_ < replay_.feeds.size() && replay_.feeds[nextFeed_].frame <= frame;
         ++nextFeed_) {
        engine.input().apply(replay_.feeds[nextFeed_].feed);
    }
}

std::uint64_t stateHash(const Engine& engine, const SceneObject* leaveOut) {
    Fnv hash;
    for (const SceneObject* root : engine.roots()) {
        // leaveOut is compared with the roots alone: a root is dropped with its whole tree, a
        // child passed here would still be hashed, and null leaves nothing out.
        if (root != leaveOut) {
            hashObject(hash, *root);
        }
    }
    return hash.value();
}

} // namespace tw::app
