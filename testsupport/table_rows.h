// Hands a parameterized test the rows of a table by pointer.
//
// Every test runs as a program of its own, and gtest copies each row of a
// table several times as the program starts, for every test in it. A table
// whose rows hold a megabyte cost each test of the program that copying:
// most of a second under the address sanitizer. Here the table is made once
// and kept for the life of the program, and only pointers are copied.
#pragma once

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace drovane::testing {

template <typename Case>
auto rowsOf(std::vector<Case> table) {
  static std::list<std::vector<Case>> kept;  // a list: earlier tables stay where they are
  const std::vector<Case>& stored = kept.emplace_back(std::move(table));
  std::vector<const Case*> rows;
  rows.reserve(stored.size());
  for (const Case& row : stored) rows.push_back(&row);
  return ::testing::ValuesIn(rows);
}

}  // namespace drovane::testing
