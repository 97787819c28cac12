// The table contract as the level registry holds it until tables are built:
// dining tables, the VIP table and drive-throughs implement ITable.
#pragma once

namespace bistro {

class ITable {
 public:
  virtual ~ITable() = default;
};

}  // namespace bistro
