// make_content RUN_DIR [--content DIR] [--force] [--verbose] [--only JOB]: writes the free
// content pack (pictures under RUN_DIR/data, sounds and music under RUN_DIR/sound) from the
// sources in content/. A stamp in RUN_DIR remembers what the last full run made, so an
// up-to-date pack is skipped in a moment. --only runs the jobs of one name (such as "music").
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <ctime>
#include <vector>

#include "platform/kit.h"
#include "platform/runner.h"
#include "tools/make_content/pack.h"
#include "tools/make_content/palette.h"

namespace fs = std::filesystem;

namespace {

// Raise when the generator's output changes in a way its inputs do not show.
constexpr const char* kGeneratorVersion = "content-pack 1";
constexpr const char* kStampName = "make_content.stamp";

struct Options {
  std::string runDir;
  std::string contentDir;
  bool force = false;
  bool verbose = false;  // print each job's time
  std::string only;      // run only the jobs of this name (no stamp is written)
};

// The sources: beside this file's folder when the tree is where it was built
// (<root>/tools/make_content/ -> <root>/content), else beside the build folder, else here.
std::string DefaultContentDir() {
  std::vector<fs::path> candidates;
  const fs::path source(__FILE__);
  if (source.is_absolute()) candidates.push_back(source.parent_path().parent_path().parent_path() / "content");
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) candidates.push_back(self.parent_path().parent_path() / "content");
  candidates.push_back("content");
  for (const fs::path& dir : candidates) {
    if (fs::exists(dir / "palette.txt", error)) return dir.string();
  }
  return candidates.front().string();
}

bool ParseOptions(int argc, char** argv, Options* options) {
  options->contentDir = DefaultContentDir();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--force") {
      options->force = true;
    } else if (arg == "--verbose") {
      options->verbose = true;
    } else if (arg == "--content" && i + 1 < argc) {
      options->contentDir = argv[++i];
    } else if (arg == "--only" && i + 1 < argc) {
      options->only = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && options->runDir.empty()) {
      options->runDir = arg;
    } else {
      return false;
    }
  }
  return !options->runDir.empty();
}

// <chrono> cannot be compiled with the Shift-JIS execution character set, hence the C clock.
double Seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec + now.tv_nsec * 1e-9;
}

struct Hasher {
  uint64_t value = 0xCBF29CE484222325ull;
  void Add(const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 0x100000001B3ull;
  }
  void Add(const std::string& text) {
    Add(text.data(), text.size());
    Add("\n", 1);
  }
};

// Everything the output depends on: this program (by its size and time, which change with
// every build) and every source file it reads.
uint64_t InputHash(const std::string& contentDir) {
  Hasher h;
  h.Add(kGeneratorVersion);
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    h.Add(std::to_string(fs::file_size(self, error)));
    h.Add(std::to_string(fs::last_write_time(self, error).time_since_epoch().count()));
  }
  // The pack's sources: the files of content/ itself, the scores in content/music and the English
  // texts of the pictures in content/en. The maps and texts in its other folders belong to the
  // map compiler.
  std::vector<fs::path> files;
  for (fs::directory_iterator it(contentDir, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file()) files.push_back(it->path());
  }
  for (const char* folder : {"music", "en"}) {
    for (fs::recursive_directory_iterator it(fs::path(contentDir) / folder, error), end;
         !error && it != end; it.increment(error)) {
      if (it->is_regular_file()) files.push_back(it->path());
    }
    error.clear();
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    h.Add(fs::relative(file, contentDir).generic_string());
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    h.Add(bytes.str());
  }
  return h.value;
}

std::string HashText(uint64_t hash) {
  char text[32];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Up to date when the stamp holds this hash and every file it lists is still there, whole.
// `why` receives the reason when it is not.
bool StampCurrent(const std::string& runDir, uint64_t hash, std::string* why) {
  std::ifstream stamp(runDir + "/" + kStampName);
  std::string word, value;
  if (!(stamp >> word >> value) || word != "hash") {
    *why = "no stamp";
    return false;
  }
  if (value != HashText(hash)) {
    *why = "the generator or its sources changed";
    return false;
  }
  std::string relative;
  uintmax_t size = 0;
  int files = 0;
  while (stamp >> word >> size && std::getline(stamp >> std::ws, relative)) {
    std::error_code error;
    if (word != "file" || fs::file_size(runDir + "/" + relative, error) != size || error) {
      *why = relative + " is missing or changed";
      return false;
    }
    ++files;
  }
  *why = "the stamp lists no files";
  return files > 0;
}

void WriteStamp(const std::string& runDir, uint64_t hash, std::vector<std::string> written) {
  std::sort(written.begin(), written.end());
  std::ofstream stamp(runDir + "/" + kStampName, std::ios::trunc);
  stamp << "hash " << HashText(hash) << "\n";
  for (const std::string& path : written) {
    std::error_code error;
    stamp << "file " << fs::file_size(path, error) << " "
          << fs::relative(path, runDir).generic_string() << "\n";
  }
}

std::vector<content::Job> AllJobs(content::Pack& pack) {
  std::vector<content::Job> jobs;
  // The music takes longest: started first, it overlaps with everything else.
  content::AddMusicJobs(jobs, pack);
  content::AddSoundJobs(jobs, pack);
  content::AddSceneJobs(jobs, pack);
  content::AddTileJobs(jobs, pack);
  content::AddEnemyJobs(jobs);
  content::AddHeroJobs(jobs);
  content::AddItemJobs(jobs);
  content::AddEffectJobs(jobs);
  content::AddWindowJobs(jobs);
  return jobs;
}

void RunJobs(const std::vector<content::Job>& jobs, content::Pack& pack, bool verbose) {
  std::atomic<size_t> next{0};
  const auto worker = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      const double start = Seconds();
      jobs[i].run(pack);
      if (verbose) std::printf("%6.2f s  %s\n", Seconds() - start, jobs[i].name);
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr, "usage: make_content RUN_DIR [--content DIR] [--force] [--verbose] [--only JOB]\n");
    return 2;
  }
  const double start = Seconds();
  const uint64_t hash = InputHash(options.contentDir);
  std::string stale;
  if (!options.force && options.only.empty() && StampCurrent(options.runDir, hash, &stale)) return 0;
  if (options.verbose) std::printf("making the pack: %s\n", options.force ? "forced" : stale.c_str());
  std::error_code error;
  fs::remove(options.runDir + "/" + kStampName, error);

  std::string problem;
  if (!content::LoadPalette(options.contentDir + "/palette.txt", &problem)) {
    std::fprintf(stderr, "make_content: %s\n", problem.c_str());
    return 1;
  }
  platform::UseHeadlessBackend(true);
  if (PlatformInit() != 0) {
    std::fprintf(stderr, "make_content: the kit did not start\n");
    return 1;
  }
  content::Pack pack(options.runDir, options.contentDir);
  std::vector<content::Job> jobs = AllJobs(pack);
  if (!options.only.empty()) {
    std::erase_if(jobs, [&](const content::Job& job) { return options.only != job.name; });
    if (jobs.empty()) pack.Fail("no job is called " + options.only);
  }
  RunJobs(jobs, pack, options.verbose);
  PlatformEnd();

  std::vector<std::string> failures = pack.failures();
  if (!content::PaletteErrors().empty()) failures.push_back(content::PaletteErrors());
  for (const std::string& failure : failures) std::fprintf(stderr, "make_content: %s\n", failure.c_str());
  if (!failures.empty()) return 1;
  if (options.only.empty()) WriteStamp(options.runDir, hash, pack.written());
  const double seconds = Seconds() - start;
  std::printf("make_content: %zu files in %.1f s\n", pack.written().size(), seconds);
  return 0;
}
