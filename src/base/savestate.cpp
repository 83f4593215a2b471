// The registry of records saved with the running game, and a saved state's slots.
#include "base/savestate.h"

std::vector<tsavedrecord>& SavedRecords() {
  // A function's static: the units register from their own static initialisers, in any order.
  static std::vector<tsavedrecord> records;
  return records;
}

int RegisterSavedRecord(const tsavedrecord& r) {
  SavedRecords().push_back(r);
  return static_cast<int>(SavedRecords().size());
}

void tgamestate::Save() {
  const std::vector<tsavedrecord>& records = SavedRecords();
  if (slots_.size() != records.size()) {
    slots_.clear();
    for (const tsavedrecord& r : records) slots_.push_back(r.make(r.record));
    return;
  }
  for (auto& slot : slots_) slot->Save();
}

void tgamestate::Load() const {
  for (const auto& slot : slots_) slot->Load();
}
