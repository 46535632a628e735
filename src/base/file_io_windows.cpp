// The whole-file operations of file_io.h on Windows, through the
// wide-character API so that any file name works, whatever the code page.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <iterator>

#include "base/file_io.h"
#include "base/windows_text.h"

namespace {

// Builds a failure status whose reason is the system's own text for a Win32 error code, as given
// by system_reason.
Status failure(const std::string& operation, const std::string& path, DWORD error) {
  return Status::failure(operation, path, system_reason(error));
}

// "<path>.<six letters or digits>", new on every call within the process and
// unlikely to repeat across processes.
std::string temporary_name(const std::string& path) {
  // A process-wide counter, so two calls within the same tick still mix in different values and
  // give different names.
  static std::atomic<unsigned long long> calls{0};
  using u64 = unsigned long long;
  // Mixes the tick count, the process id shifted up by 20 bits and the call count times a fixed
  // 64-bit constant; the names only need to differ between calls, and CREATE_NEW in the caller
  // catches any clash.
  u64 v = ::GetTickCount64() ^ (u64{::GetCurrentProcessId()} << 20) ^
          (calls.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string name = path + ".";
  // Takes six base-36 digits from the low end of v: v = 75 gives 75 % 36 = 3, then v = 2 gives
  // '2', then zeros, so the name ends ".320000"; the dot and six digits are the seven bytes of
  // temporary_suffix_length.
  for (int i = 0; i < 6; ++i, v /= 36) name += digits[v % 36];
  return name;
}

// The temporary files being written, for the console's interrupt handler,
// which runs on a thread of its own: a fixed table of names it can read
// without allocating.
enum slot_state : int { free_slot = 0, claimed = 1, ready = 2 };
// One table entry: state goes free_slot, then claimed while the name is copied, then ready once
// the handler may read it; the name holds up to 32767 wide characters and a terminator.
struct temporary_slot {
  std::atomic<int> state{free_slot};
  wchar_t name[32768];
};
// Eight slots, so at most eight temporary files are known to the handler at once; a file that
// finds no slot is still written, and is removed on failure but not on an interrupt.
temporary_slot temporary_slots[8];

// Claims the first free slot by compare-and-exchange, so two threads never take the same one,
// copies the name with its terminator, and only then marks it ready; -1 when the name does not fit
// or every slot is taken.
int register_temporary(const std::wstring& name) {
  if (name.size() >= std::size(temporary_slots[0].name)) return -1;
  for (int i = 0; i < static_cast<int>(std::size(temporary_slots)); ++i) {
    temporary_slot& t = temporary_slots[i];
    int expected = free_slot;
    if (!t.state.compare_exchange_strong(expected, claimed)) continue;
    std::copy(name.c_str(), name.c_str() + name.size() + 1, t.name);
    t.state.store(ready);
    return i;
  }
  return -1;
}

// Frees the slot for reuse; -1 from a failed registration is ignored.
void unregister_temporary(int slot) {
  if (slot >= 0) temporary_slots[slot].state.store(free_slot);
}

// Deletes the file of every ready slot; it reads only the fixed table and allocates nothing, as it
// also runs as a console control handler on a thread of its own.
BOOL WINAPI remove_temporaries(DWORD) {
  for (temporary_slot& t : temporary_slots) {
    if (t.state.load() == ready) ::DeleteFileW(t.name);
  }
  return FALSE;  // the default handler then ends the process
}

// Volume serial number, and the file index joined from its two 32-bit halves: high 1 and low 5
// give 2^32 + 5; not known when the query fails.
file_id id_of(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(h, &info)) return {};
  return {true, info.dwVolumeSerialNumber,
          (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

}  // namespace

// Runs the same deletion loop directly; the event it passes is ignored.
void remove_temporary_files_now() { remove_temporaries(CTRL_C_EVENT); }

// Adds the handler to the process's list; because it returns FALSE, the next handler, and at last
// the default one, still ends the process.
void remove_temporary_files_on_interrupt() {
  ::SetConsoleCtrlHandler(remove_temporaries, TRUE);
}

// Opens with no access rights, only to ask for the identity, and shares every mode so a file open
// elsewhere does not block it; backup semantics lets a folder be opened too.
file_id entry_id(const std::string& path) {
  // The entry itself: a link is opened as the link, not its target.
  HANDLE h = ::CreateFileW(
      utf16(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
      nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  const file_id id = id_of(h);
  ::CloseHandle(h);
  return id;
}

// Writes chunks of at most 2^30 bytes, as WriteFile takes a 32-bit count; each chunk gives its own
// offset through an OVERLAPPED, and a short write loops on with the rest.
Status write_at(const file_out& f, uint64_t offset, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    OVERLAPPED at{};
    // The 64-bit offset split in halves: 2^32 + 10 gives Offset 10 and OffsetHigh 1.
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD written = 0;
    if (!::WriteFile(f.handle, bytes.data(), chunk, &written, &at)) {
      return failure("cannot write", f.path, ::GetLastError());
    }
    bytes.remove_prefix(written);
    offset += written;
  }
  return Status::success();
}

// Creates a new temporary file beside the target, registers it for the interrupt handler, lets
// write fill it, closes it, asks before_rename and only then moves it over path; any failure
// deletes the temporary and leaves path as it was.
Status replace_file_in_pieces(const std::string& path,
                              const std::function<Status(const file_out&)>& write,
                              const std::function<Status()>& before_rename) {
  // A fresh temporary name beside the target, so nothing else is clobbered.
  std::string temp;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int attempt = 0; h == INVALID_HANDLE_VALUE; ++attempt) {
    temp = temporary_name(path);
    // CREATE_NEW fails rather than overwrite an existing file, and share mode 0 keeps other
    // processes out while it is written.
    h = ::CreateFileW(utf16(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD error = ::GetLastError();
    // Only a name clash is retried, with a fresh name; any other error, or a clash on the 101st
    // attempt, is reported against path.
    if (h == INVALID_HANDLE_VALUE && (error != ERROR_FILE_EXISTS || attempt == 100)) {
      return failure("cannot create", path, error);
    }
  }
  // May be -1 when no slot is free; the file is then still deleted on every failure path.
  const int slot = register_temporary(utf16(temp));
  // Failures name the file being replaced: the temporary one is removed.
  const file_out f{h, path};
  Status s = Status::success();
  // On an exception from write the handle is closed and the temporary deleted and unregistered
  // before rethrowing, so no partial file stays behind.
  try {
    s = write(f);
  } catch (...) {
    ::CloseHandle(h);
    ::DeleteFileW(utf16(temp).c_str());
    unregister_temporary(slot);
    throw;
  }
  // Closing can report a write that failed late; it counts only when write itself succeeded, so
  // the first failure is the one returned.
  if (!::CloseHandle(h) && s.ok()) s = failure("cannot write", path, ::GetLastError());
  if (s.ok() && before_rename) s = before_rename();
  // The rename replaces the old file in one step: a reader sees the old
  // bytes or the new ones, never a part.
  if (s.ok() && !::MoveFileExW(utf16(temp).c_str(), utf16(path).c_str(),
                               MOVEFILE_REPLACE_EXISTING)) {
    s = failure("cannot replace", path, ::GetLastError());
  }
  // On failure the temporary is deleted before its slot is freed, so the handler can still find it
  // until then; on success it no longer exists under that name.
  if (!s.ok()) ::DeleteFileW(utf16(temp).c_str());
  unregister_temporary(slot);
  return s;
}

Status replace_file(const std::string& path, std::string_view bytes,
                    const std::function<Status()>& before_rename) {
  return replace_file_in_pieces(
      path, [&](const file_out& f) { return write_at(f, 0, bytes); }, before_rename);
}

// Reads a disk file or a pipe in 64 KiB pieces; the size at open only refuses an oversized file
// early, and the running total after each piece also catches a pipe or a file that grew.
Status read_file(const std::string& path, std::string& bytes, const read_limits& limits) {
  bytes.clear();
  HANDLE h = ::CreateFileW(utf16(path).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return failure("cannot open", path, ::GetLastError());
  const auto refuse = [&](const std::string& reason) {
    ::CloseHandle(h);
    bytes.clear();
    return Status::failure("cannot read", path, reason);
  };
  // Disk files and pipes go on; a console, a character device or an unknown type is refused.
  const DWORD type = ::GetFileType(h);
  if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) {
    return refuse("not a regular file or a pipe");
  }
  // The limit in whole mebibytes for messages: 3,500,000 bytes shifted right by 20 gives 3, shown
  // as "3 MiB".
  const std::string limit = std::to_string(limits.max_bytes >> 20) + " MiB";
  LARGE_INTEGER size{};
  // A zero or unreadable size skips both the early refusal and the reservation; the loop below
  // reads regardless.
  if (type == FILE_TYPE_DISK && ::GetFileSizeEx(h, &size) && size.QuadPart > 0) {
    if (static_cast<uint64_t>(size.QuadPart) > limits.max_bytes) {
      return refuse("larger than the limit of " + limit);
    }
    bytes.reserve(static_cast<size_t>(size.QuadPart));
  }
  if (limits.id != nullptr) *limits.id = id_of(h);
  char buffer[1 << 16];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(h, buffer, sizeof buffer, &n, nullptr)) {
      DWORD error = ::GetLastError();
      if (error == ERROR_BROKEN_PIPE) break;  // a pipe's writer is done
      ::CloseHandle(h);
      return failure("cannot read", path, error);
    }
    if (n == 0) break;
    // Checked before appending, so bytes never exceeds max_bytes: with a limit of 100000, the
    // second 65536-byte piece makes 131072 and is refused.
    if (bytes.size() + n > limits.max_bytes)
      return refuse("larger than the limit of " + limit);
    bytes.append(buffer, n);
  }
  ::CloseHandle(h);
  // An empty pipe is a failure, while an empty disk file reads as an empty document.
  if (type == FILE_TYPE_PIPE && bytes.empty()) {
    return Status::failure("cannot read", path, "a pipe that gave no data");
  }
  return Status::success();
}

// True when the attributes can be read and the entry is not a folder.
bool file_exists(const std::string& path) {
  DWORD attributes = ::GetFileAttributesW(utf16(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A missing file, or a missing folder on its way, counts as already deleted.
Status remove_file(const std::string& path) {
  if (!::DeleteFileW(utf16(path).c_str())) {
    DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
      return failure("cannot delete", path, error);
    }
  }
  return Status::success();
}
