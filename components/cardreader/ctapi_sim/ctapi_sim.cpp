// The simulated terminal: CT-API entry points, slots, injected faults, the in-process control API
// and the control folder through which another process (scripts/demo-card) puts cards in.

#include "components/cardreader/ctapi_sim/ctapi_sim.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "components/cardreader/ctapi.h"
#include "components/cardreader/ctapi_sim/sim_card.h"
#include "components/cardreader/ctapi_sim/sim_demo_cards.h"

extern "C" {
// C linkage keeps these names unmangled: CTAPILibrary::Acquire looks them up with dlsym by exactly
// these strings and refuses a library that lacks one.
CTSIM_EXPORT signed char CT_init(unsigned short ctn, unsigned short pn);
CTSIM_EXPORT signed char CT_data(unsigned short ctn, unsigned char* dad, unsigned char* sad, unsigned short lenc,
                                 unsigned char* command, unsigned short* lenr, unsigned char* response);
CTSIM_EXPORT signed char CT_close(unsigned short ctn);
}

namespace {

constexpr int SlotCount = 2;
constexpr size_t LogLimit = 2000;

// A planned disturbance of one call. For data calls rc wins over sw, and both keep the command
// from running; short and long let it run and only bend the reply, short before long. A delay goes
// with any of them. Init and close calls act on rc alone, so a fault without it is used up there
// with no effect.
struct Fault {
    std::string call = "data";
    // A prefix of the command; left empty it fits every command.
    Bytes match;
    int skip = 0;
    int count = 1; // 0: for ever
    std::optional<int> rc;
    std::optional<uint16_t> sw;
    std::optional<int> shortLength;
    std::optional<int> longLength;
    int delayMs = 0;
};

struct Slot {
    std::optional<SimCard> card;
    // Set by REQUEST ICC and needed for card commands. Inserting, removing or ejecting a card,
    // RESET CT and CT_close take it back.
    bool active = false;
};

// An entry comes into being with the first insert, remove, fault, clear or CT_init for its number,
// so cards and faults can be laid out before the host connects. CT_close leaves cards, faults and
// log in place; a reset drops the entry and the connection with it.
struct Terminal {
    bool open = false;
    std::array<Slot, SlotCount> slots;
    std::deque<Fault> faults;
    std::deque<std::string> log;
};

// Guards g_terminals and the time of the last look in pollControlDir. The exported functions take
// it; helpers that touch terminals expect it held and must not lock it again, as std::mutex is not
// recursive.
std::mutex g_lock;
std::map<unsigned short, Terminal> g_terminals;
// Any value switches tracing on, even an empty one; it is read once, when the library loads.
bool g_trace = std::getenv("MOVANTA_CTSIM_TRACE") != nullptr;

// ---------------------------------------------------------------- faults

std::optional<Fault> parseFault(const std::string& options, std::string* error)
{
    Fault fault;
    std::istringstream words(options);
    std::string word;
    // stoi and stoul throw on text that does not start with a number or is out of range, so one
    // handler covers bad numbers, unknown keys and words without '='. The word being read then is
    // the one reported.
    try {
        while (words >> word) {
            const size_t eq = word.find('=');
            if (eq == std::string::npos)
                throw std::invalid_argument(word);
            const std::string key = word.substr(0, eq);
            const std::string value = word.substr(eq + 1);
            if (key == "call") {
                if (value != "init" && value != "data" && value != "close")
                    throw std::invalid_argument(word);
                fault.call = value;
            } else if (key == "match") {
                const auto bytes = ParseHex(value);
                if (!bytes)
                    throw std::invalid_argument(word);
                fault.match = *bytes;
            } else if (key == "skip") {
                fault.skip = std::stoi(value);
            } else if (key == "count") {
                fault.count = std::stoi(value);
            } else if (key == "rc") {
                fault.rc = std::stoi(value);
            } else if (key == "sw") {
                // Hexadecimal without a prefix: sw=6A82 gives 0x6A82.
                fault.sw = static_cast<uint16_t>(std::stoul(value, nullptr, 16));
            } else if (key == "short") {
                // 0 or 1 byte, either of which is too short to hold the two-byte status word.
                fault.shortLength = std::clamp(std::stoi(value), 0, 1);
            } else if (key == "long") {
                // At least the two status bytes, at most what the unsigned short behind lenr can
                // carry.
                fault.longLength = std::clamp(std::stoi(value), 2, 65535);
            } else if (key == "delay") {
                fault.delayMs = std::clamp(std::stoi(value), 0, 60000);
            } else {
                throw std::invalid_argument(word);
            }
        }
    } catch (const std::exception&) {
        if (error)
            *error = "ungültige Fehlerangabe: " + word;
        return std::nullopt;
    }
    return fault;
}

// The first fault that fires for this call; counts it down.
std::optional<Fault> takeFault(Terminal& terminal, const std::string& call, const uint8_t* command, size_t length)
{
    // Faults are tried in the order they were added. With skip=1 count=2 rc=-8 the first matching
    // call passes, the second and third fail with -8, and then the fault is gone.
    for (auto it = terminal.faults.begin(); it != terminal.faults.end(); ++it) {
        if (it->call != call)
            continue;
        // The length test comes first so that std::equal never reads past the command. Init and
        // close pass a null command of length 0, which only an empty match lets through.
        if (it->match.size() > length || !std::equal(it->match.begin(), it->match.end(), command))
            continue;
        if (it->skip > 0) {
            --it->skip;
            // The search goes on after a skip, so a later fault in the queue may still fire on
            // this same call.
            continue;
        }
        // Copied because the erase below destroys the element.
        Fault fired = *it;
        if (it->count > 0 && --it->count == 0)
            terminal.faults.erase(it);
        return fired;
    }
    return std::nullopt;
}

std::optional<Fault> takeFault(unsigned short ctn, const std::string& call)
{
    // Uses find and not [], so that merely asking does not create a terminal.
    auto it = g_terminals.find(ctn);
    return it == g_terminals.end() ? std::nullopt : takeFault(it->second, call, nullptr, 0);
}

// ---------------------------------------------------------------- terminal commands

Bytes terminalCommand(Terminal& terminal, const uint8_t* c, size_t length)
{
    if (length < 4)
        return StatusWord(0x6700);
    if (c[0] != 0x20)
        return StatusWord(0x6E00);
    const int slot = c[2];
    switch (c[1]) {
    case 0x11: // RESET CT
        if (c[2] != 0x00)
            return StatusWord(0x6A00);
        // Cards stay in their slots but each needs a new REQUEST ICC.
        for (Slot& s : terminal.slots)
            s.active = false;
        return StatusWord(0x9000);
    case 0x12: { // REQUEST ICC
        if (slot < 1 || slot > SlotCount)
            return StatusWord(0x6A00);
        Slot& s = terminal.slots[slot - 1];
        if (!s.card)
            return StatusWord(0x6200);
        // A repeated request leaves the card's state alone: activate() runs only on the step from
        // inactive to active.
        if (s.active)
            return StatusWord(0x6201);
        s.active = true;
        s.card->activate();
        return StatusWord(s.card->kind() == SimCard::Kind::Memory ? 0x9000 : 0x9001);
    }
    case 0x13: { // GET STATUS, ICC status object
        if (c[3] != 0x80)
            return StatusWord(0x6A00);
        // One byte per slot follows the tag and the count. With an active card in slot 1 and slot
        // 2 empty the reply is 80 02 05 00 90 00.
        Bytes reply{0x80, SlotCount};
        for (const Slot& s : terminal.slots)
            reply.push_back(!s.card ? 0x00 : (s.active ? 0x05 : 0x01));
        reply.push_back(0x90);
        reply.push_back(0x00);
        return reply;
    }
    case 0x15: { // EJECT ICC
        if (slot < 1 || slot > SlotCount)
            return StatusWord(0x6A00);
        Slot& s = terminal.slots[slot - 1];
        // The card stays in the slot and only goes inactive, so the next card command gets 64A2
        // until REQUEST ICC runs again. Taking the card out is left to the control side.
        s.active = false;
        return StatusWord(s.card ? 0x9000 : 0x9001);
    }
    default:
        return StatusWord(0x6D00);
    }
}

Bytes cardCommand(Terminal& terminal, int slot, const uint8_t* c, size_t length)
{
    if (slot < 1 || slot > SlotCount)
        return StatusWord(0x6A00);
    Slot& s = terminal.slots[slot - 1];
    if (!s.card)
        return StatusWord(0x64A1);
    if (!s.active)
        return StatusWord(0x64A2);
    return s.card->command(c, length);
}

void writeLog(Terminal& terminal, unsigned char dad, const uint8_t* command, size_t length)
{
    std::string line = std::to_string(dad) + ":" + ToHex(command, length);
    if (g_trace)
        std::fprintf(stderr, "ctapi_sim: %s\n", line.c_str());
    terminal.log.push_back(std::move(line));
    // The oldest line makes room, so long polling cannot grow the log without end.
    if (terminal.log.size() > LogLimit)
        terminal.log.pop_front();
}

// ---------------------------------------------------------------- control

std::string loadImage(const std::string& image, std::string* error)
{
    if (image.rfind("demo:", 0) == 0) {
        const std::string rest = image.substr(5);
        // Only the first colon splits: "demo:a:b=c:d" gives the name "a" and the options "b=c:d".
        const size_t colon = rest.find(':');
        return DemoCardImage(rest.substr(0, colon), colon == std::string::npos ? "" : rest.substr(colon + 1), error);
    }
    // A line break or a leading "type " marks the string as the image text itself; anything else
    // is taken as a file path.
    if (image.find('\n') != std::string::npos || image.rfind("type ", 0) == 0)
        return image;
    std::ifstream file(image);
    if (!file) {
        if (error)
            *error = "Kartenabbild nicht lesbar: " + image;
        return {};
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

int insertCard(unsigned short ctn, int slot, const std::string& image, std::string* message)
{
    if (slot < 1 || slot > SlotCount) {
        *message = "Slot " + std::to_string(slot) + " gibt es nicht (1 bis " + std::to_string(SlotCount) + ")";
        return -1;
    }
    std::string error;
    const std::string text = loadImage(image, &error);
    std::optional<SimCard> card = text.empty() ? std::nullopt : SimCard::FromImage(text, &error);
    if (!card) {
        *message = error;
        return -1;
    }
    // A one-line source, such as a path or demo name, serves as the label, cut to 60 bytes.
    // Multi-line image text is no use as one and leaves the card's label as it is.
    if (image.rfind("demo:", 0) == 0 || image.find('\n') == std::string::npos)
        card->setLabel(image.size() > 60 ? image.substr(0, 60) : image);
    // A card already in the slot is replaced. The new one starts inactive, so the host has to
    // request it even if the old one was in use.
    Slot& s = g_terminals[ctn].slots[slot - 1];
    s.card = std::move(card);
    s.active = false;
    *message = "Karte in Terminal " + std::to_string(ctn) + ", Slot " + std::to_string(slot) +
               " eingelegt: " + s.card->description();
    return 0;
}

int runCommand(const std::string& line, std::string* message)
{
    std::istringstream words(line);
    std::string verb;
    // Blank lines and # comments succeed with an empty message, which pollControlDir leaves out of
    // the answer.
    if (!(words >> verb) || verb[0] == '#') {
        message->clear();
        return 0;
    }
    if (verb == "reset") {
        g_terminals.clear();
        *message = "Simulator zurückgesetzt";
        return 0;
    }
    // Read into a long so that -1 or 70000 arrives intact and is refused by the range check, not
    // wrapped into another terminal's number.
    long ctn = -1;
    words >> ctn;
    if (!words || ctn < 0 || ctn > 0xFFFF) {
        *message = "Terminalnummer fehlt: " + line;
        return -1;
    }
    const auto terminal = static_cast<unsigned short>(ctn);
    if (verb == "insert" || verb == "remove") {
        int slot = 0;
        words >> slot;
        if (!words) {
            *message = "Slot fehlt: " + line;
            return -1;
        }
        if (verb == "insert") {
            std::string image;
            // Takes the rest of the line, so paths may contain spaces. With nothing left the image
            // stays empty and insertCard fails on it.
            std::getline(words >> std::ws, image);
            return insertCard(terminal, slot, image, message);
        }
        if (slot < 1 || slot > SlotCount) {
            *message = "Slot " + std::to_string(slot) + " gibt es nicht";
            return -1;
        }
        Slot& s = g_terminals[terminal].slots[slot - 1];
        // Kept before the reset for the message only: emptying an empty slot counts as success
        // too.
        const bool had = s.card.has_value();
        s.card.reset();
        s.active = false;
        *message = had ? "Karte aus Terminal " + std::to_string(ctn) + ", Slot " + std::to_string(slot) + " entnommen"
                       : "Terminal " + std::to_string(ctn) + ", Slot " + std::to_string(slot) + " war leer";
        return 0;
    }
    if (verb == "fault") {
        std::string options;
        // The leading blank stays in options; parseFault skips it and the message below relies on
        // it as its separator.
        std::getline(words, options);
        std::optional<Fault> fault = parseFault(options, message);
        if (!fault)
            return -1;
        g_terminals[terminal].faults.push_back(*fault);
        *message = "Fehler für Terminal " + std::to_string(ctn) + " vorgemerkt:" + options;
        return 0;
    }
    if (verb == "clear") {
        g_terminals[terminal].faults.clear();
        *message = "Fehler für Terminal " + std::to_string(ctn) + " gelöscht";
        return 0;
    }
    *message = "unbekannter Befehl: " + verb;
    return -1;
}

// ---- control folder: command files "*.cmd" are run in name order, answered in "*.out"

std::string controlDir()
{
    if (const char* dir = std::getenv("MOVANTA_CTSIM_DIR"); dir && *dir)
        return dir;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/movanta-ctsim";
    // The user id keeps the folders of several users on one machine apart.
    return "/tmp/movanta-ctsim-" + std::to_string(getuid());
}

// Only a folder of our own that nobody else can write into.
bool usableDir(const std::string& dir)
{
    struct stat st {};
    // lstat does not follow a symbolic link, so a link to a folder fails the S_ISDIR test below.
    if (lstat(dir.c_str(), &st) != 0) {
        if (mkdir(dir.c_str(), 0700) != 0 || lstat(dir.c_str(), &st) != 0)
            return false;
    }
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

void writeFileAtomically(const std::string& path, const std::string& text)
{
    // Written aside and then renamed, so a process waiting for the file sees it whole or not at
    // all. After a failed write the temporary file goes and an earlier target stays.
    const std::string temporary = path + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    if (written)
        rename(temporary.c_str(), path.c_str());
    else
        unlink(temporary.c_str());
}

std::string statusText()
{
    std::string text;
    for (const auto& [ctn, terminal] : g_terminals) {
        for (int i = 0; i < SlotCount; ++i) {
            const Slot& s = terminal.slots[i];
            text += "Terminal " + std::to_string(ctn) + (terminal.open ? " (verbunden)" : " (nicht verbunden)") +
                    ", Slot " + std::to_string(i + 1) + ": " +
                    (s.card ? s.card->description() + (s.active ? " (aktiv)" : "") : std::string("leer")) + "\n";
        }
    }
    return text;
}

// There is no thread of its own: CT_init and CT_data call this with g_lock held, so a command file
// waits until the host makes one of those calls.
void pollControlDir()
{
    using Clock = std::chrono::steady_clock;
    static Clock::time_point lastLook;
    const Clock::time_point now = Clock::now();
    // Looks at most every 20 ms, so a fast poll does not read the folder on each call.
    if (now - lastLook < std::chrono::milliseconds(20))
        return;
    lastLook = now;

    const std::string dir = controlDir();
    if (!usableDir(dir))
        return;
    // Names are gathered before any command runs, because the loop below deletes and creates files
    // in the same folder.
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d)) {
            const std::string name = entry->d_name;
            // A file counts as complete once its name ends in .cmd, so a writer has to rename it
            // into place.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".cmd") == 0)
                names.push_back(name);
        }
        closedir(d);
    }
    // Order is by bytes, not by number: "10.cmd" runs before "2.cmd".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = dir + "/" + name;
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW);
        if (fd < 0)
            continue;
        std::string text;
        char buffer[4096];
        ssize_t n;
        // Stops taking in text at about 1 MiB; what is left of a larger file is dropped with it.
        while ((n = read(fd, buffer, sizeof buffer)) > 0 && text.size() < (1u << 20))
            text.append(buffer, static_cast<size_t>(n));
        close(fd);
        // Deleted before its lines run, so the next look does not run them again.
        unlink(path.c_str());
        std::string answer;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            std::string message;
            const int rc = runCommand(line, &message);
            if (!message.empty())
                answer += (rc == 0 ? "OK: " : "Fehler: ") + message + "\n";
        }
        // "x.cmd" is answered in "x.out", which appears only after all lines have run.
        writeFileAtomically(path.substr(0, path.size() - 4) + ".out", answer);
    }
    // Written only after a look that found command files; a connect or close by the host alone
    // does not refresh it.
    if (!names.empty())
        writeFileAtomically(dir + "/status", statusText());
}

} // namespace

// ---------------------------------------------------------------- CT-API

signed char CT_init(unsigned short ctn, unsigned short)
{
    std::lock_guard<std::mutex> guard(g_lock);
    pollControlDir();
    // Comes before the entry is touched, so a failed init leaves the terminal closed and a later
    // CT_init can succeed.
    if (auto fault = takeFault(ctn, "init"); fault && fault->rc)
        return static_cast<signed char>(*fault->rc);
    Terminal& terminal = g_terminals[ctn];
    if (terminal.open)
        return CTAPI_ERR_INVALID;
    terminal.open = true;
    return CTAPI_OK;
}

signed char CT_close(unsigned short ctn)
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (auto fault = takeFault(ctn, "close"); fault && fault->rc)
        return static_cast<signed char>(*fault->rc);
    auto it = g_terminals.find(ctn);
    if (it == g_terminals.end() || !it->second.open)
        return CTAPI_ERR_INVALID;
    it->second.open = false;
    // Cards remain in their slots across a close, but after the next CT_init they must be
    // requested again.
    for (Slot& s : it->second.slots)
        s.active = false;
    return CTAPI_OK;
}

signed char CT_data(unsigned short ctn, unsigned char* dad, unsigned char* sad, unsigned short lenc,
                    unsigned char* command, unsigned short* lenr, unsigned char* response)
{
    if (!dad || !sad || !lenr || (lenc > 0 && !command) || (*lenr > 0 && !response))
        return CTAPI_ERR_INVALID;
    std::optional<Fault> fault;
    Bytes reply;
    // Kept because *dad is overwritten on success: the reply goes to the host address, and *sad
    // then names the side that answered.
    const unsigned char target = *dad;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        // Has to run before the lookup: a reset command in the folder clears g_terminals and would
        // leave an iterator or reference taken earlier dangling.
        pollControlDir();
        auto it = g_terminals.find(ctn);
        if (it == g_terminals.end() || !it->second.open)
            return CTAPI_ERR_INVALID;
        Terminal& terminal = it->second;
        // Logged before the faults are looked at, so commands that a fault swallows show up as
        // well.
        writeLog(terminal, target, command, lenc);
        fault = takeFault(terminal, "data", command, lenc);
        if (fault && fault->rc) {
            // the command never reaches the terminal
        } else if (fault && fault->sw) {
            reply = StatusWord(*fault->sw);
        } else if (target == CTAPI_ADDR_CT) {
            reply = terminalCommand(terminal, command, lenc);
        } else if (target == CTAPI_ADDR_ICC1 || target >= 2) {
            // Address 0 means slot 1 and address 2 means slot 2, since 1 is the terminal itself.
            // Higher addresses go through as slot numbers and get 6A00 from cardCommand.
            reply = cardCommand(terminal, target == CTAPI_ADDR_ICC1 ? 1 : target, command, lenc);
        }
    }
    // Sleeps after g_lock is released, so a slow terminal holds up neither the others nor the
    // control functions. The command has already had its effect by then.
    if (fault && fault->delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
    if (fault && fault->rc)
        return static_cast<signed char>(*fault->rc);

    // With neither short nor an effective long, a reply larger than the caller's buffer gives
    // CTAPI_ERR_MEMORY, a length of 0 and no copied bytes, though the command has run.
    size_t reported = reply.size();
    if (fault && fault->shortLength) {
        reply.resize(static_cast<size_t>(*fault->shortLength));
        reported = reply.size();
    } else if (fault && fault->longLength && static_cast<size_t>(*fault->longLength) > reply.size()) {
        // A faulty driver: padding before the status word, and the length claimed even past the buffer.
        reply.insert(reply.end() - 2, static_cast<size_t>(*fault->longLength) - reply.size(), 0x00);
        reported = reply.size();
        // The copy ends at the caller's buffer while the reported length does not. With long=300,
        // a two-byte reply and a buffer of 258, 298 zeros are put in, 258 bytes are copied and
        // *lenr says 300, so the status word is not among the copied bytes.
        const size_t written = std::min<size_t>(reply.size(), *lenr);
        std::memcpy(response, reply.data(), written);
        *lenr = static_cast<unsigned short>(reported);
        *dad = CTAPI_ADDR_HOST;
        *sad = target;
        return CTAPI_OK;
    } else if (reply.size() > *lenr) {
        *lenr = 0;
        return CTAPI_ERR_MEMORY;
    }
    if (!reply.empty())
        std::memcpy(response, reply.data(), reply.size());
    *lenr = static_cast<unsigned short>(reported);
    *dad = CTAPI_ADDR_HOST;
    *sad = target;
    return CTAPI_OK;
}

// ---------------------------------------------------------------- control API

int ctsim_reset(void)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_terminals.clear();
    return 0;
}

int ctsim_command(const char* line)
{
    if (!line)
        return -1;
    std::lock_guard<std::mutex> guard(g_lock);
    std::string message;
    // The text of the message is dropped; callers get only 0 or -1.
    return runCommand(line, &message);
}

int ctsim_insert_card(unsigned short ctn, int slot, const char* image)
{
    if (!image)
        return -1;
    std::lock_guard<std::mutex> guard(g_lock);
    std::string message;
    // The reason for a refusal reaches the caller only through the trace on stderr.
    const int rc = insertCard(ctn, slot, image, &message);
    if (rc != 0 && g_trace)
        std::fprintf(stderr, "ctapi_sim: %s\n", message.c_str());
    return rc;
}

int ctsim_remove_card(unsigned short ctn, int slot)
{
    std::lock_guard<std::mutex> guard(g_lock);
    std::string message;
    // Goes through the text command, so the slot check is the same and an empty slot also answers
    // 0.
    return runCommand("remove " + std::to_string(ctn) + " " + std::to_string(slot), &message);
}

int ctsim_inject_fault(unsigned short ctn, const char* options)
{
    if (!options)
        return -1;
    std::lock_guard<std::mutex> guard(g_lock);
    std::optional<Fault> fault = parseFault(options, nullptr);
    if (!fault)
        return -1;
    // Creates the terminal if needed, which lets a fault wait for the very first CT_init.
    g_terminals[ctn].faults.push_back(*fault);
    return 0;
}

int ctsim_card_memory(unsigned short ctn, int slot, unsigned char* buffer, int size)
{
    std::lock_guard<std::mutex> guard(g_lock);
    auto it = g_terminals.find(ctn);
    if (it == g_terminals.end() || slot < 1 || slot > SlotCount || !buffer || size < 0)
        return -1;
    const Slot& s = it->second.slots[slot - 1];
    if (!s.card || s.card->kind() != SimCard::Kind::Memory)
        return -1;
    // The smaller of buffer and card memory is copied, and that count is returned; -1 stands for
    // no terminal, no card or a processor card.
    const int n = std::min(size, static_cast<int>(s.card->memory().size()));
    std::memcpy(buffer, s.card->memory().data(), static_cast<size_t>(n));
    return n;
}

int ctsim_command_log(unsigned short ctn, char* buffer, int size)
{
    std::lock_guard<std::mutex> guard(g_lock);
    std::string text;
    if (auto it = g_terminals.find(ctn); it != g_terminals.end())
        for (const std::string& line : it->second.log)
            text += line + "\n";
    if (buffer && size > 0) {
        // One byte is kept for the terminator. With 10 characters of log and size 5, 4 are copied
        // and 10 is returned, so a call with a null buffer tells the length; the log may grow
        // before the next call.
        const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int>(text.size());
}
