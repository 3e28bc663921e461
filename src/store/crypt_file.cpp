#include "store/crypt_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <vector>

#include "store/cp1252.h"
#include "store/errors.h"
#include "store/platform.h"

namespace {

// The generator after `steps` draws as one affine map of the state, so a
// group of draws can be computed side by side instead of one after another.
struct TGeneratorJump {
    std::uint32_t multiplier = 1;
    std::uint32_t increment = 0;

    constexpr std::uint32_t Apply(std::uint32_t state) const {
        return state * multiplier + increment;
    }
};

constexpr TGeneratorJump JumpOf(unsigned steps) {
    TGeneratorJump jump;
    for (unsigned i = 0; i < steps; ++i) {
        jump.multiplier *= TCryptFile::GeneratorMultiplier;
        jump.increment =
            jump.increment * TCryptFile::GeneratorMultiplier + TCryptFile::GeneratorIncrement;
    }
    return jump;
}

constexpr unsigned GroupSize = 8;

constexpr std::array<TGeneratorJump, GroupSize + 1> GroupJumps = [] {
    std::array<TGeneratorJump, GroupSize + 1> jumps{};
    for (unsigned i = 0; i <= GroupSize; ++i) {
        jumps[i] = JumpOf(i);
    }
    return jumps;
}();

// The draw that belongs to a freshly advanced state: 0..9.
constexpr unsigned char Draw(std::uint32_t state) {
    return static_cast<unsigned char>((std::uint64_t{state} * 10) >> 32);
}

// Shifts `size` bytes by the draws of the generator that stands at `state`
// and returns its state after the last draw. The draws run on across calls,
// so block boundaries do not show in the result.
template <bool Subtract>
std::uint32_t ShiftBytes(unsigned char* bytes, std::size_t size, std::uint32_t state) {
    auto shift = [](unsigned char& byte, std::uint32_t drawState) {
        const unsigned char d = Draw(drawState);
        byte = static_cast<unsigned char>(Subtract ? byte - d : byte + d);
    };
    std::size_t i = 0;
    for (; i + GroupSize <= size; i += GroupSize) {
#pragma GCC unroll 8
        for (unsigned k = 0; k < GroupSize; ++k) {
            shift(bytes[i + k], GroupJumps[k + 1].Apply(state));
        }
        state = GroupJumps[GroupSize].Apply(state);
    }
    for (; i < size; ++i) {
        state = GroupJumps[1].Apply(state);
        shift(bytes[i], state);
    }
    return state;
}

// A file descriptor closed when it goes out of scope.
class TFileHandle {
  public:
    explicit TFileHandle(int fd) : fd_(fd) {}
    ~TFileHandle() { Close(); }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    explicit operator bool() const { return fd_ >= 0; }
    int Get() const { return fd_; }

    bool Close() {
        const bool closed = fd_ < 0 || ::close(fd_) == 0;
        fd_ = -1;
        return closed;
    }

  private:
    int fd_;
};

// Bytes read, 0 at the end of the file, -1 on failure.
ssize_t ReadSome(int fd, unsigned char* buffer, std::size_t size) {
    ssize_t n;
    do {
        n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

// Fills `buffer` unless the file ends first; the number of bytes read or -1.
ssize_t ReadFull(int fd, unsigned char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ReadSome(fd, buffer + done, size - done);
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

bool WriteAll(int fd, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Everything up to and including the last "/"; empty for a bare name.
std::string DirectoryPart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNamePart(const std::string& path) {
    return path.substr(DirectoryPart(path).size());
}

bool FileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// Makes a finished rename survive a crash.
void FlushDirectoryOf(const std::string& path) {
    const std::string directory = DirectoryPart(path);
    TFileHandle handle(::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_CLOEXEC));
    if (handle) {
        ::fsync(handle.Get());
    }
}

std::string OverwriteQuestion(const std::string& target) {
    return "El fichero que quiere grabar : " + FileNamePart(target) +
           "\rya existe.\rLos datos se perderan.\r\r\u00BFContinuar?";
}

std::array<unsigned char, 4> LittleEndian(std::uint32_t value) {
    return {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
}

std::int32_t ParseIntKey(const char* text) {
    std::int64_t value = 0;
    const std::string_view digits(text);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() ||
        value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw TCryptSettingError("Value not allowed");
    }
    return static_cast<std::int32_t>(value);
}

TDataFileResults RunOverDataFiles(TCryptFile& cryp, TCryptResult (TCryptFile::*run)()) {
    TDataFileResults results{};
    for (std::size_t i = 0; i < ScrambleOrder.size(); ++i) {
        cryp.Infile = std::string(DataFileName(ScrambleOrder[i]));
        cryp.Outfile = cryp.Infile;
        results[i] = (cryp.*run)();
    }
    return results;
}

}  // namespace

TCryptFile::TCryptFile() : password_(DefaultPassword), intKey_(DefaultIntKey) {}

void TCryptFile::SetPassword(const std::string& password) {
    if (password.size() > 4) {
        throw TCryptSettingError("Max. length 4 characters");
    }
    password_ = password;
}

void TCryptFile::SetIntKey(std::int32_t key) {
    if (key == 0 || key == -1) {
        throw TCryptSettingError("Value not allowed");
    }
    intKey_ = key;
}

std::uint32_t TCryptFile::DeriveSeed() const {
    if (password_.empty()) {
        return DefaultSeed;
    }
    std::uint32_t seed = 0;
    for (std::size_t i = 0; i < password_.size(); ++i) {
        seed |= std::uint32_t{static_cast<unsigned char>(password_[i])} << (8 * i);
    }
    return seed;
}

std::uint32_t TCryptFile::CheckValue() const {
    return DeriveSeed() + static_cast<std::uint32_t>(intKey_);
}

TCryptResult TCryptFile::Scramble() {
    return Run(TDirection::Scramble);
}
TCryptResult TCryptFile::Unscramble() {
    return Run(TDirection::Unscramble);
}

int TCryptFile::PrepareTarget(TCryptResult& ending) {
    inPlace_ = Infile == Outfile;
    if (inPlace_) {
        Outfile = DirectoryPart(Outfile) + TemporaryName;
    } else if (FileExists(Outfile) &&
               !(ConfirmOverwrite && ConfirmOverwrite(OverwriteQuestion(Outfile)))) {
        ending = TCryptResult::Declined;
        return -1;
    }
    // No truncation: an existing target keeps its content until the run
    // writes to it, and is cut to the written length at the end.
    const int target = ::open(Outfile.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    ending = TCryptResult::Failed;
    return target;
}

TCryptResult TCryptFile::Run(TDirection direction) {
    // An in-place run writes a temporary beside the file and renames it over
    // the file only once it is complete and flushed, so a crash leaves the
    // old file or the new one.
    TCryptResult ending = TCryptResult::Failed;
    TFileHandle target(PrepareTarget(ending));
    if (!target) {
        return ending;
    }
    auto endRun = [&](TCryptResult result) {
        target.Close();
        if (inPlace_) {
            ::unlink(Outfile.c_str());
        }
        return result;
    };

    TFileHandle source(::open(Infile.c_str(), O_RDONLY | O_CLOEXEC));
    if (!source) {
        return endRun(TCryptResult::NoSource);
    }
    const std::uint32_t seed = DeriveSeed();
    const std::array<unsigned char, 4> check = LittleEndian(CheckValue());
    if (direction == TDirection::Scramble) {
        if (!WriteAll(target.Get(), check.data(), check.size())) {
            return endRun(TCryptResult::Failed);
        }
    } else {
        std::array<unsigned char, 4> found;
        const ssize_t n = ReadFull(source.Get(), found.data(), found.size());
        if (n < 0) {
            return endRun(TCryptResult::Failed);
        }
        if (n < 4 || found != check) {
            return endRun(TCryptResult::NotScrambled);
        }
    }

    std::vector<unsigned char> buffer(BlockSize);
    std::uint32_t state = seed;
    off_t written = direction == TDirection::Scramble ? 4 : 0;
    for (;;) {
        const ssize_t n = ReadSome(source.Get(), buffer.data(), buffer.size());
        if (n < 0) {
            return endRun(TCryptResult::Failed);
        }
        if (n == 0) {
            break;
        }
        const auto size = static_cast<std::size_t>(n);
        state = direction == TDirection::Scramble ? ShiftBytes<false>(buffer.data(), size, state)
                                                  : ShiftBytes<true>(buffer.data(), size, state);
        if (!WriteAll(target.Get(), buffer.data(), size)) {
            return endRun(TCryptResult::Failed);
        }
        written += n;
    }
    if (::ftruncate(target.Get(), written) != 0) {
        return endRun(TCryptResult::Failed);
    }
    if (!inPlace_) {
        return target.Close() ? TCryptResult::Done : TCryptResult::Failed;
    }

    struct stat sourceInfo;
    if (::fstat(source.Get(), &sourceInfo) == 0) {
        ::fchmod(target.Get(), sourceInfo.st_mode & 07777);
    }
    if (::fsync(target.Get()) != 0 || !target.Close() ||
        ::rename(Outfile.c_str(), Infile.c_str()) != 0) {
        return endRun(TCryptResult::Failed);
    }
    FlushDirectoryOf(Infile);
    return TCryptResult::Done;
}

TCryptFile MakeProgramCryptFile() {
    TCryptFile cryp;
    if (const char* key = std::getenv("DISCOTARIO_INTKEY")) {
        cryp.SetIntKey(ParseIntKey(key));
    }
    if (const char* password = std::getenv("DISCOTARIO_PASSWORD")) {
        const auto bytes = Utf8ToCp1252(password);
        if (!bytes) {
            throw TCryptSettingError("Value not allowed");
        }
        cryp.SetPassword(*bytes);
    }
    return cryp;
}

TDataFileResults UnscrambleDataFiles(TCryptFile& cryp) {
    return RunOverDataFiles(cryp, &TCryptFile::Unscramble);
}
TDataFileResults ScrambleDataFiles(TCryptFile& cryp) {
    return RunOverDataFiles(cryp, &TCryptFile::Scramble);
}
