// Prints how fast the store serves a main-list load, a save and a delete, how
// fast files are scrambled, and how much memory a list load takes.
//
//   bench_store [DISK_DIRECTORY]
//
// Files go to a fresh directory below DISK_DIRECTORY (default /tmp) and, to
// show the cost without the disk flush, below /dev/shm.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "heap_counter.h"
#include "platform_file_generator.h"
#include "store/cp1252.h"
#include "store/crypt_file.h"
#include "store/data_folder.h"
#include "store/platform_file.h"
#include "store/profile_text.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Every benchmark below reads and writes only this platform's data file, under the bare name from
// DataFileName, so EnterDirectory alone decides whether that work hits the disk or memory.
constexpr TPlatform BenchPlatform = TPlatform::plPlayStation;

// Keeps results alive so the compiler cannot drop the work.
std::size_t sink = 0;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Times of repeated runs. On a machine shared with other work the best run
// shows the cost of the work itself, the median what a user would see.
class TSamples {
  public:
    void Add(double milliseconds) { times_.push_back(milliseconds); }
    double Best() const { return *std::min_element(times_.begin(), times_.end()); }
    // Needs at least one sample, as does Best; every caller adds one per run. It sorts a copy so
    // the object stays const, and for an even count it takes the upper middle value: samples 1, 2,
    // 3, 4 give 3. The run counts used here (41, 21, 15, 5, 3, 1) are odd, so the result is the
    // true middle.
    double Median() const {
        std::vector<double> sorted = times_;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }

  private:
    std::vector<double> times_;
};

// Wall time on the steady clock, so it takes in waits for the disk flush and for a free core, and
// clock adjustments during a run cannot skew it.
template <class Work>
double TimeMilliseconds(Work&& work) {
    const auto start = Clock::now();
    work();
    return Milliseconds(Clock::now() - start);
}

// User plus system time of this process: apart from waiting for a core.
double CpuMilliseconds() {
    // RUSAGE_SELF sums every thread of the process, counting kernel work such as copying pages but
    // not time spent blocked on the device.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Truncating makes a smaller generated file fully replace a larger one written by the step before.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A fresh directory, removed again when the benchmark ends.
class TBenchDirectory {
  public:
    // mkdtemp fills in the XXXXXX of the buffer in place, so the buffer then holds the created
    // name; when it fails, path_ stays empty, which main checks and the destructor skips.
    explicit TBenchDirectory(const fs::path& parent) {
        std::string pattern = (parent / "bench_store.XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            path_ = pattern;
        }
    }
    ~TBenchDirectory() {
        if (!path_.empty()) {
            fs::remove_all(path_);
        }
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// The machine may be busy with other work: the figures are to be read with it.
std::string LoadAverage() {
    std::string line;
    // When the file cannot be read, the line stays empty and only the newline is printed.
    std::getline(std::ifstream("/proc/loadavg"), line);
    return line + "\n";
}

void EnterDirectory(const fs::path& directory) {
    // DataFile() and the store work with a bare file name, so it resolves against the directory
    // set here.
    fs::current_path(directory);
}

std::string DataFile() {
    return std::string(DataFileName(BenchPlatform));
}

// What the main list does: every title with its five fields, in name order.
std::vector<TTitleRecord> LoadList() {
    std::vector<TTitleRecord> titles =
        TDataFolder().File(BenchPlatform).ReadAllTitles("No encontrado!");
    SortByName(titles);
    return titles;
}

// The floor for any parser: read the file and cut it into line strings.
std::vector<std::string> ReadAndSplitLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(fs::file_size(path), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        end = end == std::string::npos ? bytes.size() : end;
        lines.emplace_back(bytes, start, end - start);
        start = end + 2;
    }
    return lines;
}

// Each size rewrites the file before its runs. Load adds read and sort of the same run, so its
// best is the best pair, not the best read plus the best sort. Ratio divides the best load by the
// best bare split.
void BenchListLoad() {
    std::printf("\nList load: ReadAllTitles + SortByName, ms (best of runs, median in brackets)\n");
    std::printf("%8s %9s %9s %9s %18s %9s %11s %7s\n", "titles", "file KB", "read", "sort", "load",
                "us/title", "bare split", "ratio");
    for (std::size_t titles : {1000u, 10000u, 50000u}) {
        WriteFile(DataFile(), GeneratePlatformFile(titles));
        // Fewer runs for the largest file keep its section short.
        const int runs = titles >= 50000 ? 15 : 41;
        TSamples read, sort, load, bare;
        for (int i = 0; i < runs; ++i) {
            std::vector<TTitleRecord> records;
            const double readTime = TimeMilliseconds([&] {
                records = TDataFolder().File(BenchPlatform).ReadAllTitles("No encontrado!");
            });
            const double sortTime = TimeMilliseconds([&] { SortByName(records); });
            read.Add(readTime);
            sort.Add(sortTime);
            load.Add(readTime + sortTime);
            // The bare split runs in the same loop as the load, so both meet the same machine
            // load.
            bare.Add(TimeMilliseconds([] { sink += ReadAndSplitLines(DataFile()).size(); }));
            sink += records.size();
        }
        // us/title is best load ms times 1000 over titles: 5 ms for 10000 titles prints 0.500.
        std::printf("%8zu %9.0f %9.2f %9.2f %8.2f (%7.2f) %9.3f %11.2f %6.1fx\n", titles,
                    double(fs::file_size(DataFile())) / 1024, read.Best(), sort.Best(), load.Best(),
                    load.Median(), load.Best() * 1000 / double(titles), bare.Best(),
                    load.Best() / bare.Best());
    }
}

// Each run writes a new title, deletes it again so the file goes back to its 10000 titles, then
// rewrites an existing title. The file therefore keeps about the same size across all 41 runs.
void BenchWriteAndDelete(const char* where) {
    constexpr std::size_t titles = 10000;
    constexpr int runs = 41;
    WriteFile(DataFile(), GeneratePlatformFile(titles));
    TPlatformFile file = TDataFolder().File(BenchPlatform);
    // The update targets entry 5000 of ListTitles().
    const std::string existing = file.ListTitles()[titles / 2];
    TTitleRecord added{"", "2", "74 ", "No", "Pal", "copia directa"};
    TTitleRecord updated = added;
    // The update carries the new record's other fields under the existing title's name.
    updated.Name = existing;

    TSamples writes, updates, deletes;
    for (int i = 0; i < runs; ++i) {
        // Each run writes its own name, such as run 3 with a 3 at the end; \xED is í in
        // Windows-1252, like the generator's words.
        added.Name = "Nuevo t\xEDtulo " + std::to_string(i);
        writes.Add(TimeMilliseconds([&] { file.WriteTitle(added); }));
        deletes.Add(TimeMilliseconds([&] { file.DeleteTitle(added.Name); }));
        updates.Add(TimeMilliseconds([&] { file.WriteTitle(updated); }));
    }
    auto print = [](const TSamples& samples) {
        std::printf(" %7.2f (%6.2f)", samples.Best(), samples.Median());
    };
    std::printf("%-28s", where);
    print(writes);
    print(updates);
    print(deletes);
    std::printf("\n");
}

// The floor for any in-place run: the same blocks copied to a temporary,
// flushed and renamed over the file, with no byte changed.
void CopyInPlace(const std::string& path) {
    const std::string temporary = path + ".copy";
    const int source = ::open(path.c_str(), O_RDONLY);
    const int target = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char> block(16384);
    for (ssize_t n; (n = ::read(source, block.data(), block.size())) > 0;) {
        sink +=
            static_cast<std::size_t>(::write(target, block.data(), static_cast<std::size_t>(n)));
    }
    ::fsync(target);
    ::close(target);
    ::close(source);
    fs::rename(temporary, path);
}

// The file holds a byte pattern computed from each index. The buffer is released before the timed
// runs, so 100 MB is not held while they run.
void BenchScramble(const char* where, std::size_t megabytes, int runs) {
    // Shifting by 20 turns megabytes into bytes: 100 gives 104857600.
    const std::size_t size = megabytes << 20;
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    }
    WriteFile(DataFile(), bytes);
    bytes.clear();
    bytes.shrink_to_fit();

    TCryptFile cryp;
    TSamples wall[2], cpu[2];
    for (int i = 0; i < runs; ++i) {
        int direction = 0;
        // Each run scrambles and then unscrambles, so the file is back to its written bytes before
        // the next run. Index 0 of wall and cpu is Scramble, 1 is Unscramble. Infile and Outfile
        // are set to the same name before each call, so each call works in place.
        for (auto run : {&TCryptFile::Scramble, &TCryptFile::Unscramble}) {
            cryp.Infile = cryp.Outfile = DataFile();
            const double cpuStart = CpuMilliseconds();
            TCryptResult result = TCryptResult::Failed;
            wall[direction].Add(TimeMilliseconds([&] { result = (cryp.*run)(); }));
            cpu[direction].Add(CpuMilliseconds() - cpuStart);
            // Any result other than Done ends the program with status 1.
            if (result != TCryptResult::Done) {
                std::fprintf(stderr, "scrambler run failed\n");
                std::exit(1);
            }
            ++direction;
        }
    }
    TSamples copy;
    for (int i = 0; i < runs; ++i) {
        copy.Add(TimeMilliseconds([] { CopyInPlace(DataFile()); }));
    }
    // MB/s is megabytes times 1000 over milliseconds: 100 MB in 500 ms prints 200. The clock
    // figures use the best run, the CPU figures the median.
    const double mb = double(megabytes);
    std::printf("%-28s %4zu MB %9.0f (%5.0f) %10.0f (%5.0f) %10.0f\n", where, megabytes,
                mb * 1000 / wall[0].Best(), mb * 1000 / cpu[0].Median(), mb * 1000 / wall[1].Best(),
                mb * 1000 / cpu[1].Median(), mb * 1000 / copy.Best());
    // Removes the data file, so the next call starts without it.
    fs::remove(DataFile());
}

// The section index against the standard container it stands in for: the
// same sections, hash and comparison, kept in a std::unordered_map.
void BenchSectionIndex() {
    struct THash {
        std::size_t operator()(std::string_view text) const { return Cp1252HashIgnoreCase(text); }
    };
    struct TEqual {
        bool operator()(std::string_view a, std::string_view b) const {
            return Cp1252EqualsIgnoreCase(a, b);
        }
    };
    std::printf("\nSection index of a file, ms (best of runs)\n");
    std::printf("%8s %18s %18s\n", "titles", "open addressing", "std::unordered_map");
    for (std::size_t titles : {10000u, 100000u}) {
        const std::string bytes = GeneratePlatformFile(titles);
        TSamples open, standard;
        for (int i = 0; i < 15; ++i) {
            open.Add(TimeMilliseconds([&] { sink += TProfileIndex(bytes).Keys("Lista").size(); }));
            standard.Add(TimeMilliseconds([&] {
                std::unordered_map<std::string_view, std::string_view, THash, TEqual> sections;
                std::string_view rest = bytes;
                while (!rest.empty()) {
                    const auto end = rest.find('\n');
                    const std::string_view line = rest.substr(0, end);
                    // When no '\n' is left, the whole rest is consumed and the loop ends.
                    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
                    const auto close = line.rfind(']');
                    if (!line.empty() && line.front() == '[' && close != std::string_view::npos) {
                        sections.emplace(line.substr(1, close - 1), rest);
                    }
                }
                sink += sections.size();
            }));
        }
        std::printf("%8zu %18.2f %18.2f\n", titles, open.Best(), standard.Best());
    }
}

// Uses the counting operator new of heap_counter.cpp. The baseline is taken after the file is
// written, and the peak is reset to it. Ratio is the peak above the baseline over the file size: a
// 2 MB file with a 6 MB peak prints 3.00x.
void BenchPeakMemory() {
    std::printf("\nPeak memory of a list load (operator new, live bytes above the start)\n");
    std::printf("%8s %12s %14s %14s %7s\n", "titles", "file bytes", "peak bytes", "result bytes",
                "ratio");
    for (std::size_t titles : {10000u, 50000u}) {
        WriteFile(DataFile(), GeneratePlatformFile(titles));
        const std::size_t before = LiveHeapBytes();
        RestartHeapPeak();
        std::size_t kept = 0;
        {
            // The records stay alive inside this block, so kept measures what the result itself
            // holds.
            const std::vector<TTitleRecord> records = LoadList();
            kept = LiveHeapBytes() - before;
            sink += records.size();
        }
        const double fileBytes = double(fs::file_size(DataFile()));
        std::printf("%8zu %12.0f %14zu %14zu %6.2fx\n", titles, fileBytes, PeakHeapBytes() - before,
                    kept, double(PeakHeapBytes() - before) / fileBytes);
    }
}

}  // namespace

// Both directories must exist before any benchmark runs. The memory one sits in /dev/shm when that
// exists, else in /tmp.
int main(int argc, char* argv[]) {
    const fs::path start = fs::current_path();
    const TBenchDirectory disk(argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path());
    const TBenchDirectory memory(fs::exists("/dev/shm") ? "/dev/shm" : "/tmp");
    if (disk.Path().empty() || memory.Path().empty()) {
        std::fprintf(stderr, "cannot create the benchmark directories\n");
        return 1;
    }
    std::printf("Files on disk in %s, in memory in %s\n", disk.Path().c_str(),
                memory.Path().c_str());
    std::printf("Load average: %s", LoadAverage().c_str());

    EnterDirectory(disk.Path());
    BenchListLoad();

    std::printf("\nChanges in a 10000-title file, ms (best of runs, median in brackets)\n");
    std::printf("%-28s %16s %16s %16s\n", "", "WriteTitle new", "WriteTitle update", "DeleteTitle");
    BenchWriteAndDelete("disk (with the flush)");
    EnterDirectory(memory.Path());
    BenchWriteAndDelete("tmpfs (flush costs nothing)");

    std::printf("\nScramble and Unscramble in place, MB/s: best run by the clock (by CPU time)\n");
    std::printf("%-28s %7s %17s %18s %10s\n", "", "size", "Scramble", "Unscramble", "bare copy");
    BenchScramble("tmpfs", 1, 21);
    BenchScramble("tmpfs", 100, 3);
    EnterDirectory(disk.Path());
    BenchScramble("disk (with the flush)", 1, 5);
    BenchScramble("disk (with the flush)", 100, 1);

    BenchSectionIndex();
    BenchPeakMemory();
    // Going back to the start directory lets a relative DISK_DIRECTORY resolve again when the
    // destructors remove both directories.
    EnterDirectory(start);
    // Printing sink makes all the timed work's results used.
    std::printf("\n(work done: %zu)\n", sink);
    return 0;
}
