// Hints: at the menu a game waits at, the best and worst health each option
// can still lead to after the last room, or that some way dies, proven by the
// hint search. A table of what it has proven is kept from menu to menu, as a
// player goes on through one dungeon.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "lookahead/hint_search.hpp"

class Hints {
  public:
    // On the dungeon `dealt` was dealt (the game before its banner), in
    // `memory` bytes in all.
    explicit Hints(const GameEngine& dealt, std::size_t memory = kDefaultHintMemory);

    // One hint an option, option 1 first, proven unless the memory given
    // could not hold a search; none when the game waits at no menu.
    std::vector<OptionHint> at_menu(const GameEngine& game);
    // At the menu where `answers` (read as the game reads them) run out.
    std::vector<OptionHint> at_menu(std::string_view answers);

  private:
    GameEngine dealt_;
    HintMemory memory_;
    BoundsTable table_;
};
