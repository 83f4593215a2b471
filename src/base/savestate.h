// Saving and loading the running game in memory (rollback, the sync test). Every unit that owns a
// record a frame changes registers it here, next to the record's own definition, so a new global
// cannot be forgotten by a distant list. A record is saved whole (copy-assigned), so a new field
// of a registered record is saved without anyone touching this.
#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

// One registered record: makes the slot that holds its saved copy.
struct tsavedslot {
  virtual ~tsavedslot() = default;
  virtual void Save() = 0;
  virtual void Load() const = 0;
};

struct tsavedrecord {
  const char* name;
  std::unique_ptr<tsavedslot> (*make)(void* record);
  void* record;
};

// The registered records in registration order.
std::vector<tsavedrecord>& SavedRecords();
// Registers a record; returns its place (any value: a static initialiser needs one).
int RegisterSavedRecord(const tsavedrecord& r);

template <class T>
struct tslotof final : tsavedslot {
  explicit tslotof(T& r) : record(r), copy(r) {}
  T& record;
  T copy;
  // Copy-assignment keeps the slot's vectors' capacity: a save in the middle of a level
  // allocates next to nothing.
  void Save() override { copy = record; }
  void Load() const override { record = copy; }
};

template <class T, size_t N>
struct tslotof<T[N]> final : tsavedslot {
  explicit tslotof(T (&r)[N]) : record(r) { std::copy(r, r + N, copy); }
  T (&record)[N];
  T copy[N];
  void Save() override { std::copy(record, record + N, copy); }
  void Load() const override { std::copy(copy, copy + N, record); }
};

// `const int savedX = SaveWithGame("x", x);` beside the definition of x.
template <class T>
int SaveWithGame(const char* name, T& record) {
  return RegisterSavedRecord({name,
                              [](void* r) -> std::unique_ptr<tsavedslot> {
                                return std::make_unique<tslotof<T>>(*static_cast<T*>(r));
                              },
                              &record});
}

// A saved state of the whole running game: one slot per registered record.
class tgamestate {
 public:
  void Save();
  void Load() const;
  bool Empty() const { return slots_.empty(); }

 private:
  std::vector<std::unique_ptr<tsavedslot>> slots_;
};
