// The game's side of the fuzzing: what the other player's packets do to this
// game. Each input, when it is a packet the server could deliver, goes to the
// online lobby's controller as the room delivered it (its remote calls, the
// cards and their pictures); once a race start has taken the lobby to the
// race, to the race's MultiPlayer_Manager (ready, finish, exit and rematch
// calls); a car state goes to the opponent's copy of a car (Net_Lag); and the
// raw bytes are decoded as a card picture. After each one the game's own
// invariants must hold: the cards' texts clean and within their boxes, the
// route and the cars in range, the copy's body finite and on the world, a
// race never both won and lost, a picture no larger than a card takes.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/app/config.h"
#include "engine/app/current_config.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/png.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/garage/car_templates.h"
#include "game/online/multiplayer_manager.h"
#include "game/online/net_lag.h"
#include "game/online/peer_values.h"
#include "game/online/player_card.h"
#include "game/online/player_data.h"
#include "game/online/room_link.h"
#include "game/profile/pref_keys.h"
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"
#include "game/session/session.h"
#include "platform/platform_config.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/online/fake_room.h"

namespace fuzz {
namespace {

using namespace protocol;

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "game fuzz: %s\n", what);
  std::abort();
}

// The race's manager as the race scene makes it, without the track and the
// cars: the race's calls need only its panels and its result text.
void build_race(eng::World& w) {
  using game::MultiPlayer_Manager;
  const auto panel = [&](const char* name) {
    auto& p = w.create(name);
    p.set_active(false);
    return eng::Ref<eng::GameObject>(p);
  };
  auto& m = w.create("MultiPlayer_Manager").add<MultiPlayer_Manager>();
  m.readypanel = eng::Ref<eng::GameObject>(w.create("readypanel"));
  m.panel321 = panel("panel321");
  m.userLeft = panel("userLeft");
  w.create("label", m.userLeft.get()).add<eng::Text>();
  m.leftpanel = panel("leftpanel");
  m.ResultText = eng::Ref<eng::Text>(w.create("ResultText").add<eng::Text>());
}

// The lobby, or the race, in a room of two on a fake room service, and a
// car's copy.
struct Stage {
  eng::ConfigSchema schema;
  std::unique_ptr<eng::Config> config;
  eng::PrefStore store;
  eng::World world;
  test::FakeRoom* room = nullptr;  // owned by the room link until the stage goes
  eng::Ref<eng::GameObject> car;   // the opponent's copy; gone with the lobby's scene

  explicit Stage(bool race) {
    platform::add_platform_config(schema);
    schema.add_string("app.version", std::string(kApplicationVersion), "version", {});
    config = std::make_unique<eng::Config>(schema);
    eng::set_current_config(config.get());
    eng::set_current_prefs(&store);
    store.set_string(pref_keys::avatar_name, "Sam");
    store.set_int(pref_keys::path, 2);
    auto fake = std::make_unique<test::FakeRoom>(0);
    room = fake.get();
    game::online::set_room_client(std::move(fake));
    game::register_templates(world);
    for (int i = 0; i < game::kSceneCount; ++i) world.set_scene(i, [](eng::World&) {});
    game::set_scene(world, game::BuildIndex::online_lobby, game::build_online_lobby_scene);
    game::set_scene(world, game::BuildIndex::online_race, build_race);
    world.load_scene_now(game::index_of(race ? game::BuildIndex::online_race : game::BuildIndex::online_lobby));
    auto& copy = world.create("opponent_copy");
    copy.add<eng::BoxCollider>();
    copy.add<eng::Rigidbody>().use_gravity = false;
    copy.add<game::Net_Lag>();
    car = eng::Ref<eng::GameObject>(copy);
    world.tick(1.0 / 30);
  }
  ~Stage() {
    game::online::set_room_client(nullptr);
    game::reset_session();  // the race's result and held events, the cards' slots
    eng::set_current_prefs(nullptr);
    eng::set_current_config(nullptr);
  }

  // Whether the lobby, or the race, is still there to take packets (a call
  // can send the lobby to the race, the race to its result or the lobby).
  bool lobby_open() const { return car && game::is_active_scene(world, game::BuildIndex::online_lobby); }
  bool race_open() const {
    return car && game::is_active_scene(world, game::BuildIndex::online_race) && game::MultiPlayer_Manager::instance;
  }

  void check_race() const {
    using game::MultiPlayer_Manager;
    if (MultiPlayer_Manager::winner && MultiPlayer_Manager::looser) fault("the race was both won and lost");
  }

  void check() const {
    using game::PlayerData;
    for (const std::string* name : {&PlayerData::player1name, &PlayerData::player2name}) {
      if (game::online::clean_text(*name, game::online::kCardNameChars) != *name) fault("a card name is not clean");
    }
    const int route = store.get_int(pref_keys::path);
    if (route < 0 || route > 4) fault("the route is out of range");
    for (int car : {PlayerData::player1car, PlayerData::player2car}) {
      if (car < 0 || car >= game::kRosterSize) fault("a card's car is out of the roster");
    }
    const eng::Vec3 p = car->get<eng::Rigidbody>()->position();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) ||
        std::abs(p.x) > 2 * game::Net_Lag::kMaxCoordinate || std::abs(p.y) > 2 * game::Net_Lag::kMaxCoordinate ||
        std::abs(p.z) > 2 * game::Net_Lag::kMaxCoordinate)
      fault("the car's copy left the world");
  }
};

constexpr int kInputsAStage = 300;

Bytes small_png() { return eng::encode_png(eng::Texture::solid(4, 4, {1, 0.5f, 0, 1})); }

}  // namespace

void one_input(const std::uint8_t* data, std::size_t size) {
  // The lobby and the race take turns, a few hundred inputs each (a lobby
  // seldom keeps its room long enough to start a race of its own).
  static bool race = false;
  static Stage* stage = new Stage(race);
  static int inputs = 0;
  const std::span<const std::uint8_t> bytes(data, size);
  if (auto m = decode(bytes)) {
    if (const auto* state = std::get_if<StateDelivered>(&*m); state && stage->car) {
      (void)stage->car->get<game::Net_Lag>()->read_state(state->state.data,
                                                         static_cast<double>(state->state.send_time) / 1e6, 1.0);
    } else {
      stage->room->deliver_event(std::move(*m));
    }
  }
  stage->world.tick(1.0 / 30);
  if (stage->lobby_open()) stage->check();
  if (stage->race_open()) stage->check_race();
  const auto picture = game::online::decode_card_picture(Bytes(bytes.begin(), bytes.end()));
  if (!picture || !picture->texture || picture->texture->ready().width > game::online::kCardPictureMaxSide ||
      picture->texture->ready().height > game::online::kCardPictureMaxSide)
    fault("a picture larger than a card takes was decoded");
  if ((!stage->lobby_open() && !stage->race_open()) || ++inputs > kInputsAStage) {
    delete stage;
    race = !race;
    stage = new Stage(race);
    inputs = 0;
  }
}

std::vector<Bytes> target_seeds() {
  game::online::PlayerCard card;
  card.i = 1;
  card.playername = "Robin";
  card.xp = "5000";
  card.name = "France";
  card.code = "FR";
  card.wonstreak = "4";
  card.photos = small_png();
  card.car = 3;
  card.rank = "Expert";
  card.lisc = "Gold";
  protocol::Writer record;
  record.u8(game::Net_Lag::kVectorTag);
  for (float f : {10.f, 1.f, -4.f}) record.f32(f);
  record.u8(game::Net_Lag::kQuaternionTag);
  for (float f : {0.f, 0.f, 0.f, 1.f}) record.f32(f);
  record.u8(game::Net_Lag::kVectorTag);
  for (float f : {30.f, 0.f, 0.f}) record.f32(f);
  return {
      encode(CallDelivered{1, 5, Call{0, "setdataonjoin", card.to_args()}}),
      encode(CallDelivered{0, 5, Call{0, "setlevelpref", {std::int32_t{3}}}}),
      encode(CallDelivered{1, 5, Call{0, "setcars", {std::int32_t{5}, std::int32_t{1}}}}),
      encode(CallDelivered{1, 5, Call{0, "setdata", {true}}}),
      encode(CallDelivered{1, 5, Call{0, "loadlevel", {}}}),
      encode(CallDelivered{1, 5, Call{0, "nowready", {std::int32_t{1}}}}),
      encode(CallDelivered{1, 5, Call{0, "loadwinscene", {std::int32_t{1}}}}),
      encode(CallDelivered{0, 5, Call{0, "loadwinscene", {std::int32_t{0}}}}),
      encode(CallDelivered{1, 5, Call{0, "exitevent", {std::int32_t{0}}}}),
      encode(CallDelivered{1, 5, Call{0, "takedecsion", {std::int32_t{1}}}}),
      encode(CallDelivered{1, 5, Call{0, "setnotnow", {std::int32_t{1}}}}),
      encode(CallDelivered{1, 5, Call{0, "setfinishoff", {}}}),
      encode(CallDelivered{1, 5, Call{0, "exitall", {}}}),
      encode(ObjectCreated{3, 1, "car0", {{1, 2, 3}, {0, 0, 0, 1}}}),
      encode(StateDelivered{1, State{3, 1'000'000, record.take()}}),
      small_png(),
  };
}

const char* target_name() { return "game_mutator"; }

}  // namespace fuzz
