// The floor of a whole run as a process: a program that does nothing but
// write the run's files into a folder, each created fresh under a temporary
// name and renamed over the file of its previous run (as the run replaces
// its files), and then delete the first ones (as the run deletes its two
// source documents after reading them). What a run costs beyond this is its
// own work.
//
//   scenario_floor [--delete N] FOLDER SIZE...
//
// writes FOLDER/floor_0.bin, floor_1.bin, ... of the given sizes, then
// deletes the first N of them. Every write comes from one small buffer,
// filled once and reused: the floor pays for the bytes it hands the kernel,
// not for holding a file whole in memory.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t buffer_size = size_t{64} << 10;
char bytes[buffer_size];

bool write_all(int fd, size_t n) {
  while (n > 0) {
    const size_t piece = n < buffer_size ? n : buffer_size;
    const ssize_t written = ::write(fd, bytes, piece);
    if (written <= 0) return false;
    n -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  size_t deleted = 0;
  if (argc > 2 && std::strcmp(argv[1], "--delete") == 0) {
    deleted = std::strtoull(argv[2], nullptr, 10);
    first += 2;
  }
  if (argc - first < 2) {
    std::fprintf(stderr, "usage: scenario_floor [--delete N] FOLDER SIZE...\n");
    return 2;
  }
  const std::string folder = argv[first];
  std::vector<std::string> paths;
  std::memset(bytes, 'f', buffer_size);
  for (int i = first + 1; i < argc; ++i) {
    const size_t size = std::strtoull(argv[i], nullptr, 10);
    const std::string path = folder + "/floor_" + std::to_string(paths.size()) + ".bin";
    const std::string temp = path + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && write_all(fd, size);
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
      std::fprintf(stderr, "scenario_floor: cannot write %s\n", temp.c_str());
      ::unlink(temp.c_str());
      return 1;
    }
    paths.push_back(path);
  }
  for (size_t i = 0; i < deleted && i < paths.size(); ++i) ::unlink(paths[i].c_str());
  return 0;
}
