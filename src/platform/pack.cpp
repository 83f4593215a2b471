// Data pack extraction on libzip. The pack is outside input: every entry is checked against the
// name rules and the limits, and written only into folders we made, without following links.
#include "platform/pack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>

namespace plat {

namespace {

// Deeper names serve no data folder and would make the deletion walk without end.
constexpr size_t kMaxDepth = 32;

// One row of kNameRules: breaks returns true when the name must be refused, and reason is then the
// text RejectEntryName hands back.
struct NameRule {
  const char* reason;
  bool (*breaks)(const std::string& name, const std::vector<std::string>& parts);
};

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// Folds only A to Z and ignores the locale; the bytes of UTF-8 umlauts pass unchanged.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Names the other system reads as devices (con, nul.txt, com1 ...), whatever follows the point.
bool IsDeviceName(const std::string& part) {
  // Without a point find gives npos and the whole part is taken. "NUL .txt" becomes "nul ", and
  // the loop below strips the space so that it still matches.
  std::string base = Lower(part.substr(0, part.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  static const char* const kDevices[] = {"con", "prn", "aux", "nul", "conin$", "conout$", "clock$"};
  for (const char* d : kDevices)
    if (base == d) return true;
  return base.size() == 4 && (base.compare(0, 3, "com") == 0 || base.compare(0, 3, "lpt") == 0) &&
         base[3] >= '0' && base[3] <= '9';
}

// Tried from top to bottom, the first hit names the reason. The empty-name rule has to stay first:
// it refuses "" before the next rule reads name[0], and Entry relies on it for name.back() and
// parts.back().
const NameRule kNameRules[] = {
    {"leerer Name", [](const std::string&, const std::vector<std::string>& parts) { return parts.empty(); }},
    {"absoluter Pfad",
     [](const std::string& name, const std::vector<std::string>&) { return IsSeparator(name[0]); }},
    {"Laufwerksangabe", [](const std::string& name,
                           const std::vector<std::string>&) { return name.find(':') != std::string::npos; }},
    {"'..' im Pfad",
     [](const std::string&, const std::vector<std::string>& parts) {
       for (const std::string& p : parts)
         if (p == "..") return true;
       return false;
     }},
    {"Gerätename",
     [](const std::string&, const std::vector<std::string>& parts) {
       for (const std::string& p : parts)
         if (IsDeviceName(p)) return true;
       return false;
     }},
    {"zu tief verschachtelt",
     [](const std::string&, const std::vector<std::string>& parts) { return parts.size() > kMaxDepth; }},
};

// Control characters would forge log lines.
std::string Printable(const std::string& name) {
  std::string out = name.substr(0, 200);
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
  // turn into '?'.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return name.size() > 200 ? out + "..." : out;
}

bool IsLink(zip_t* za, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  // Unreadable attributes count as no link. Entry then writes the content as a plain file, since
  // nothing here ever creates a link.
  if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0) return false;
  // Unix archivers keep the file mode in the upper 16 bits. 0xA1FF0000 gives 0120777, and masked
  // with 0170000 that is 0120000, the type of a symbolic link.
  return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0170000) == 0120000;
}

// A folder below the extraction root as we created it: the first spelling wins, later names that
// differ only in letter case land in it.
struct Node {
  std::string spelled;
  bool folder = false;
};

// Holds what has to be remembered from one entry to the next. It borrows the archive, the root
// descriptor, the log and the limits, so all four must outlive it, and it closes none of them.
class Extractor {
 public:
  Extractor(zip_t* za, int rootFd, const PackLog& log, const PackLimits& limits)
      : za_(za), rootFd_(rootFd), log_(log), limits_(limits) {}

  void Entry(zip_uint64_t index);
  void Finish();

 private:
  void Log(const std::string& what, const std::string& name) {
    if (log_) log_("Pakfile: " + what + ": " + Printable(name));
  }
  // Opens (creating where needed) the folders of parts[0..count); -1 when one can't be made or a
  // file already holds the name. key gets the lower-case path so far.
  int OpenFolders(const std::vector<std::string>& parts, size_t count, std::string& key, std::string& why);
  bool Copy(zip_file_t* zf, int fd, uint64_t declared, bool sizeKnown, std::string& why);

  zip_t* za_;
  int rootFd_;
  const PackLog& log_;
  const PackLimits& limits_;
  // Lower-case path, joined with '/', of each folder and file made so far. A file removed after a
  // failed copy keeps its place, so a later entry of the same name is still a duplicate.
  std::unordered_map<std::string, Node> seen_;
  uint64_t entries_ = 0;
  uint64_t bytes_ = 0;
  uint64_t beyondCount_ = 0;
  std::vector<char> buffer_ = std::vector<char>(1 << 16);
};

// Goes down one name at a time, each opened relative to the folder before it. With count 0 it
// returns a copy of the root descriptor and an empty key. The caller closes the result.
int Extractor::OpenFolders(const std::vector<std::string>& parts, size_t count, std::string& key,
                           std::string& why) {
  // The loop closes every descriptor it leaves behind; the duplicate keeps rootFd_ open for the
  // next entries.
  int fd = dup(rootFd_);
  key.clear();
  for (size_t i = 0; i < count && fd >= 0; ++i) {
    key += (i ? "/" : "") + Lower(parts[i]);
    auto it = seen_.find(key);
    std::string spelled = parts[i];
    if (it != seen_.end()) {
      if (!it->second.folder) {
        why = "Name schon als Datei belegt";
        close(fd);
        return -1;
      }
      // After "Data/a.txt", the entry "DATA/b.txt" finds the key "data" and goes into "Data".
      spelled = it->second.spelled;
    } else if (mkdirat(fd, spelled.c_str(), 0700) != 0) {
      why = std::strerror(errno);
      close(fd);
      return -1;
    } else {
      seen_[key] = Node{spelled, true};
    }
    int next = openat(fd, spelled.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) why = std::strerror(errno);
    close(fd);
    fd = next;
  }
  return fd;
}

// Leaves a partly written file behind on failure; Entry removes it.
bool Extractor::Copy(zip_file_t* zf, int fd, uint64_t declared, bool sizeKnown, std::string& why) {
  uint64_t written = 0;
  for (;;) {
    zip_int64_t n = zip_fread(zf, buffer_.data(), buffer_.size());
    if (n < 0) {
      why = zip_file_strerror(zf);
      return false;
    }
    if (n == 0) break;
    written += static_cast<uint64_t>(n);
    bytes_ += static_cast<uint64_t>(n);
    // Tested before the write, so the block that crosses a limit never reaches the disk. With
    // 100000 bytes declared and two full reads of 65536, the second makes 131072 and only the
    // first has been written.
    if ((sizeKnown && written > declared) || written > limits_.entryBytes) {
      why = "größer als angegeben";
      return false;
    }
    if (bytes_ > limits_.totalBytes) {
      why = "Grenze für das ganze Pakfile erreicht";
      return false;
    }
    // write may take less than it was given, so the rest is offered again until the block is out.
    for (zip_int64_t done = 0; done < n;) {
      ssize_t w = write(fd, buffer_.data() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        // A write of 0 bytes sets no errno, so a full disk is reported in its place.
        why = std::strerror(w < 0 ? errno : ENOSPC);
        return false;
      }
      done += w;
    }
  }
  if (sizeKnown && written != declared) {
    why = "unvollständig";
    return false;
  }
  return true;
}

// Handles one entry from name to finished file. Name, link and declared size are checked before
// OpenFolders, so an entry refused there leaves no empty folders behind.
void Extractor::Entry(zip_uint64_t index) {
  if (entries_ >= limits_.entries) {
    ++beyondCount_;
    return;
  }
  // Counts skipped entries too, so refused names also use up the limit.
  ++entries_;
  const char* raw = zip_get_name(za_, index, 0);
  if (!raw) {
    if (log_)
      log_("Pakfile: Eintrag " + std::to_string(index) +
           " ohne lesbaren Namen ü"
           "bersprungen");
    return;
  }
  std::string name = raw;
  std::vector<std::string> parts;
  if (const char* reason = RejectEntryName(name, parts))
    return Log(std::string("übersprungen (") + reason + ")", name);
  if (IsLink(za_, index)) return Log("übersprungen (Verknüpfung)", name);

  std::string key, why;
  if (IsSeparator(name.back())) {
    int fd = OpenFolders(parts, parts.size(), key, why);
    if (fd < 0)
      return Log(
          "Ordner ü"
          "bersprungen (" +
              why + ")",
          name);
    close(fd);
    return;
  }

  zip_stat_t st;
  zip_stat_init(&st);
  bool sizeKnown = zip_stat_index(za_, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE);
  if (sizeKnown && st.size > limits_.entryBytes) return Log("übersprungen (zu groß)", name);
  // bytes_ can end above totalBytes, because Copy adds a block before it checks. The min keeps the
  // unsigned subtraction from wrapping: with a limit of 1000 and 1200 read, 0 remain.
  if (sizeKnown && st.size > limits_.totalBytes - std::min(bytes_, limits_.totalBytes))
    return Log("übersprungen (Grenze für das ganze Pakfile)", name);

  int dirFd = OpenFolders(parts, parts.size() - 1, key, why);
  if (dirFd < 0) return Log("übersprungen (" + why + ")", name);
  key += (key.empty() ? "" : "/") + Lower(parts.back());
  // Folders are in seen_ as well, so a file named like an earlier folder is also refused.
  if (seen_.count(key)) {
    close(dirFd);
    return Log("übersprungen (doppelter Name)", name);
  }
  zip_file_t* zf = zip_fopen_index(za_, index, 0);
  if (!zf) {
    close(dirFd);
    return Log(std::string("nicht lesbar (") + zip_strerror(za_) + ")", name);
  }
  const std::string& leaf = parts.back();
  // O_EXCL also protects files that seen_ doesn't know, such as a marker already lying in the
  // folder: the open fails and the entry is skipped.
  int fd = openat(dirFd, leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = std::strerror(errno);
    zip_fclose(zf);
    close(dirFd);
    return Log("übersprungen (" + why + ")", name);
  }
  seen_[key] = Node{leaf, false};
  bool ok = Copy(zf, fd, st.size, sizeKnown, why);
  // The CRC (or the authentication code) is checked when the entry is closed.
  int closeError = zip_fclose(zf);
  if (ok && closeError != 0) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, closeError);
    why = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    ok = false;
  }
  // close stands left of && so that it runs even after a failure; it can also report a write error
  // that came late.
  if (close(fd) != 0 && ok) {
    why = std::strerror(errno);
    ok = false;
  }
  if (!ok) {
    // Needs dirFd, which is therefore closed last.
    unlinkat(dirFd, leaf.c_str(), 0);
    Log("entfernt (" + why + ")", name);
  }
  close(dirFd);
}

void Extractor::Finish() {
  if (beyondCount_ > 0 && log_)
    log_("Pakfile: " + std::to_string(beyondCount_) + " Einträge über der Grenze von " +
         std::to_string(limits_.entries) +
         " ü"
         "bersprungen");
}

}  // namespace

// Splits at both separators and drops empty and "." parts, so "a//./b\c" gives a, b, c. The rules
// then see the raw name and the parts. The returned text is a literal; nobody frees it.
const char* RejectEntryName(const std::string& name, std::vector<std::string>& parts) {
  parts.clear();
  std::string cur;
  for (char c : name) {
    if (IsSeparator(c)) {
      if (!cur.empty() && cur != ".") parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty() && cur != ".") parts.push_back(cur);
  for (const NameRule& rule : kNameRules)
    if (rule.breaks(name, parts)) return rule.reason;
  return nullptr;
}

bool ExtractPack(const std::string& zipPath, const std::string& destFolder, const std::string& password,
                 std::string& error, const PackLog& log, const PackLimits& limits) {
  int err = 0;
  zip_t* za = zip_open(zipPath.c_str(), ZIP_RDONLY, &err);
  if (!za) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, err);
    error = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return false;
  }
  int rootFd = open(destFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (rootFd < 0) {
    error = destFolder + ": " + std::strerror(errno);
    zip_discard(za);
    return false;
  }
  // Must come before the first Entry, whose zip_fopen_index decrypts with this default.
  if (!password.empty()) zip_set_default_password(za, password.c_str());
  Extractor extractor(za, rootFd, log, limits);
  zip_int64_t count = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < count; ++i) extractor.Entry(static_cast<zip_uint64_t>(i));
  extractor.Finish();
  close(rootFd);
  // Closes the archive without writing anything back.
  zip_discard(za);
  return true;
}

}  // namespace plat
