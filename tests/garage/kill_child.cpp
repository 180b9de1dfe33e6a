// Buys and refunds garage items as fast as it can until it is killed: a car
// bought with cash, then a cart of paint 2 and decal 1. After each purchase
// (and each refund, a separate transaction of its own) it reports on stdout.
// Whatever moment the kill lands, the profile's cash plus the price of what it
// owns must equal the starting cash.
#include <unistd.h>

#include <cstdio>

#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"
#include "game/garage/garage_purchase.h"
#include "game/profile/pref_keys.h"

namespace g = game::garage;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: garage_kill_child PROFILE_DIR\n");
    return 2;
  }
  eng::PrefStore store;
  store.open(argv[1]);
  eng::set_current_prefs(&store);
  if (!store.has_key(pref_keys::cash)) {
    store.set_int(pref_keys::tutorial, 1);
    store.set_int(pref_keys::cash, 100000);
    store.commit_now();
  }
  // A kill between a purchase and its refund leaves the item owned: refund it
  // first, as one more transaction.
  if (store.get_int(pref_keys::car_n(4)) == 1) {
    store.set_int(pref_keys::car_n(4), 0);
    store.set_int(pref_keys::cash, store.get_int(pref_keys::cash) + 40000);
  }
  if (store.get_int(pref_keys::sold_n(2)) == 700) {
    store.set_int(pref_keys::sold_n(2), 0);
    store.set_int(pref_keys::solddecal_n(1), 0);
    store.set_int(pref_keys::cash, store.get_int(pref_keys::cash) + 1200);
  }
  store.commit_now();
  const char tick = '.';
  for (;;) {
    if (g::buy_car_cash_side(4).outcome != g::Outcome::bought) return 3;
    if (write(STDOUT_FILENO, &tick, 1) != 1) return 1;
    store.set_int(pref_keys::car_n(4), 0);
    store.set_int(pref_keys::cash, store.get_int(pref_keys::cash) + 40000);
    store.commit_now();
    if (!g::buy_cart(2, {2, 1})) return 4;
    if (write(STDOUT_FILENO, &tick, 1) != 1) return 1;
    store.set_int(pref_keys::sold_n(2), 0);
    store.set_int(pref_keys::solddecal_n(1), 0);
    store.set_int(pref_keys::cash, store.get_int(pref_keys::cash) + 1200);
    store.commit_now();
  }
}
