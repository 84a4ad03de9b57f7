/*
 * The C side of the R benchmark: times the library's vector calls over the
 * columns that bench.R writes, as a C host calls them (output arrays
 * allocated once, the best of several runs), and prints one line per call:
 * "to|to_new|from|round_trip seconds".
 *
 *   c_vector_call FILE CALENDAR RUNS
 *
 * FILE holds n, then n Unix days, as little-endian int32 (R's writeBin).
 * from_calendar converts back the dates that to_calendar gives; round_trip
 * is from_calendar followed by to_calendar, the work of a validated
 * conversion; to_new is to_calendar into newly allocated arrays, as a host
 * that returns new columns (R) has to write them.
 */
#define _POSIX_C_SOURCE 200809L

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <tessaly.h>
#include <tessaly_support.h>

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static unsigned char *read_file(const char *path, size_t *length) {
  FILE *file = fopen(path, "rb");
  if (file == NULL) {
    return NULL;
  }
  fseek(file, 0, SEEK_END);
  long size = ftell(file);
  fseek(file, 0, SEEK_SET);
  unsigned char *bytes = size > 0 ? malloc((size_t)size) : NULL;
  if (bytes != NULL && fread(bytes, 1, (size_t)size, file) != (size_t)size) {
    free(bytes);
    bytes = NULL;
  }
  fclose(file);
  *length = (size_t)size;
  return bytes;
}

int main(int argc, char **argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: %s DAYS_FILE CALENDAR RUNS CHINESE_TABLE\n", argv[0]);
    return 2;
  }
  const int32_t calendar = tessaly_calendar_number(argv[2]);
  const int runs = atoi(argv[3]);
  size_t table_length = 0;
  unsigned char *table = read_file(argv[4], &table_length);
  if (calendar == 0 || runs < 1 || table == NULL) {
    fprintf(stderr, "bad calendar, run count or Chinese table\n");
    return 2;
  }
  tessaly_use_chinese_table(table);

  FILE *file = fopen(argv[1], "rb");
  int32_t n = 0;
  if (file == NULL || fread(&n, sizeof n, 1, file) != 1 || n < 1) {
    fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  int32_t *days = malloc(sizeof(int32_t) * (size_t)n);
  int32_t *back = malloc(sizeof(int32_t) * (size_t)n);
  int32_t *day = malloc(sizeof(int32_t) * (size_t)n);
  int32_t *month = malloc(sizeof(int32_t) * (size_t)n);
  int32_t *year = malloc(sizeof(int32_t) * (size_t)n);
  int32_t *day2 = malloc(sizeof(int32_t) * (size_t)n);
  int32_t *month2 = malloc(sizeof(int32_t) * (size_t)n);
  int32_t *year2 = malloc(sizeof(int32_t) * (size_t)n);
  if (!days || !back || !day || !month || !year || !day2 || !month2 || !year2 ||
      fread(days, sizeof(int32_t), (size_t)n, file) != (size_t)n) {
    fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  fclose(file);

  double best_to = 1e30, best_to_new = 1e30, best_from = 1e30, best_round_trip = 1e30;
  for (int run = 0; run < runs; ++run) {
    double t0 = now();
    to_calendar(days, &n, &calendar, day, month, year);
    double t1 = now();
    from_calendar(back, &n, &calendar, day, month, year);
    double t2 = now();
    to_calendar(back, &n, &calendar, day2, month2, year2);
    double t3 = now();
    best_to = t1 - t0 < best_to ? t1 - t0 : best_to;
    best_from = t2 - t1 < best_from ? t2 - t1 : best_from;
    best_round_trip = t3 - t1 < best_round_trip ? t3 - t1 : best_round_trip;

    double t4 = now();
    int32_t *new_day = malloc(sizeof(int32_t) * (size_t)n);
    int32_t *new_month = malloc(sizeof(int32_t) * (size_t)n);
    int32_t *new_year = malloc(sizeof(int32_t) * (size_t)n);
    if (!new_day || !new_month || !new_year) {
      fprintf(stderr, "out of memory\n");
      return 2;
    }
    to_calendar(days, &n, &calendar, new_day, new_month, new_year);
    double t5 = now();
    if (new_day[n - 1] != day[n - 1]) {
      fprintf(stderr, "new arrays differ\n");
      return 1;
    }
    free(new_day);
    free(new_month);
    free(new_year);
    best_to_new = t5 - t4 < best_to_new ? t5 - t4 : best_to_new;
  }
  for (int32_t i = 0; i < n; ++i) {
    if (day[i] != -1 && back[i] != days[i]) {
      fprintf(stderr, "element %d does not come back\n", i);
      return 1;
    }
  }
  printf("to %.6f\nto_new %.6f\nfrom %.6f\nround_trip %.6f\n", best_to, best_to_new, best_from,
         best_round_trip);
  return 0;
}
