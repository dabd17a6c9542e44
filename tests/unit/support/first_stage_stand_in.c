// SPDX-License-Identifier: MIT
/* The launcher's stand-in in the first stage's test: a program of its own, so that nothing of
 * the launcher's (its handlers unblock the quit signals) runs before it looks. It writes to the
 * file named by its one variable its pid, the SigBlk line of its status, then its arguments,
 * one a line. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static const char kBlockedField[] = "SigBlk:";

int main(int argc, char** argv) {
  const char* path = getenv("ZANTOLO_TEST_FIRST_STAGE_RECORD");
  FILE* record = path != NULL ? fopen(path, "w") : NULL;
  FILE* status = fopen("/proc/self/status", "r");
  if (record == NULL || status == NULL) return 1;
  fprintf(record, "%d\n", (int)getpid());
  char line[256];
  while (fgets(line, sizeof line, status) != NULL)
    if (strncmp(line, kBlockedField, strlen(kBlockedField)) == 0) fputs(line, record);
  for (int i = 0; i < argc; ++i) fprintf(record, "%s\n", argv[i]);
  return fclose(record) == 0 ? 0 : 1;
}
