#pragma once

#include <cstdint>
#include <string>

#include "host/engine.h"
#include "host/routine.h"

// The garage's main menu: which panel is showing, the panel slides between them and the
// buttons that leave the garage for the open world or the race.
class MenuManager : public host::Behaviour {
 public:
  enum class Menus : int32_t {
    MainMenu = 0,
    CustomizeSelection = 1,
    TireCustom = 2,
    PaintCustom = 3,
    SusCustom = 4,
    Options = 5,
    LevelSelect = 6,
    NetworkSingle = 7,
    Network_ = 8,
    Modes = 9,
    Mode = 10,
  };

  // The menu's panels; the scene sets every one.
  struct UIElements {
    host::ObjectRef back{"uie.back"};
    host::ObjectRef bottomBar{"uie.bottomBar"};
    host::ObjectRef arrowRight{"uie.arrowRight"};
    host::ObjectRef arrowLeft{"uie.arrowLeft"};
    host::ObjectRef tirePanel{"uie.tirePanel"};
    host::ObjectRef paintPanel{"uie.paintPanel"};
    host::ObjectRef susPanel{"uie.susPanel"};
    host::ObjectRef customTypes{"uie.customTypes"};
    host::ObjectRef options{"uie.options"};
    host::ObjectRef levelSelect{"uie.levelSelect"};
    host::ObjectRef networkSingle{"uie.networkSingle"};
    host::ObjectRef network{"uie.network"};
    host::ObjectRef modes{"uie.modes"};
    host::ObjectRef mode{"uie.mode"};
  };

  Menus currentMenu = Menus::MainMenu;
  UIElements uie;
  std::string levelName;  // the level of the last LevelLoad; empty when none

  void onStart() override;
  // Slides the bottom bar and the arrows in after half a second.
  host::Routine Init();

  // One step back from the menu showing.
  void BackButton();
  void TirePanelButton();
  void PaintPanelButton();
  void SusPanelButton();
  void Singleplayer();
  void Multiplayer();
  // Picks a level in the level select: "staduim" opens the network panel, anything else the
  // single-player one.
  void LevelLoad(std::string lvl);
  // Drives the car chosen in the shop in the open world, without traffic, if it is owned.
  void CustomizeButton();
  // Drives in the open world with traffic, whichever car is chosen.
  void Options();
  // Goes to the race.
  void LevelSelect();

 private:
  // Moves `panel` along the scene's path `path` in 0.1 s at constant speed.
  void Slide(host::ObjectRef& panel, const char* path);
};
