// Hints: at the menu a game waits at, the best and worst health each option
// can still lead to after the last room, and whether it can die on the way.
// Exact: the room is searched on from each option, and every game at the
// start of a later room is looked up in the explorer's table of outlooks or
// searched on to the end.
#pragma once

#include <string_view>
#include <vector>

#include "lookahead/outlook.hpp"

class Hints {
  public:
    // On the fixed dungeon; the table must outlive the hints.
    explicit Hints(const OutlookTable& table);

    // One outlook an option, option 1 first; none when the game waits at no
    // menu. Games searched on are remembered for the next menus. Where some
    // way dies, worst is not searched for (the page shows death there), and
    // the search stops once a way reaches the dungeon's best.
    std::vector<Outlook> at_menu(const GameEngine& game);
    // At the menu where `answers` (read as the game reads them) run out.
    std::vector<Outlook> at_menu(std::string_view answers);
    // Games at a room's start that were not in the table, searched so far.
    [[nodiscard]] std::size_t starts_searched() const { return lookahead_.starts_searched(); }

  private:
    GameEngine dealt_;
    Lookahead lookahead_;
};
