#pragma once

// The game's shared state: every process-wide flag and counter that more than one script folder
// reads or writes. Each struct is named after the class that owns its fields, and that class
// derives from it, so `car_select::j` inside the shop and `shared::car_select::j` anywhere else
// name the same value. The values survive scene loads; host::ResetProcessState() puts them back.

#include "host/process_state.h"

namespace shared {

// Progress and economy.

struct Coin_manager_script {
  // The coin balance; the store's "save" once the garage has loaded it.
  static inline host::Static<int> coin_spe{0};
};

struct car_select {
  // Index (0 to 4) of the car shown in the shop.
  static inline host::Static<int> j{0};
  // Price of the car shown when it is for sale.
  static inline host::Static<int> car_money_cost{0};
  // Owned flag of car 0 as the shop last showed it; set whenever that car is shown or driven.
  static inline host::Static<int> carb{0};
  // Owned flags of cars 0 to 4 as loaded from the store and set by purchases.
  static inline host::Static<int> carbb{0}, carb1b{0}, carb2b{0}, carb3b{1}, carb4b{0};
};

struct coin_gameobject {
  // A 5000-coin bonus is due.
  static inline host::Static<bool> challange1{false};
};

// Open world.

struct TouchButton5 {
  // Place the car at the waterfront start when the open world loads.
  static inline host::Static<bool> car_city_cor{false};
};

struct LevelReset {
  // The car was just lifted by the reset button; straighten its roll.
  static inline host::Static<bool> level_reset_bool{false};
};

struct DestroyCubes {
  // Scene-change marker that the return to the garage tests and sets.
  static inline host::Static<bool> race_bool_start{false};
};

// Vehicle control.

struct TouchButton {
  static inline host::Static<float> hallo{0.0f};  // the button's current output
};
struct TouchButton1 {
  static inline host::Static<float> hallo3{0.0f};
};
struct TouchButton2 {
  static inline host::Static<float> hallo1{0.0f};
};
struct TouchButton3 {
  static inline host::Static<float> hallo2{0.0f};
  // The button brought the car to rest and turned the chase camera to its side view.
  static inline host::Static<bool> is_down{false};
};
struct TouchButton4 {
  static inline host::Static<float> hallo4{0.0f};
};

struct WheelDrive {
  // Which on-screen button overrides throttle (1, 2), steering (3, 4) or hand brake (5).
  static inline host::Static<bool> bool1{false}, bool2{false}, bool3{false}, bool4{false},
      bool5{false};
};

struct CarSwitcher {
  // Which car to activate when the open world starts (the car index chosen in the shop).
  static inline host::Static<int> car_richtig_anzahl{0};
};

struct DriftCamera {
  // One-shot request to toggle between the follow view and the side view.
  static inline host::Static<bool> back_licht_steurung{false};
  // The close view is on.
  static inline host::Static<bool> driftcar_static{false};
};

struct GraphOverlay {
  // Distance driven, shown as kilometres.
  static inline host::Static<float> gesamt_meter{0.0f};
  // Current speed of the car body.
  static inline host::Static<float> hallo_speed{0.0f};
};

struct Speedometer {
  // Open-world car speed in km/h, unrounded and rounded.
  static inline host::Static<float> gkwh{0.0f};
  static inline host::Static<double> kmhb1{0.0};
};

// Front end.

struct PauseMenuController {
  enum class PauseState { Main = 0, Options = 1, Credits = 2, None = 3 };
  // The player left play for the garage through the pause menu.
  static inline host::Static<bool> back_to_garage_bool{false};
  static inline host::Static<bool> m_Pause{false};
  static inline host::Static<PauseState> m_PauseState{PauseState::None};
};

// Traffic.

struct traffic_system_on_off {
  // Traffic is switched off: the traffic root hides itself.
  static inline host::Static<bool> traffic_system_bool{false};
};

struct traffic_mode_system {
  // The player chose the mode with traffic.
  static inline host::Static<bool> traffic_system_bool{false};
};

}  // namespace shared
