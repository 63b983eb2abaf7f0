#include "explore/explorer.hpp"

#include <algorithm>
#include <array>
#include <bitset>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <sstream>
#include <streambuf>
#include <unordered_set>

#include "support/transcript_checks.hpp"

namespace {

using Answers = std::vector<std::uint8_t>;

constexpr std::size_t kDeckSize = 54;
// A room that asks more than this many questions of one game, or writes more
// than this much, is taken to never end.
constexpr std::size_t kMaxAnswersInARoom = 2000;
constexpr std::size_t kMaxRoomTranscript = std::size_t{1} << 20;

// Cards are kept as their place in the master deck, one byte each.
std::uint8_t card_index(const Card& card) {
    static const auto table = [] {
        std::array<std::array<std::uint8_t, 16>, 128> places{};
        for (std::size_t i = 0; i < CARDS.size(); ++i) {
            places[static_cast<unsigned char>(CARDS[i].suit)]
                  [static_cast<std::size_t>(CARDS[i].value)] = static_cast<std::uint8_t>(i);
        }
        return places;
    }();
    return table[static_cast<unsigned char>(card.suit) & 127U]
                [static_cast<std::size_t>(card.value) & 15U];
}

template <typename Cards>
std::string card_bytes(const Cards& cards) {
    std::string bytes;
    bytes.reserve(cards.size());
    for (const auto& card : cards) {
        bytes += static_cast<char>(card_index(card));
    }
    return bytes;
}

void append_int(std::string& key, int value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A game between two rooms: the numbers, the cards as their places in the
// master deck, and how many random numbers were drawn since the deal (which,
// from the deal's generator, gives the generator itself).
struct Position {
    int health = START_HEALTH;
    int max_health = START_HEALTH;
    int damage_bonus = 0;
    int draws = 0;
    std::string inventory;
    std::string hand_deck;

    // Equal keys, equal games from here on (the dungeon and the room being given).
    [[nodiscard]] std::string key() const {
        std::string k;
        k.reserve(4 * sizeof(int) + inventory.size() + 1 + hand_deck.size());
        append_int(k, health);
        append_int(k, max_health);
        append_int(k, damage_bonus);
        append_int(k, draws);
        k += inventory;
        k += kEndOfInventory;
        k += hand_deck;
        return k;
    }

    static Position from_key(const std::string& k) {
        Position p;
        std::size_t at = 0;
        for (int* field : {&p.health, &p.max_health, &p.damage_bonus, &p.draws}) {
            std::memcpy(field, k.data() + at, sizeof(int));
            at += sizeof(int);
        }
        const std::size_t end = k.find(kEndOfInventory, at);
        p.inventory = k.substr(at, end - at);
        p.hand_deck = k.substr(end + 1);
        return p;
    }

  private:
    static constexpr char kEndOfInventory = '\xff';
};

// One game at the end of a room, and how the shortest script reached it.
// Once the next room is explored only the way back is kept.
struct Node {
    std::string key;
    std::uint32_t parent = 0;  // in the layer before
    std::uint32_t total_answers = 0;
    Answers answers;  // in this room
};

// Thrown from the chooser when the script runs out at a menu.
struct NeedsAnswer {};
// Thrown by the transcript when a room writes far more than any room can.
struct NeverEnds {};

// Gathers one room's transcript, and gives up on a room that never ends.
class RoomTranscript : public std::streambuf {
  public:
    void clear() { text_.clear(); }
    [[nodiscard]] const std::string& text() const { return text_; }

  protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char one = traits_type::to_char_type(c);
            xsputn(&one, 1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        text_.append(s, static_cast<std::size_t>(n));
        if (text_.size() > kMaxRoomTranscript) {
            throw NeverEnds{};
        }
        return n;
    }

  private:
    std::string text_;
};

enum class Outcome { RoomEnd, Death, NeedsAnswer, NeverEnds };

// Plays one room from a position with a script of answers, over and over:
// the explorer's seam into the game. The engine reads no input; it asks the
// chooser, which answers from the script and stops the game where the script
// runs out, noting the menu and the state it was met in.
class RoomPlayer {
  public:
    RoomPlayer(const Dungeon& dungeon, std::size_t room, RoomSettler settle)
        : dealt_generator_(dungeon.generator),
          room_(room),
          settle_(settle),
          out_(&transcript_),
          engine_(
              in_, out_, [this] { return draw(); }, end_run_by_throwing) {
        engine_.state.rooms = dungeon.rooms;
        engine_.set_chooser(
            [this](const std::string& prompt, const std::vector<std::string>& options) {
                return choose(prompt, options);
            });
    }

    // Where the replays start from: the cards are made once here.
    void start_from(const Position& start) {
        start_ = start;
        start_inventory_.clear();
        for (const char c : start.inventory) {
            start_inventory_.push_back(CARDS[static_cast<std::uint8_t>(c)]);
        }
        start_hand_deck_.clear();
        for (const char c : start.hand_deck) {
            start_hand_deck_.push_back(CARDS[static_cast<std::uint8_t>(c)]);
        }
    }

    Outcome play(const Answers& answers) {
        restore();
        script_ = &answers;
        next_answer_ = 0;
        transcript_.clear();
        try {
            walk_room(engine_, engine_.state.rooms[room_], settle_);
            return Outcome::RoomEnd;
        } catch (const NeedsAnswer&) {
            return Outcome::NeedsAnswer;
        } catch (const RunEnded&) {
            return Outcome::Death;
        } catch (const NeverEnds&) {
            return Outcome::NeverEnds;
        }
    }

    [[nodiscard]] Position position() const {
        Position p;
        p.health = engine_.state.health;
        p.max_health = engine_.state.max_health;
        p.damage_bonus = engine_.state.damage_bonus;
        p.draws = draws_;
        p.inventory = card_bytes(engine_.state.inventory);
        p.hand_deck = card_bytes(engine_.state.hand_deck);
        return p;
    }
    [[nodiscard]] const std::string& transcript() const { return transcript_.text(); }
    [[nodiscard]] std::string describe(const Position& p) {
        start_from(p);
        restore();
        return describe_ending(engine_);
    }
    [[nodiscard]] int menu_options() const { return menu_options_; }
    [[nodiscard]] const std::string& menu_key() const { return menu_key_; }

  private:
    // Puts the engine back at the start, for every replay: the cards are
    // assigned, which reuses what the engine already holds.
    void restore() {
        const Position& p = start_;
        engine_.state.health = p.health;
        engine_.state.max_health = p.max_health;
        engine_.state.damage_bonus = p.damage_bonus;
        engine_.state.inventory = start_inventory_;
        engine_.state.hand_deck = start_hand_deck_;
        for (std::size_t i = 0; i < engine_.state.rooms.size(); ++i) {
            engine_.state.rooms[i].visited = i < room_;
        }
        generator_ = dealt_generator_;
        for (int i = 0; i < p.draws; ++i) {
            generator_.next();
        }
        draws_ = p.draws;
    }

    int draw() {
        ++draws_;
        return generator_.next();
    }

    int choose(const std::string& prompt, const std::vector<std::string>& options) {
        if (next_answer_ < script_->size()) {
            return (*script_)[next_answer_++];
        }
        // The whole state of the game at this menu: the engine, the random
        // numbers drawn, and the menu itself, whose options also show what a
        // trade has put up so far. The handlers keep nothing else between two
        // menus of one room, but for how many treasures a Genie of Luck has
        // given when it draws a joker: two games that met Morvek there with
        // the same cards, health and random numbers after different numbers
        // of gifts would be taken for one. No genie is ever found in the fixed
        // dungeon, so there it cannot happen.
        menu_key_ = position().key();
        menu_key_ += '\xfe';
        menu_key_ += prompt;
        for (const auto& option : options) {
            menu_key_ += '\n';
            menu_key_ += option;
        }
        menu_options_ = static_cast<int>(options.size());
        throw NeedsAnswer{};
    }

    AdditiveFeedbackGenerator dealt_generator_;
    Position start_;
    std::vector<Card> start_inventory_;
    std::deque<Card> start_hand_deck_;
    std::size_t room_;
    RoomSettler settle_;
    std::istringstream in_;
    RoomTranscript transcript_;
    std::ostream out_;
    GameEngine engine_;
    AdditiveFeedbackGenerator generator_ = dealt_generator_;
    int draws_ = 0;
    const Answers* script_ = nullptr;
    std::size_t next_answer_ = 0;
    int menu_options_ = 0;
    std::string menu_key_;
};

// Every card exactly once: in the rooms not yet entered, the inventory or the hand deck.
std::string cards_out_of_place(const Dungeon& dungeon, std::size_t rooms_done, const Position& p) {
    std::bitset<kDeckSize> seen;
    std::size_t count = 0;
    auto see = [&](std::uint8_t index) {
        if (index >= kDeckSize || seen.test(index)) {
            return false;
        }
        seen.set(index);
        ++count;
        return true;
    };
    for (std::size_t i = rooms_done; i < dungeon.rooms.size(); ++i) {
        if (!see(card_index(dungeon.rooms[i].encounter)) ||
            !see(card_index(dungeon.rooms[i].treasure))) {
            return "a card of an unvisited room is held twice";
        }
    }
    for (const char c : p.inventory + p.hand_deck) {
        if (!see(static_cast<std::uint8_t>(c))) {
            return "a card is held twice: " + CARDS[static_cast<std::uint8_t>(c)].get_card();
        }
    }
    if (count != kDeckSize) {
        return "a card is missing: " + std::to_string(count) + " of 54 are in the game";
    }
    return {};
}

// The games at the end of one room, each once, found again by their key.
// The index looks into the layer's own games, so a layer stays where it was
// made: it is neither copied nor moved.
class Layer {
  public:
    Layer() : index_(0, Hash{&nodes_}, Same{&nodes_}) {}
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    [[nodiscard]] std::size_t size() const { return nodes_.size(); }
    [[nodiscard]] const Node& operator[](std::size_t i) const { return nodes_[i]; }

    // Keeps the game, or the shorter of the two ways to it.
    void record(Node node) {
        nodes_.push_back(std::move(node));
        const auto [place, added] = index_.insert(static_cast<std::uint32_t>(nodes_.size() - 1));
        if (added) {
            return;
        }
        Node& known = nodes_[*place];
        Node& again = nodes_.back();
        if (again.total_answers < known.total_answers) {
            known.parent = again.parent;
            known.total_answers = again.total_answers;
            known.answers = std::move(again.answers);
        }
        nodes_.pop_back();
    }

    // After the next room: only the way back is needed.
    void forget_games() {
        index_.clear();
        for (Node& node : nodes_) {
            std::string().swap(node.key);
        }
    }

  private:
    struct Hash {
        const std::vector<Node>* nodes;
        std::size_t operator()(std::uint32_t i) const {
            return std::hash<std::string>{}((*nodes)[i].key);
        }
    };
    struct Same {
        const std::vector<Node>* nodes;
        bool operator()(std::uint32_t a, std::uint32_t b) const {
            return (*nodes)[a].key == (*nodes)[b].key;
        }
    };
    std::vector<Node> nodes_;
    std::unordered_set<std::uint32_t, Hash, Same> index_;
};

class Explorer {
  public:
    Explorer(const Dungeon& dungeon, const ExploreOptions& options)
        : dungeon_(dungeon), options_(options) {}

    Exploration run() {
        Position start;
        start.health = dungeon_.health;
        start.max_health = dungeon_.max_health;
        start.hand_deck = card_bytes(dungeon_.hand_deck);
        layers_.emplace_back();
        layers_.back().record(Node{start.key(), 0, 0, {}});
        const auto rooms = std::min(static_cast<std::size_t>(std::max(options_.room_count, 0)),
                                    dungeon_.rooms.size());
        const auto began = std::chrono::steady_clock::now();
        for (std::size_t room = 0; room < rooms; ++room) {
            explore_room(room);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
            if (options_.progress) {
                options_.progress(room + 1, result_.rooms.back(), took.count());
            }
            if (!result_.broken_promise.empty()) {
                return result_;
            }
            if (options_.max_states > 0 && layers_.back().size() > options_.max_states &&
                room + 1 < rooms) {
                result_.stopped_early = true;
                break;
            }
        }
        summarise_endings();
        return result_;
    }

  private:
    // The games at the start of the room are layer `room`; those at its end
    // become layer `room + 1`.
    void explore_room(std::size_t room) {
        RoomFigures figures;
        RoomPlayer player(dungeon_, room, options_.settle);
        const Layer& layer = layers_[room];
        Layer& next = layers_.emplace_back();
        for (std::uint32_t from = 0; from < layer.size() && result_.broken_promise.empty();
             ++from) {
            explore_from(player, room, layer, from, next, figures);
        }
        figures.states_after = next.size();
        result_.rooms.push_back(figures);
        layers_[room].forget_games();
    }

    // Breadth first, so that the first script to reach a menu or an ending
    // from this start is a shortest one.
    void explore_from(RoomPlayer& player, std::size_t room, const Layer& layer, std::uint32_t from,
                      Layer& next, RoomFigures& figures) {
        player.start_from(Position::from_key(layer[from].key));
        const std::uint32_t answers_before = layer[from].total_answers;
        std::deque<Answers> frontier{Answers{}};
        std::unordered_set<std::string> menus_seen;
        while (!frontier.empty()) {
            Answers script = std::move(frontier.front());
            frontier.pop_front();
            ++figures.replays;
            const Outcome outcome = player.play(script);
            if (outcome == Outcome::NeedsAnswer) {
                if (script.size() >= kMaxAnswersInARoom) {
                    fail("the room never ends", room, from, script);
                    return;
                }
                if (menus_seen.insert(player.menu_key()).second) {
                    ++figures.menus;
                    for (int answer = 1; answer <= player.menu_options(); ++answer) {
                        Answers longer = script;
                        longer.push_back(static_cast<std::uint8_t>(answer));
                        frontier.push_back(std::move(longer));
                    }
                }
                continue;
            }
            if (outcome == Outcome::NeverEnds) {
                fail("the room never ends", room, from, script);
                return;
            }
            const std::string broken = broken_promise(player.transcript());
            if (!broken.empty()) {
                fail(broken, room, from, script);
                return;
            }
            if (outcome == Outcome::Death) {
                if (!player.transcript().ends_with("You die!\n")) {
                    fail("the game ended without a death", room, from, script);
                    return;
                }
                ++figures.deaths;
                continue;
            }
            const Position end = player.position();
            const std::string misplaced = cards_out_of_place(dungeon_, room + 1, end);
            if (!misplaced.empty()) {
                fail(misplaced, room, from, script);
                return;
            }
            const auto total = static_cast<std::uint32_t>(answers_before + script.size());
            next.record(Node{end.key(), from, total, std::move(script)});
        }
    }

    // The answers of every room up to the given game of the given layer.
    [[nodiscard]] std::vector<Answers> path_to(std::size_t layer, std::uint32_t node) const {
        std::vector<Answers> rooms(layer);
        for (std::size_t l = layer; l > 0; --l) {
            const Node& n = layers_[l][node];
            rooms[l - 1] = n.answers;
            node = n.parent;
        }
        return rooms;
    }

    void fail(const std::string& what, std::size_t room, std::uint32_t from,
              const Answers& script) {
        std::vector<Answers> rooms = path_to(room, from);
        rooms.push_back(script);
        result_.broken_promise = "room " + std::to_string(room + 1) + ": " + what;
        result_.broken_script = script_text(rooms);
    }

    void summarise_endings() {
        const Layer& last = layers_.back();
        result_.endings = last.size();
        if (last.size() == 0) {
            return;
        }
        std::uint32_t best = 0;
        int best_health = std::numeric_limits<int>::min();
        int worst = std::numeric_limits<int>::max();
        RoomPlayer player(dungeon_, result_.rooms.size(), options_.settle);
        for (std::uint32_t i = 0; i < last.size(); ++i) {
            const Position p = Position::from_key(last[i].key);
            if (p.health > best_health ||
                (p.health == best_health && last[i].total_answers < last[best].total_answers)) {
                best = i;
                best_health = p.health;
            }
            worst = std::min(worst, p.health);
            result_.most_answers_to_an_ending =
                std::max<std::size_t>(result_.most_answers_to_an_ending, last[i].total_answers);
            if (options_.keep_endings) {
                result_.endings_described.push_back(player.describe(p));
                result_.endings_answers.push_back(last[i].total_answers);
            }
        }
        result_.best_health = best_health;
        result_.worst_health = worst;
        result_.best_script = script_text(path_to(layers_.size() - 1, best));
        result_.best_script_answers = last[best].total_answers;
    }

    const Dungeon& dungeon_;
    ExploreOptions options_;
    std::deque<Layer> layers_;  // a deque keeps every layer where it was made
    Exploration result_;
};

}  // namespace

Dungeon fixed_dungeon() {
    Dungeon dungeon;
    dungeon.generator = AdditiveFeedbackGenerator(DUNGEON_SEED);
    std::istringstream in;
    std::ostringstream out;
    const GameEngine engine = new_game(
        in, out, [&dungeon] { return dungeon.generator.next(); }, end_run_by_throwing);
    dungeon.rooms = engine.state.rooms;
    dungeon.hand_deck = engine.state.hand_deck;
    dungeon.health = engine.state.health;
    dungeon.max_health = engine.state.max_health;
    return dungeon;
}

Exploration explore(const Dungeon& dungeon, const ExploreOptions& options) {
    return Explorer(dungeon, options).run();
}

std::string describe_ending(const GameEngine& engine) {
    std::string text =
        std::to_string(engine.state.health) + "/" + std::to_string(engine.state.max_health);
    text += " I:";
    for (const auto& card : engine.state.inventory) {
        text += card.get_card();
    }
    text += " H:";
    for (const auto& card : engine.state.hand_deck) {
        text += card.get_card();
    }
    return text;
}

std::string script_text(const std::vector<std::vector<std::uint8_t>>& answers_by_room) {
    std::string text;
    for (const auto& room : answers_by_room) {
        for (std::size_t i = 0; i < room.size(); ++i) {
            if (i > 0) {
                text += ' ';
            }
            text += std::to_string(room[i]);
        }
        text += '\n';
    }
    return text;
}
