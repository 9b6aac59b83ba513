/*
 * Checks the names shown for keys and which keys make an axis count as held. The names come from a
 * plain function and need no engine, while the axis test feeds presses and releases to the
 * engine's input and runs a frame after each before it reads the held state.
 */
#include <gtest/gtest.h>

#include "host/input.h"
#include "host_fixture.h"

namespace {

TEST(KeyName, NamesEveryKeyAsTheScreenShowsIt) {
  const struct {
    host::Key key;
    const char* name;
  } cases[] = {{host::Key::kA, "A"},
               {host::Key::kZ, "Z"},
               {host::Key::k0, "0"},
               {host::Key::k9, "9"},
               {host::Key::kLeftArrow, "Left Arrow"},
               {host::Key::kSpace, "Space"},
               {host::Key::kEscape, "Escape"},
               {host::Key::kRightAlt, "Right Alt"}};
  for (const auto& c : cases) EXPECT_EQ(host::KeyName(c.key), c.name);
  // kCount stands for no key, and its name is empty.
  EXPECT_EQ(host::KeyName(host::Key::kCount), "");
}

class AxisHeldTest : public test::HostTest {};

TEST_F(AxisHeldTest, AnAxisIsHeldWhileOneOfItsKeysIsDown) {
  host::Input& input = engine->Get<host::Input>();
  const struct {
    host::Key key;
    bool horizontal, vertical;
  } cases[] = {{host::Key::kW, false, true},
               {host::Key::kDownArrow, false, true},
               {host::Key::kA, true, false},
               {host::Key::kRightArrow, true, false},
               {host::Key::kSpace, false, false}};
  for (const auto& c : cases) {
    input.PressKey(c.key);
    Frames(1);
    EXPECT_EQ(input.AxisHeldAsButton("Horizontal"), c.horizontal) << host::KeyName(c.key);
    EXPECT_EQ(input.AxisHeldAsButton("Vertical"), c.vertical) << host::KeyName(c.key);
    // Let go before the next row, since held keys add up: with W still down, the row for A would
    // find the vertical axis held too.
    input.ReleaseKey(c.key);
    Frames(1);
    EXPECT_FALSE(input.AxisHeldAsButton("Vertical"));
  }
  input.SetAnalogAxis("Vertical", 1);
  EXPECT_FALSE(input.AxisHeldAsButton("Vertical")) << "a stick is not a button";
  EXPECT_FALSE(input.AxisHeldAsButton("Mouse X"));
}

}  // namespace
