#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/component.h"

namespace host {

// The named operations a behaviour offers (animation events call them by name). A behaviour
// lists them itself, so a name reaches only what its class chose to expose:
//
//   const host::OperationTable* operations() const override {
//     static const auto table = host::OperationTable::Of<MenuAnimationEvents>(
//         {{"Active", &MenuAnimationEvents::Active}, {"Desactive",
//         &MenuAnimationEvents::Desactive}});
//     return &table;
//   }
class OperationTable {
 public:
  template <class T>
  static OperationTable Of(std::initializer_list<std::pair<const char*, void (T::*)()>> list) {
    OperationTable table;
    // The pointer captured by copy by name (clang before 16 captures no structured binding).
    for (const auto& entry : list)
      table.entries_.push_back(
          {entry.first, [op = entry.second](Behaviour& b) { (static_cast<T&>(b).*op)(); }});
    return table;
  }

  // Calls the operation `name` on `behaviour` (which must be of the table's class); false when
  // the table has no such name.
  bool Invoke(Behaviour& behaviour, std::string_view name) const {
    for (const auto& e : entries_)
      if (e.name == name) {
        e.call(behaviour);
        return true;
      }
    return false;
  }
  bool Has(std::string_view name) const {
    for (const auto& e : entries_)
      if (e.name == name) return true;
    return false;
  }

 private:
  struct Entry {
    std::string name;
    std::function<void(Behaviour&)> call;
  };
  std::vector<Entry> entries_;
};

}  // namespace host
