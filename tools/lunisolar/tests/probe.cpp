#include "astronomy.hpp"
#include "lunisolar.hpp"
#include <chrono>
#include <cstdio>
int main(int argc, char **argv) {
  using namespace lunisolar;
  int first = argc > 1 ? atoi(argv[1]) : 4549, last = argc > 2 ? atoi(argv[2]) : 4739;
  auto t0 = std::chrono::steady_clock::now();
  std::vector<close_call> cc;
  auto years = compute_years(calendar::china, first, last, &cc, 600);
  auto t1 = std::chrono::steady_clock::now();
  fprintf(stderr, "%g s\n", std::chrono::duration<double>(t1 - t0).count());
  for (auto &y : years) {
    printf("%d\t%d\t%d\t", y.year, y.new_year, y.leap_slot);
    for (auto l : y.month_lengths)
      printf("%d,", l);
    printf("\t%06x\n", encode_year(y));
  }
  for (auto &c : cc)
    fprintf(stderr, "%s %d day %d margin %.0f year %d changes %d\n",
            c.event == close_call::new_moon ? "moon" : "term", c.longitude, c.day, c.margin_seconds,
            c.year, c.changes_table);
}
