// Hints for the page: at the menu where the answers given so far run out,
// the best and worst health each option can still lead to after the last
// room, and whether it can die on the way. Exact: the room is searched on
// from each option, and every game at the start of a later room is looked up
// in the explorer's table of outlooks or searched on to the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "explore/outlook.hpp"
#include "explore/taken_up.hpp"

class PageHints {
  public:
    // The table must outlive the hints.
    explicit PageHints(const OutlookTable& table);

    // One outlook an option, option 1 first; none when the answers end the
    // game. Games searched on are remembered for the next menus. Where some
    // way dies, worst is not searched for (the page shows death there), and
    // the search stops once a way reaches the dungeon's best.
    std::vector<Outlook> at_menu(std::string_view answers);
    // Games at a room's start that were not in the table, searched so far.
    [[nodiscard]] std::size_t starts_searched() const { return lookahead_.starts_searched(); }

  private:
    Dungeon dungeon_;
    Lookahead lookahead_;
};

// [{"best":15,"worst":12},{"best":15,"worst":"death"},{"best":"death","worst":"death"}]:
// "death" for a best where every way dies, and for a worst where some way does.
std::string to_json(const std::vector<Outlook>& options);
